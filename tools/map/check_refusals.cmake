# Runs the map builder on copies of the sources with one fault each and expects it to refuse
# every one, naming the file and line.
set(cases
  "political.txt|REPLACE|r12 ~A|r12 QQ|unknown nation code"
  "political.txt|REPLACE|r12 ~A|r12 XX|owns no land"
  "hexsides.txt|APPEND|-|water O22 Q22 A|are not neighbours"
  "hexsides.txt|APPEND|-|water I32 J32 B|listed twice"
  "hexsides.txt|APPEND|-|crossing O22 O23 A|not a land hexside"
  "flags.txt|APPEND|-|M22 port|not a land hex"
  "flags.txt|APPEND|-|P22 bigcity|unknown flag"
  "landform.txt|REPLACE|r00 - - - - - - - - ~|r00 - - - - - - - - c|land in landform.txt"
  "control42.txt|REPLACE|r39 |r38 |expected row"
  "places.txt|APPEND|-|M22 Channel|not a land hex")
set(n 0)
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 how)
  list(GET parts 2 from)
  list(GET parts 3 to)
  list(GET parts 4 expect)
  set(dir ${SCRATCH}/case${n})
  file(REMOVE_RECURSE ${dir})
  file(COPY ${ASSETS}/map ${ASSETS}/nations DESTINATION ${dir})
  if(how STREQUAL "APPEND")
    file(APPEND ${dir}/map/${file} "${to}\n")
  else()
    file(READ ${dir}/map/${file} text)
    string(REPLACE "${from}" "${to}" text "${text}")
    file(WRITE ${dir}/map/${file} "${text}")
  endif()
  execute_process(COMMAND ${BUILDER} --assets ${dir} --out ${dir}
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${file}: the builder accepted '${to}'")
  endif()
  if(NOT err MATCHES "${expect}" OR NOT err MATCHES "${file}")
    message(FATAL_ERROR "${file}: '${to}' refused with '${err}', expected '${expect}'")
  endif()
  math(EXPR n "${n} + 1")
endforeach()
message(STATUS "${n} faulty sources refused")
