// The vehicle controller's physics step on real trucks: brakes, handbrake, coasting,
// reversing, steering lock, steering help, the speed limiter and the default truck's pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/math/maths.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "race_test.h"

namespace dm::test {
namespace {

using CarControllerDrive = RaceTest;

struct BrakeCase {
  const char* name;
  float brake;
  float handbrake;
  float rearBrakeTorque;  // N·m on each rear wheel
  bool serviceBrake;      // the 15000 N body force
  bool brakeLights;
};

class BrakeInputs : public RaceTest, public ::testing::WithParamInterface<BrakeCase> {};

TEST_P(BrakeInputs, BrakeAndHandbrakeSetTorquesForceAndLights) {
  const BrakeCase& k = GetParam();
  TestWorld::CreateGround(2000, 8);
  GameObject* lights = nullptr;
  RaceTruck t = SpawnTruck(Vector3(0, 0, -500), 0, [&](Car_Controller& c) {
    lights = GameObject::Create("BrakeLights", c.transform());
    c.brakelightGroup = lights;
  });
  Ticks(1);
  Launch(t, 15);
  const float before = t.forwardSpeed();
  t.controller->brakeInput = k.brake;
  t.controller->handbrakeInput = k.handbrake;
  Ticks(10);
  const float deceleration = (before - t.forwardSpeed()) / 0.2f;

  EXPECT_FALSE(t.controller->reversing);
  EXPECT_FLOAT_EQ(t.truck.wheels[2]->brakeTorque, k.rearBrakeTorque);
  EXPECT_FLOAT_EQ(t.truck.wheels[3]->brakeTorque, k.rearBrakeTorque);
  EXPECT_FLOAT_EQ(t.truck.wheels[0]->brakeTorque, 0) << "the undriven front keeps its torque of 0";
  EXPECT_FLOAT_EQ(t.truck.wheels[2]->motorTorque, 0);
  EXPECT_EQ(lights->activeSelf(), k.brakeLights);
  if (k.serviceBrake) {
    // 15000 N on 1500 kg whatever the brake amount, plus what the braked tyres add.
    EXPECT_GT(deceleration, 9.8f);
    EXPECT_LT(deceleration, 14.0f);
  } else {
    EXPECT_LT(deceleration, 8.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BrakeInputs,
    ::testing::Values(BrakeCase{"HalfBrake", 0.5f, 0, 1000, true, true},
                      BrakeCase{"LightBrakeStillFullForce", 0.3f, 0, 600, true, false},
                      BrakeCase{"HandbrakeTenthTurnsServiceBrakeOff", 1, 0.1f, 600, false, true},
                      BrakeCase{"FullHandbrake", 0, 1, 6000, false, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CarControllerDrive, AFrontDrivenTruckLetsTheRearGoWhenTheHandbrakeIsReleasedUnderBrake) {
  TestWorld::CreateGround(2000, 8);
  RaceTruck t = SpawnTruck(Vector3(0, 0, -500), 0, [](Car_Controller& c) { c._propulsion = Car_Controller::Propulsion::FWD; });
  Ticks(1);
  Launch(t, 15);
  t.controller->brakeInput = 0.5f;
  t.controller->handbrakeInput = 1;
  Ticks(3);
  ASSERT_FLOAT_EQ(t.truck.wheels[2]->brakeTorque, 6000);
  t.controller->handbrakeInput = 0;
  Ticks(1);
  ASSERT_FALSE(t.controller->reversing);
  EXPECT_FLOAT_EQ(t.truck.wheels[0]->brakeTorque, 1000) << "the driven front brakes";
  EXPECT_FLOAT_EQ(t.truck.wheels[1]->brakeTorque, 1000);
  EXPECT_FLOAT_EQ(t.truck.wheels[2]->brakeTorque, 0) << "the undriven rear keeps no handbrake";
  EXPECT_FLOAT_EQ(t.truck.wheels[3]->brakeTorque, 0);
}

struct BodyForceCase {
  const char* name;
  bool controllable;
  float throttle;
  float boost;      // N
  float downforce;  // N per m/s
  float speed;      // m/s forwards at the start
  float forwardAcceleration;   // m/s², besides the body's drag
  float verticalAcceleration;  // m/s²
};

class BodyForces : public RaceTest, public ::testing::WithParamInterface<BodyForceCase> {};

TEST_P(BodyForces, DownforceAndBoostPushTheBodyByTheirAmounts) {
  const BodyForceCase& k = GetParam();
  // In the air without gravity: no tyre, spring or weight hides a force on the body.
  RaceTruck t = SpawnTruck(Vector3(0, 50, 0), 0, [&](Car_Controller& c) {
    c.controllable = k.controllable;
    c.motorInput = k.throttle;
    c.boost = k.boost;
    c.downforce = k.downforce;
  });
  t.body()->SetUseGravity(false);
  Ticks(1);
  t.body()->SetVelocity(Vector3(0, 0, k.speed));
  const Vector3 before = t.body()->velocity();
  Ticks(25);
  const Vector3 gained = (t.body()->velocity() - before) / 0.5f;
  const float drag = -0.01f * k.speed;  // the controller's linear drag of 0.01 per second
  EXPECT_NEAR(gained.z, k.forwardAcceleration + drag, 0.02f);
  EXPECT_NEAR(gained.y, k.verticalAcceleration, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Forces, BodyForces,
    ::testing::Values(
        // 50 N per m/s at 20 m/s on 1,500 kg; the limiter and down-force work without control.
        BodyForceCase{"DownforceGrowsWithSpeed", false, 0, 100, 50, 20, 0, -50.0f * 20 / 1500},
        BodyForceCase{"DownforceAtHalfTheSpeed", false, 0, 100, 50, 10, 0, -50.0f * 10 / 1500},
        BodyForceCase{"NoDownforce", false, 0, 100, 0, 20, 0, 0},
        // 1,500 N of boost on 1,500 kg from standstill, only under throttle.
        BodyForceCase{"BoostUnderThrottle", true, 1, 1500, 0, 0, 1, 0},
        BodyForceCase{"NoBoostWithoutThrottle", true, 0, 1500, 0, 0, 0, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CarControllerDrive, TheSteeringWheelModelTurnsTowardsTwiceTheFrontSteerAngleInARunThatDraws) {
  Application::SetHeadless(false);
  TestWorld::CreateGround();
  GameObject* wheel = nullptr;
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0), 30, [&](Car_Controller& c) {
    wheel = GameObject::Create("SteeringWheel", c.transform());
    c.steeringWheel = wheel;
    c.steerInput = 0.5f;  // 15 degrees at rest
  });
  Ticks(1);
  const Quaternion target = t.root()->transform()->rotation() * Quat::Euler(10, 0, -30);
  const float start = Quat::Angle(wheel->transform()->rotation(), target);
  Ticks(1);
  // A tenth of the way per step (5 × 0.02 s), then there.
  EXPECT_NEAR(Quat::Angle(wheel->transform()->rotation(), target), 0.9f * start, 0.05f * start);
  Seconds(2);
  EXPECT_LT(Quat::Angle(wheel->transform()->rotation(), t.root()->transform()->rotation() * Quat::Euler(10, 0, -30)), 0.1f);

  // Nothing draws a headless run: the model keeps its place in the cab while the steering turns.
  Application::SetHeadless(true);
  t.controller->steerInput = -0.5f;
  const Quaternion placed = wheel->transform()->localRotation();
  Seconds(0.3f);
  EXPECT_EQ(wheel->transform()->localRotation(), placed);
  EXPECT_FLOAT_EQ(t.truck.wheels[0]->steerAngle, -15) << "the front wheels still steer";
}

TEST_F(CarControllerDrive, WithNoInputA250NewtonForceActsAgainstTheRollingAboveOneMetrePerSecond) {
  TestWorld::CreateGround(2000, 8);
  // The controlled truck against an uncontrolled twin beside it: the difference in
  // deceleration is the coasting force alone (a little less: it also slows the wheels' spin).
  struct Case {
    float speed;               // m/s along the truck's forward axis
    float extraDeceleration;  // m/s² against the rolling direction
  };
  for (const Case& k : {Case{5, 250.0f / 1500}, Case{-5, 250.0f / 1500}, Case{0.9f, 0}}) {
    const float speed = k.speed;
    RaceTruck controlled = SpawnTruck(Vector3(-20, 0, -300));
    RaceTruck free = SpawnTruck(Vector3(20, 0, -300));
    Ticks(1);
    free.controller->controllable = false;
    Launch({&controlled, &free}, speed);
    const float a0 = controlled.forwardSpeed(), b0 = free.forwardSpeed();
    Seconds(0.5f);
    const float extra = ((a0 - controlled.forwardSpeed()) - (b0 - free.forwardSpeed())) / 0.5f;
    EXPECT_NEAR(extra * (speed < 0 ? -1.0f : 1.0f), k.extraDeceleration, 0.02f) << "rolling at " << speed;
    Destroy(controlled.root());
    Destroy(free.root());
    Ticks(1);
  }
}

TEST_F(CarControllerDrive, BrakeHeldWhileStandingBacksUpAndReleasingEndsIt) {
  TestWorld::CreateGround();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0));
  Ticks(5);
  Car_Controller& c = *t.controller;
  c.brakeInput = 0.5f;
  Ticks(2);  // the first step sees the brake, the next drives backwards
  EXPECT_TRUE(c.reversing);
  EXPECT_FLOAT_EQ(c.speedLimit, 75);
  EXPECT_FLOAT_EQ(t.truck.wheels[2]->motorTorque, -400);
  EXPECT_FLOAT_EQ(t.truck.wheels[3]->motorTorque, -400);
  EXPECT_FLOAT_EQ(t.truck.wheels[2]->brakeTorque, 0) << "the service brake is off while reversing";
  c.brakeInput = 1;
  Seconds(2);
  EXPECT_FLOAT_EQ(t.truck.wheels[2]->motorTorque, -800);
  EXPECT_LT(c.velocityDir.z, -1.0f);

  c.brakeInput = 0;
  Ticks(1);
  EXPECT_FALSE(c.reversing);
  EXPECT_FLOAT_EQ(c.speedLimit, 150);
}

TEST_F(CarControllerDrive, BrakingWhileRollingForwardsStopsFirstThenBacksUp) {
  TestWorld::CreateGround(2000, 8);
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0));
  Ticks(1);
  Launch(t, 8);
  t.controller->brakeInput = 1;
  Ticks(5);
  EXPECT_FALSE(t.controller->reversing);
  Seconds(3);
  EXPECT_TRUE(t.controller->reversing);
  EXPECT_LT(t.forwardSpeed(), -0.5f);
}

TEST_F(CarControllerDrive, SteeringLockNarrowsWithSpeed) {
  TestWorld::CreateGround();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0));
  Ticks(2);
  Car_Controller& c = *t.controller;
  struct Case {
    float speed, steer, lock, angle;
  };
  for (const Case& k : {Case{0, 1, 30, 30}, Case{0, -1, 30, -30}, Case{150, 1, 22.5f, 22.5f},
                        Case{300, 0.5f, 15, 7.5f}, Case{400, -1, 15, -15}}) {
    // The step reads the speed off the body, not the frame's display value.
    t.body()->SetVelocity(t.root()->transform()->forward() * (k.speed / c.SpeedFactor()));
    c.steerInput = k.steer;
    c.Drive();
    EXPECT_FLOAT_EQ(c.currentSteerAngle, k.lock) << "speed " << k.speed;
    EXPECT_FLOAT_EQ(t.truck.wheels[0]->steerAngle, k.angle) << "speed " << k.speed;
    EXPECT_FLOAT_EQ(t.truck.wheels[1]->steerAngle, k.angle) << "speed " << k.speed;
    EXPECT_FLOAT_EQ(t.truck.wheels[2]->steerAngle, 0);
  }
}

TEST_F(CarControllerDrive, SteerHelperTurnsTheVelocityWithTheHeadingButNotAcrossAJump) {
  TestWorld::CreateGround();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0), 90);
  Ticks(10);
  Car_Controller& c = *t.controller;
  const float yaw = t.root()->transform()->eulerAngles().y;
  struct Case {
    float headingChange;  // degrees since the last helper step
    float velocityTurn;   // degrees the velocity turns
  };
  for (const Case& k : {Case{4, 1.6f}, Case{-6, -2.4f}, Case{12, 0}, Case{-10, 0}}) {
    c.currentRotation = yaw - k.headingChange;
    t.body()->SetVelocity(Vector3(0, 0, 10));
    c.SteerHelper();
    const float turned = Vec3::SignedAngle(Vector3(0, 0, 1), t.body()->velocity(), Vec3::up);
    EXPECT_NEAR(turned, k.velocityTurn, 1e-3f) << "heading change " << k.headingChange;
    EXPECT_FLOAT_EQ(c.currentRotation, yaw);
  }
}

