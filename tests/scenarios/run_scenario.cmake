# Runs the game on one scenario in a fresh profile folder (also its working folder) and checks
# the exit code and output.
# -DGAME -DSCENARIO -DDATA_DIR -DEXPECT_EXIT [-DEXPECT_OUTPUT=regex]
# [-DWINDOW=ON: in a window on SDL's offscreen driver instead of headless]
# [-DSCENE=name: open on that scene instead of the built-in test scene]
# [-DEXPECT_PICTURES=a.png,b.png: screenshots the run must write, each a different picture]
# [-DGAME_START=ON: start on the game's own first scene instead of the built-in test scene]
cmake_minimum_required(VERSION 3.16)  # if(IN_LIST)
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
if(WINDOW)
  set(run ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY "${GAME}")
else()
  # A fixed seed: a headless run is then the same run every time, so a failure can be replayed.
  set(run "${GAME}" --headless --seed 1)
endif()
set(start --set scenario_test_scene=true)
if(GAME_START)
  set(start "")
elseif(SCENE)
  set(start --scene "${SCENE}")
endif()
execute_process(
  COMMAND ${run} --data-dir "${DATA_DIR}" ${start} --scenario "${SCENARIO}"
  WORKING_DIRECTORY "${DATA_DIR}"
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
set(seen "")
string(REPLACE "," ";" pictures "${EXPECT_PICTURES}")
foreach(picture IN LISTS pictures)
  if(NOT EXISTS "${DATA_DIR}/${picture}")
    message(FATAL_ERROR "the screenshot ${picture} was not written")
  endif()
  file(SHA256 "${DATA_DIR}/${picture}" hash)
  if(hash IN_LIST seen)
    message(FATAL_ERROR "the screenshot ${picture} is the same picture as an earlier one")
  endif()
  list(APPEND seen ${hash})
endforeach()
