# Runs the game on two scenarios in turn on one profile folder (a first run, then the next
# launch), without the built-in test scene, and checks that both pass.
# -DGAME -DFIRST -DSECOND -DDATA_DIR
# [-DSAME=regex with one group: what the group catches in the first run's last matching line
#  and in the second run's first must be the same, as a balance shown before and after a restart]
file(REMOVE_RECURSE "${DATA_DIR}")
set(caught "")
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
  if(SAME)
    string(REGEX MATCHALL "${SAME}" lines "${out}${err}")
    if(NOT lines)
      message(FATAL_ERROR "${scenario}: no line matches ${SAME}")
    endif()
    if(scenario STREQUAL FIRST)
      list(GET lines -1 line)
    else()
      list(GET lines 0 line)
    endif()
    string(REGEX REPLACE "${SAME}" "\\1" value "${line}")
    list(APPEND caught "${value}")
  endif()
endforeach()
if(SAME)
  list(GET caught 0 first)
  list(GET caught 1 second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "the first run ended on '${first}', the next launch began on '${second}'")
  endif()
  message("Both runs: ${first}")
endif()