TEST_F(CarControllerDrive, SteerHelperDoesNothingWithAWheelInTheAir) {
  RaceTruck t = SpawnTruck(Vector3(0, 20, 0));  // no ground at all
  Ticks(2);
  Car_Controller& c = *t.controller;
  c.currentRotation = 3;
  const Vector3 velocity = t.body()->velocity();
  c.SteerHelper();
  EXPECT_FLOAT_EQ(c.currentRotation, 3);
  EXPECT_EQ(t.body()->velocity(), velocity);
}

TEST_F(CarControllerDrive, TurningAssistYawsTowardsTheSteerUnderThrottle) {
  TestWorld::CreateGround(2000, 8);
  // Not controllable: the front wheels stay straight, so any turn comes from the assist.
  struct Case {
    float steer, throttle, speed;
    int turn;  // sign of the yaw rate
  };
  float x = -30;
  for (const Case& k : {Case{1, 1, 10, 1}, Case{-1, 1, 10, -1}, Case{1, 0, 10, 0}, Case{1, 1, 2, 0}}) {
    RaceTruck t = SpawnTruck(Vector3(x += 20, 0, -500));
    Ticks(1);
    t.controller->controllable = false;
    Launch(t, k.speed);
    t.controller->steerInput = k.steer;
    t.controller->motorInput = k.throttle;
    Seconds(0.5f);
    const float yawRate = Vec3::Dot(t.body()->angularVelocity(), Vec3::up);  // rad/s, + = right
    if (k.turn == 0) {
      EXPECT_NEAR(yawRate, 0, 0.005f) << "steer " << k.steer << " throttle " << k.throttle << " speed " << k.speed;
    } else {
      EXPECT_GT(yawRate * static_cast<float>(k.turn), 0.02f) << "steer " << k.steer;
    }
  }
}

