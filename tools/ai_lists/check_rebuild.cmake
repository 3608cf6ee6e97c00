# Builds the hex lists a second time into a scratch folder and compares them byte for byte
# with the data set: the same sources must give the same files.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${BUILDER} --sources ${SOURCES} --map ${MAP} --out ${SCRATCH} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "hex-list builder failed: ${rc}")
endif()
foreach(name ${FILES})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${DATASET}/${name}
    RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${name}: a second build from the same sources differs")
  endif()
endforeach()
message(STATUS "hex lists rebuilt identically")
