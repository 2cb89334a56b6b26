// Headless engine fixture.
#include "engine_fixture.h"

#include "engine/core/settings.h"

namespace dm::test {

void EngineTest::SetUp() {
  Log::SetEcho(false);
  Log::ClearHistory();
  Settings::Clear();
  EngineConfig config;
  config.seed = 1234;
  Engine::Init(config);
}

void EngineTest::TearDown() {
  Engine::Shutdown();
  Log::SetEcho(true);
}

}  // namespace dm::test