// Under a computer driver the assist helps only up to the yaw rate the steering asks for
// (speed x tan(lock) / wheelbase), and gives a heavier truck as much turn as a lighter one; a
// player keeps the full 5000 N·m whatever the yaw.
TEST_F(CarControllerDrive, TurningAssistFadesOnceTheTruckTurnsAsFastAsItsSteeringAsks) {
  TestWorld::CreateGround(2000, 8);
  struct Case {
    bool toSteer;
    float mass;
    float yawOfAsked;   // yaw rate set, as a share of the rate the steering asks (+ = its way)
    float torqueShare;  // of the full assist: 5000 N·m, in proportion to the mass (from 1900 kg) when to the steer
  };
  float x = -60;
  for (const Case& k : {Case{true, 1900, 0, 1}, Case{true, 1900, 0.5f, 0.5f}, Case{true, 1900, 1, 0},
                        Case{true, 1900, 2.5f, 0}, Case{true, 1900, -0.5f, 1}, Case{true, 3800, 0, 1},
                        Case{true, 950, 0.5f, 0.5f}, Case{false, 1900, 2.5f, 1}, Case{false, 3800, 1, 1}}) {
    TestTruckSettings settings;
    settings.mass = k.mass;
    RaceTruck t = SpawnTruck(Vector3(x += 20, 0, -500), 0, {}, settings);
    Ticks(1);
    Launch(t, 10);
    Car_Controller& c = *t.controller;
    c.turnAssistToSteer = k.toSteer;
    c.steerInput = 0.5f;
    c.motorInput = 1;
    const float lock = c.SteerLockAt(c.CalculateSpeed()) * 0.5f / 57.29578f;
    const float asked = t.forwardSpeed() * std::tan(lock) / settings.wheelBase;
    t.body()->SetAngularVelocity(t.root()->transform()->up() * (asked * k.yawOfAsked));
    const float full = k.toSteer ? 5000 * k.mass / 1900 : 5000;
    EXPECT_NEAR(c.TurnAssistTorque(), full * k.torqueShare, 5000 * 0.03f)
        << k.mass << " kg, yawing at " << k.yawOfAsked << " of the asked rate";
  }
}

