// PhysicsTest: a fresh engine per test with the physics settings back at their defaults,
// and helpers that step whole physics ticks.
#pragma once

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine_fixture.h"

namespace dm::test {

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Physics::ResetSettings();
    // One frame per physics step: every frame runs exactly one fixed step.
    frameTime_ = Time::fixedDeltaTime();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Physics::ResetSettings();
  }
  // Runs TICKS frames of one physics step each.
  void Ticks(int ticks) {
    for (int i = 0; i < ticks; ++i) Engine::Get().Frame(frameTime_);
  }
  void Seconds(float seconds) { Ticks(static_cast<int>(seconds / Time::fixedDeltaTime() + 0.5f)); }

 private:
  double frameTime_ = 0.02;
};

}  // namespace dm::test
