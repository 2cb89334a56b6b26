// Headless engine fixture.
#include "engine_fixture.h"

namespace dm::test {

// Gives each test a newly started engine with a fixed seed, an empty log history and echo off
// until teardown.
void EngineTest::SetUp() {
  Log::SetEcho(false);
  Log::ClearHistory();
  EngineConfig config;
  config.seed = 1234;
  Engine::Init(config);
}

void EngineTest::TearDown() {
  Engine::Shutdown();
  Log::SetEcho(true);
}

}  // namespace dm::test