TEST_F(CarControllerDrive, AntiRollBarsKeepTheBodyFlatterInACorner) {
  TestWorld::CreateGround(2000, 8);
  // HANG_FROM_CHILD moves the wheel colliders onto a child of the truck at its origin: the
  // bars then read the wheels through their own matrices, and must find the same travel.
  auto rollInCorner = [this](float antiRoll, float x, bool hangFromChild = false) {
    RaceTruck t = SpawnTruck(Vector3(x, 0, -500), 0, [antiRoll](Car_Controller& c) { c.antiRollAmount = antiRoll; });
    if (hangFromChild) {
      Transform* axles = GameObject::Create("Axles", t.root()->transform())->transform();
      for (GameObject* wheel : t.truck.wheelObjects) wheel->transform()->SetParent(axles, true);
    }
    Ticks(1);
    Launch(t, 14);
    t.controller->steerInput = 0.6f;
    t.controller->motorInput = 0.35f;
    float largest = 0;
    for (int i = 0; i < 150; ++i) {
      Ticks(1);
      const float roll = Maths::DeltaAngle(0, t.root()->transform()->eulerAngles().z);
      largest = std::max(largest, std::abs(roll));
    }
    return largest;
  };
  const float withBars = rollInCorner(8000, -50);
  const float without = rollInCorner(0, 50);
  const float hungFromChild = rollInCorner(8000, 150, true);
  std::cout << "body roll in the corner: " << withBars << " deg with bars, " << without << " deg without, "
            << hungFromChild << " deg with bars on wheels hung from a child\n";
  EXPECT_GT(without, 0.5f);
  EXPECT_LT(withBars, without * 0.8f);
  EXPECT_NEAR(hungFromChild, withBars, 0.02f * without);
}

