// The vehicle controller's frame work: gear shifts, engine sound, speed in the display unit,
// wheel models on their colliders.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "race_test.h"

namespace dm::test {
namespace {

using CarControllerFrame = RaceTest;

TEST_F(CarControllerFrame, GearsShiftOneStepAtATimeAndNeverReachTheLastEntry) {
  TestWorld::CreateGround(2000, 8);
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0));
  Launch(t, 10);
  Ticks(2);
  ASSERT_GT(t.truck.wheels[0]->rpm(), 0);
  Car_Controller& c = *t.controller;
  c.controllable = false;  // only the frame calls below move the gear

  struct Step {
    float speed;
    int gear;
  };
  const Step steps[] = {
      {24, 1}, {25, 2}, {24, 1},            // up at the threshold, down below it
      {60, 2}, {60, 3}, {60, 3},            // at most one step up per frame
      {250, 4}, {250, 5}, {250, 5}, {250, 5},  // never past the last gear
      {10, 4}, {10, 3}, {10, 2}, {10, 1}, {0, 1},
  };
  c.currentGear = 1;
  for (const Step& s : steps) {
    c.currentSpeed = s.speed;
    c.ShiftGears();
    EXPECT_EQ(c.currentGear, s.gear) << "at speed " << s.speed;
  }
}

TEST_F(CarControllerFrame, AStandingFrontWheelHoldsTheGear) {
  TestWorld::CreateGround();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0));
  Ticks(5);
  Car_Controller& c = *t.controller;
  ASSERT_LE(t.truck.wheels[0]->rpm(), 0);
  c.currentSpeed = 30;
  c.ShiftGears();
  EXPECT_EQ(c.currentGear, 1);
}

TEST_F(CarControllerFrame, EnginePitchAndVolumeApproachTheirTargetsByAtMostAStepAFrame) {
  TestWorld::CreateGround();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0));
  Ticks(1);
  Car_Controller& c = *t.controller;
  AudioSource& engine = *t.engineSource;

  struct Case {
    float speed;
    float throttle;
    float pitchTarget;
    float volumeTarget;
  };
  for (const Case& k : {Case{0, 0, 0.8f, 0.75f}, Case{20, 1, 1.6f, 1.75f}, Case{0, 0.5f, 0.8f, 1.25f}}) {
    c.currentGear = 1;
    c.currentSpeed = k.speed;
    c.motorInput = k.throttle;
    for (int frame = 0; frame < 40; ++frame) {
      const float pitch = engine.pitch, volume = engine.volume;
      c.EngineSound();
      ASSERT_LE(std::abs(engine.pitch - pitch), 0.05f + 1e-6f);
      ASSERT_LE(std::abs(engine.volume - volume), 0.05f + 1e-6f);
    }
    EXPECT_NEAR(engine.pitch, k.pitchTarget, 1e-5f) << "speed " << k.speed;
    EXPECT_NEAR(engine.volume, k.volumeTarget, 1e-5f) << "throttle " << k.throttle;
  }
}

// A forward speed in m/s whose display value, as the controller computes it, is exactly TARGET.
float SpeedShowing(float target, float factor) {
  auto shows = [&](float v) { return Vec3::Magnitude(Vector3(0, 0, v)) * factor == target; };
  float below = target / factor, above = below;
  for (int i = 0; i < 64; ++i) {
    if (shows(below)) return below;
    if (shows(above)) return above;
    below = std::nextafter(below, 0.0f);
    above = std::nextafter(above, 1000.0f);
  }
  return -1;
}

TEST_F(CarControllerFrame, SpeedIsAWholeNumberInTheDisplayUnitWithHalvesToEven) {
  TestWorld::CreateGround();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0));
  Ticks(1);
  Car_Controller& c = *t.controller;
  using U = Car_Controller::SpeedUnit;

  struct Case {
    U unit;
    float shown;  // exact value before rounding
    float expected;
  };
  for (const Case& k : {Case{U::KPH, 12.5f, 12}, Case{U::KPH, 13.5f, 14}, Case{U::MPH, 16.5f, 16},
                        Case{U::MPH, 17.5f, 18}}) {
    c._speedUnit = k.unit;
    const float v = SpeedShowing(k.shown, c.SpeedFactor());
    ASSERT_GT(v, 0) << "no float speed shows exactly " << k.shown;
    t.body()->SetVelocity(Vector3(0, 0, v));
    EXPECT_FLOAT_EQ(c.CalculateSpeed(), k.expected) << k.shown;
  }

  t.body()->SetVelocity(Vector3(6, 0, 8));  // 10 m/s
  c._speedUnit = U::MPH;
  EXPECT_FLOAT_EQ(c.CalculateSpeed(), 22);  // 22.37
  c._speedUnit = U::KPH;
  EXPECT_FLOAT_EQ(c.CalculateSpeed(), 36);
}

