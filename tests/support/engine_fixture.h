// EngineTest: a fresh headless engine per test, with the log kept quiet and readable.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace dm::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs frames at 60 per second until SECONDS of game time have passed (time scale 1).
  void Simulate(double seconds) { Engine::Get().Advance(seconds); }
  void Frames(int n) { Engine::Get().Step(n); }
};

}  // namespace dm::test