TEST_F(CarControllerDrive, SpeedLimiterHoldsTheLimitInEitherUnit) {
  TestWorld::CreateGround(3000, 8);
  using U = Car_Controller::SpeedUnit;
  for (U unit : {U::MPH, U::KPH}) {
    RaceTruck t = SpawnTruck(Vector3(unit == U::MPH ? -10.0f : 10.0f, 0, -1000), 0,
                             [unit](Car_Controller& c) {
                               c._speedUnit = unit;
                               c.motorInput = 1;
                             });
    Ticks(1);
    Launch(t, 80);
    Seconds(1);
    // The limiter compares the rounded display speed, so up to half a unit above passes.
    const float limit = 150 / t.controller->SpeedFactor();
    EXPECT_LE(t.forwardSpeed(), 150.5f / t.controller->SpeedFactor());
    EXPECT_GT(t.forwardSpeed(), limit - 0.5f);
    Destroy(t.root());
    Ticks(1);
  }
}

TEST_F(CarControllerDrive, DefaultTruckAcceleratesThroughTheGearsToItsTopSpeed) {
  TestWorld::CreateGround(6000, 12);
  RaceTruck t = SpawnTruck(Vector3(0, 0, -2900), 0,
                           [](Car_Controller& c) { c.motorInput = 1; });
  Ticks(1);
  float zeroTo100 = -1, toTopSpeed = -1, top = 0;
  int lastGear = 1;
  bool gearsMonotonic = true;
  for (int step = 0; step < 60 * 50; ++step) {
    Ticks(1);
    const float v = t.forwardSpeed();
    if (zeroTo100 < 0 && v >= 100 / 3.6f) zeroTo100 = static_cast<float>(step + 1) * 0.02f;
    top = std::max(top, t.controller->currentSpeed);
    if (toTopSpeed < 0 && t.controller->currentSpeed >= 150) toTopSpeed = static_cast<float>(step + 1) * 0.02f;
    if (t.controller->currentGear < lastGear) gearsMonotonic = false;
    lastGear = t.controller->currentGear;
  }
  std::cout << "default truck: 0-100 km/h " << zeroTo100 << " s, 0-150 mph " << toTopSpeed << " s, top speed " << top
            << " mph, gear " << lastGear << "\n";
  RecordProperty("zero_to_100_kph_seconds", std::to_string(zeroTo100));
  RecordProperty("top_speed_mph", std::to_string(top));
  EXPECT_GT(zeroTo100, 0);
  EXPECT_LE(top, 151);
  EXPECT_TRUE(gearsMonotonic);
  EXPECT_EQ(lastGear, 5);
}

}  // namespace
}  // namespace dm::test
