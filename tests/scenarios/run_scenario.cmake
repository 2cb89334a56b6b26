# Runs the game on one scenario in a fresh profile folder and checks the exit code and output.
# -DGAME -DSCENARIO -DDATA_DIR -DEXPECT_EXIT [-DEXPECT_OUTPUT=regex]
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
  COMMAND "${GAME}" --headless --data-dir "${DATA_DIR}" --set scenario_test_scene=true --scenario "${SCENARIO}"
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 120)
set(all "${out}${err}")
message("${all}")
if(NOT "${code}" STREQUAL "${EXPECT_EXIT}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_EXIT}")
endif()
if(EXPECT_OUTPUT AND NOT all MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "no output line matches: ${EXPECT_OUTPUT}")
endif()
