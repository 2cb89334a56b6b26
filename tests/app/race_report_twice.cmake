# Runs the same headless race twice and fails unless the two reports agree byte for byte,
# wallSeconds apart. -DDUSTMARK=<exe> -DOUT=<folder>
foreach(run 1 2)
  file(REMOVE_RECURSE ${OUT}/profile${run})
  execute_process(COMMAND ${DUSTMARK} --headless --race 3 --racers 4 --laps 1 --autopilot --seed 21
                          --data-dir ${OUT}/profile${run} --report ${OUT}/report${run}.json
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "race ${run} exited with ${code}")
  endif()
  file(READ ${OUT}/report${run}.json text)
  string(REGEX REPLACE "\"wallSeconds\": [0-9.e+-]+" "" text${run} "${text}")
endforeach()
if(NOT text1 STREQUAL text2)
  message(FATAL_ERROR "the two reports differ:\n${text1}\n----\n${text2}")
endif()
if(NOT text1 MATCHES "\"status\": \"finished\"")
  message(FATAL_ERROR "nobody finished:\n${text1}")
endif()
message(STATUS "the same race twice, the same report")
