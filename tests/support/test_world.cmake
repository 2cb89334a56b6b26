# The physics test world (small scenes built in code) for tests and benchmarks alike; the
# benchmarks include this file too, so it stands when the tests are not built.
if(NOT TARGET dustmark_test_world)
  add_library(dustmark_test_world STATIC ${CMAKE_CURRENT_LIST_DIR}/test_world.cpp)
  target_link_libraries(dustmark_test_world PUBLIC dustmark_flags dm_physics)
  target_include_directories(dustmark_test_world PUBLIC ${CMAKE_CURRENT_LIST_DIR})
endif()
