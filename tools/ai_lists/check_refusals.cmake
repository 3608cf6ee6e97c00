# Runs the hex-list builder on copies of the sources with one fault each and expects it to
# refuse every one, naming the file and line.
set(cases
  "area05.txt|Q2x|not a hex name|:[0-9]+:"
  "area05.txt|K|not a hex name|:[0-9]+:"
  "area05.txt|A1|off the map|:[0-9]+:"
  "area05.txt|O22 O23|one hex a line|:[0-9]+:"
  "area05.txt|[cavalry]|unknown section|:[0-9]+:"
  "area05.txt|[armor]|given twice|:[0-9]+:"
  "sea_fronts.txt|ZZ9|not a hex name|:[0-9]+:")
set(n 0)
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  list(GET parts 2 expect)
  list(GET parts 3 where)
  set(dir ${SCRATCH}/case${n})
  file(REMOVE_RECURSE ${dir})
  file(COPY ${SOURCES}/ DESTINATION ${dir})
  file(APPEND ${dir}/${file} "${line}\n")
  execute_process(COMMAND ${BUILDER} --sources ${dir} --map ${MAP} --out ${dir}/out
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${file}: the builder accepted '${line}'")
  endif()
  if(NOT err MATCHES "${expect}" OR NOT err MATCHES "${file}${where}")
    message(FATAL_ERROR "${file}: '${line}' refused with '${err}', expected '${expect}'")
  endif()
  math(EXPR n "${n} + 1")
endforeach()
message(STATUS "every faulty hex-list source was refused")
