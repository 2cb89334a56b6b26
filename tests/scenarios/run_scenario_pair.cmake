# Runs the game on two scenarios in turn on one profile folder (a first run, then the next
# launch), without the built-in test scene, and checks that both pass.
# -DGAME -DFIRST -DSECOND -DDATA_DIR
file(REMOVE_RECURSE "${DATA_DIR}")
foreach(scenario IN ITEMS "${FIRST}" "${SECOND}")
  execute_process(
    COMMAND "${GAME}" --headless --data-dir "${DATA_DIR}" --scenario "${scenario}"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 120)
  message("${out}${err}")
  if(NOT "${code}" STREQUAL "0")
    message(FATAL_ERROR "${scenario}: exit code ${code}, expected 0")
  endif()
endforeach()
