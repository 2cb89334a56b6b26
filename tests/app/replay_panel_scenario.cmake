# Records a short headless race with --save-replay, then runs the replay panel's scenario on
# its playback. -DDUSTMARK=<exe> -DOUT=<folder> -DSCENARIO=<file>
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${DUSTMARK} --headless --race 1 --racers 3 --laps 1 --autopilot --seed 5
                        --data-dir ${OUT}/profile --save-replay ${OUT}/race.dmreplay
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the race exited with ${code}:\n${err}")
endif()
execute_process(COMMAND ${DUSTMARK} --headless --replay ${OUT}/race.dmreplay --data-dir ${OUT}/profile
                        --scenario ${SCENARIO}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT err MATCHES "Scenario [^\n]* passed")
  message(FATAL_ERROR "the scenario exited with ${code}:\n${out}\n${err}")
endif()
message(STATUS "the replay panel's controls work on a saved replay")