TEST_F(CarControllerFrame, WheelModelsFollowTheirCollidersEveryFrameOfARunThatDraws) {
  Application::SetHeadless(false);
  TestWorld::CreateGround(2000, 8);
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0), 30, [](Car_Controller& c) {
    c.motorInput = 1;
    c.steerInput = 0.5f;
  });
  // Models beside their colliders are placed in the truck's frame, others through the world.
  GameObject* offset = GameObject::Create("Offset", t.root()->transform());
  offset->transform()->SetLocalPosition({0.2f, 0.3f, -0.1f});
  offset->transform()->SetLocalEulerAngles({5, 20, 0});
  GameObject* scaled = GameObject::Create("Scaled", t.root()->transform());
  scaled->transform()->SetLocalScale(Vector3(2));
  struct Case {
    const char* hangsFrom;
    Transform* parent;
    bool withCollider;  // the wheel collider moves there too
  } cases[] = {
      {"the truck, beside its collider", t.root()->transform(), false},
      {"the truck, beside its collider", t.root()->transform(), false},
      {"a turned and shifted child of the truck", offset->transform(), false},
      {"a scaled child of the truck, beside its collider", scaled->transform(), true},
  };
  for (int i = 0; i < 4; ++i) {
    t.models[i]->transform()->SetParent(cases[i].parent, false);
    if (cases[i].withCollider) t.truck.wheelObjects[i]->transform()->SetParent(cases[i].parent, true);
  }
  for (float seconds : {1.0f, 0.3f}) {
    Seconds(seconds);
    for (int i = 0; i < 4; ++i) {
      Vector3 position;
      Quaternion rotation;
      t.truck.wheels[i]->GetWorldPose(position, rotation);
      EXPECT_LT(Vec3::Distance(t.models[i]->transform()->position(), position), 1e-4f) << cases[i].hangsFrom;
      EXPECT_LT(Quat::Angle(t.models[i]->transform()->rotation(), rotation), 0.01f) << cases[i].hangsFrom;
    }
  }
  // Nothing draws a headless run: the models are left where they are.
  Application::SetHeadless(true);
  const Quaternion placed = t.models[0]->transform()->localRotation();
  Seconds(0.3f);
  EXPECT_EQ(t.models[0]->transform()->localRotation(), placed) << "the spinning wheel's model stands still";
}


// Full throttle with a weave, written every physics step so the inputs cannot depend on
// frames; keeps the body's pose and velocity as each step begins.
struct WeavingDriver : Component {
  std::vector<float> trace;
  void FixedUpdate() override {
    auto* car = GetComponent<Car_Controller>();
    car->motorInput = 1;
    car->steerInput = 0.5f * std::sin(static_cast<float>(Time::fixedStepCount()) * 0.05f);
    const Vector3 p = transform()->position();
    const Quaternion q = transform()->rotation();
    const Vector3 v = GetComponent<Rigidbody>()->velocity();
    trace.insert(trace.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z});
  }
};

struct FrameRateCase {
  const char* name;
  std::vector<double> frameTimes;  // repeated in turn (s)
};

class FrameRates : public RaceTest, public ::testing::WithParamInterface<FrameRateCase> {
 protected:
  // The trace of STEPS physics steps of a truck weaving into its speed limit, frames
  // taking FRAMETIMES in turn.
  std::vector<float> Race(const std::vector<double>& frameTimes, int steps) {
    TestWorld::CreateGround(2000, 8);
    WeavingDriver* driver = nullptr;
    SpawnTruck(Vector3(0, 0, -300), 0, [&](Car_Controller& c) {
      c.topSpeed = 45;  // the limiter and the narrowing lock both come into play
      driver = c.gameObject()->AddComponent<WeavingDriver>();
    });
    for (size_t i = 0; Time::fixedStepCount() <= steps; ++i) Engine::Get().Frame(frameTimes[i % frameTimes.size()]);
    driver->trace.resize(static_cast<size_t>(steps) * 10);  // a long last frame may run past
    return driver->trace;
  }
};

TEST_P(FrameRates, TheSameRaceGivesTheSamePhysicsAtAnyFrameRate) {
  constexpr int kSteps = 300;
  const std::vector<float> headless = Race({1.0 / 60}, kSteps);
  ASSERT_GT(std::abs(headless[headless.size() - 8] + 300), 30) << "the truck drove";
  TearDown();
  SetUp();
  const std::vector<float> other = Race(GetParam().frameTimes, kSteps);
  EXPECT_EQ(other, headless) << "the physics must not see how its steps fall into frames";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FrameRates,
    ::testing::Values(FrameRateCase{"At144Hz", {1.0 / 144}},
                      // Frames longer than a step run two steps in one frame: the frame's speed
                      // is then a step old.
                      FrameRateCase{"At30Hz", {1.0 / 30}},
                      FrameRateCase{"UnevenWindowFrames", {0.007, 0.031, 0.016, 0.045, 0.011}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace dm::test
