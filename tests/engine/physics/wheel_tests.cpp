// The wheel collider against the figures of the tyre model: rest, launch, steady corners,
// handbrake turn, full brake, a braked truck on a slope, and the wheel's pose.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/maths.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/test_world.h"
#include "engine/physics/wheel_collider.h"
#include "physics_fixture.h"

namespace dm::test {
namespace {

constexpr int kFL = TestTruck::kFL, kFR = TestTruck::kFR, kRL = TestTruck::kRL, kRR = TestTruck::kRR;

class WheelTest : public PhysicsTest {
 protected:
  // A truck on a big flat ground, rolling straight at SPEED with its wheels spun up.
  TestTruck RollingTruck(float speed, const TestTruckSettings& s = {}) {
    TestWorld::CreateGround(4000, 40);
    TestTruck t = TestWorld::CreateTruck({0, 0, 0}, 0, s);
    t.body->SetVelocity({0, 0, speed});
    for (WheelCollider* w : t.wheels) w->brakeTorque = 0;
    Seconds(1);
    return t;
  }
  static WheelHit Hit(const TestTruck& t, int wheel) {
    WheelHit h;
    t.wheels[wheel]->GetGroundHit(h);
    return h;
  }
  // Speed along the truck's forward axis (m/s).
  static float ForwardSpeed(const TestTruck& t) {
    return glm::dot(t.body->velocity(), t.root->transform()->forward());
  }
};

TEST_F(WheelTest, TheFrictionCurveRisesToItsExtremumAndEasesToItsAsymptote) {
  WheelFrictionCurve c;  // forward defaults: (0.4, 1) and (0.8, 0.5)
  struct Case {
    float slip, value;
  } cases[] = {{0, 0}, {0.2f, 0.75f}, {0.4f, 1}, {-0.4f, 1}, {0.6f, 0.75f}, {0.8f, 0.5f}, {3, 0.5f}};
  for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.slip), k.value, 1e-5f) << "slip " << k.slip;
}

TEST_F(WheelTest, AStandingTruckRestsAtTheTargetPositionOnEvenShares) {
  TestWorld::CreateGround();
  TestTruck t = TestWorld::CreateTruck({0, 0, 0});
  Seconds(2);
  EXPECT_NEAR(t.position().y, TestWorld::TruckRideHeight(), 0.005f);
  for (WheelCollider* w : t.wheels) {
    WheelHit h;
    ASSERT_TRUE(w->GetGroundHit(h));
    EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(w->sprungMass(), 375, 1) << "a quarter of 1,500 kg with the centre of mass in the middle";
    EXPECT_NEAR(h.force, 375 * 9.81f, 20);
    EXPECT_NEAR(h.normal.y, 1, 1e-4f);
    EXPECT_EQ(h.forwardSlip, 0);
    EXPECT_EQ(h.sidewaysSlip, 0);
    EXPECT_NEAR(w->rpm(), 0, 0.01f);
  }
}

TEST_F(WheelTest, ALaunchFromRestSlipsAboutNineHundredthsWithoutSideSlip) {
  TestWorld::CreateGround();
  TestTruck t = TestWorld::CreateTruck({0, 0, 0});
  Seconds(1);
  float mostNegative = 0;
  for (int i = 0; i < 100; ++i) {
    t.Drive(800, 0, 0);
    Ticks(1);
    WheelHit h = Hit(t, kRL);
    mostNegative = std::min(mostNegative, h.forwardSlip);
    EXPECT_NEAR(h.sidewaysSlip, 0, 1e-3f);
  }
  EXPECT_NEAR(Hit(t, kRL).forwardSlip, -0.09f, 0.02f);
  EXPECT_NEAR(Hit(t, kRR).forwardSlip, -0.09f, 0.02f);
  EXPECT_GT(mostNegative, -0.2f) << "no false wheel spin at the start";
  EXPECT_GT(t.wheels[kRL]->rpm(), 0);
  EXPECT_NEAR(ForwardSpeed(t), 2 * 0.4f * 3680 / 1500 * 2, 0.6f) << "about 2 m/s² for two seconds";
}

TEST_F(WheelTest, SteadyCornersStayBelowTheDriftThresholdWithTheModelsSlips) {
  struct Case {
    float lateralG, slip;  // from the tyre model's table
  } cases[] = {{0.38f, 0.04f}, {0.59f, 0.075f}, {0.76f, 0.11f}};
  for (const Case& c : cases) {
    Engine::Init();
    TestTruckSettings s;
    s.rearSidewaysStiffness = 1;  // the table's figures are for plain tyres
    TestTruck t = RollingTruck(15, s);
    // Hold 15 m/s with the throttle and find the steer angle that gives the wanted corner.
    float steer = 0;
    float lateralG = 0;
    for (int i = 0; i < 750; ++i) {
      lateralG = t.body->angularVelocity().y * t.speed() / 9.81f;
      steer += (c.lateralG - lateralG) * 0.5f;
      t.Drive(std::clamp((15 - ForwardSpeed(t)) * 2000, -800.0f, 800.0f), 0, steer);
      Ticks(1);
    }
    EXPECT_NEAR(lateralG, c.lateralG, 0.01f);
    float slip = std::fabs(Hit(t, kRL).sidewaysSlip);
    EXPECT_NEAR(slip, c.slip, 0.25f * c.slip) << c.lateralG << " g";
    EXPECT_LT(slip, 0.35f);
    EXPECT_LT(std::fabs(Hit(t, kRL).forwardSlip), 0.1f) << "forward slip stays small";
  }
}

TEST_F(WheelTest, AHandbrakeTurnLocksTheRearAndPassesTheDriftThreshold) {
  TestTruck t = RollingTruck(15);
  float passedAt = -1;
  for (int i = 1; i <= 75; ++i) {
    t.Drive(0, 0, 20);
    t.wheels[kRL]->brakeTorque = t.wheels[kRR]->brakeTorque = 6000;
    Ticks(1);
    if (i >= 5) {
      EXPECT_GT(Hit(t, kRL).forwardSlip, 0.99f) << "locked at " << i * 0.02f << " s";
      EXPECT_NEAR(t.wheels[kRL]->rpm(), 0, 1e-3f);
    }
    if (passedAt < 0 && std::fabs(Hit(t, kRL).sidewaysSlip) > 0.35f) passedAt = i * 0.02f;
  }
  // The model's check passed 0.35 at 0.6 s; ours, with load transfer, a little later.
  EXPECT_GT(passedAt, 0.4f);
  EXPECT_LT(passedAt, 1.0f);
  EXPECT_GT(std::fabs(Hit(t, kRL).sidewaysSlip), 0.59f) << "still sliding out at 1.5 s";
}

TEST_F(WheelTest, AFullBrakeLocksTheLightRearWhileTheLoadedFrontKeepsTurning) {
  TestTruck t = RollingTruck(20);
  for (int i = 0; i < 50; ++i) {
    t.Drive(0, 2000, 0);
    Ticks(1);
  }
  EXPECT_GT(Hit(t, kRL).forwardSlip, 0.99f);
  EXPECT_GT(Hit(t, kRR).forwardSlip, 0.99f);
  for (int w : {kFL, kFR}) {
    EXPECT_NEAR(Hit(t, w).forwardSlip, 0.21f, 0.08f);
    EXPECT_GT(t.wheels[w]->rpm(), 100);
  }
  EXPECT_NEAR(Hit(t, kFL).sidewaysSlip, 0, 1e-3f);
  EXPECT_LT(ForwardSpeed(t), 14) << "and the truck slows down";
}

class SlopeTest : public WheelTest {
 protected:
  // A truck standing on the middle of an 8° slope, facing uphill.
  TestTruck TruckOnSlope() {
    const float degrees = 8;
    TestWorld::CreateSlope(degrees, 60, 20);
    TestTruck t = TestWorld::CreateTruck({0, 0, 0});
    Quaternion tilt = Quat::Euler(-degrees, 0, 0);
    Vector3 ground(0, 30 * std::tan(degrees * Maths::Deg2Rad), 30);
    t.root->transform()->SetPositionAndRotation(ground + tilt * Vector3(0, TestWorld::TruckRideHeight(), 0), tilt);
    t.Drive(0, 0, 0);
    return t;
  }
};

TEST_F(SlopeTest, ABrakedTruckOnAnEightDegreeSlopeCreepsLessThanFiveCentimetresInTenSeconds) {
  TestTruck t = TruckOnSlope();
  // The handbrake of the controller: the rear wheels only.
  t.wheels[kRL]->brakeTorque = t.wheels[kRR]->brakeTorque = 2000;
  Seconds(1);
  Vector3 start = t.position();
  Seconds(10);
  EXPECT_LT(glm::length(t.position() - start), 0.05f);
  for (int w = 0; w < 4; ++w) {
    EXPECT_EQ(Hit(t, w).forwardSlip, 0) << "no jitter at rest";
    EXPECT_EQ(Hit(t, w).sidewaysSlip, 0);
  }
}

TEST_F(SlopeTest, AnUnbrakedTruckRollsDownTheSlope) {
  TestTruck t = TruckOnSlope();
  Vector3 start = t.position();
  Seconds(3);
  // g·sin 8° = 1.37 m/s², less the wheels' spin-up: well over 3 m in 3 s.
  EXPECT_LT(t.position().z, start.z - 3);
  EXPECT_LT(t.wheels[kRL]->rpm(), -10) << "rolling backwards";
}

TEST_F(WheelTest, TheWorldPoseFollowsTravelSteerAndSpin) {
  TestWorld::CreateGround();
  TestTruck t = TestWorld::CreateTruck({0, 0, 0});
  Seconds(1);
  Vector3 p;
  Quaternion q;
  WheelCollider* fl = t.wheels[kFL];
  fl->steerAngle = 30;
  fl->GetWorldPose(p, q);
  Vector3 mount = t.wheelObjects[kFL]->transform()->position();
  EXPECT_NEAR(p.y, mount.y - 0.15f, 0.005f) << "half the travel below the mount at rest";
  EXPECT_NEAR(p.y, fl->radius, 0.005f) << "so the wheel touches the ground";
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward, q * Vec3::forward, Vec3::up), 30, 0.01f);

  // In the air the wheel hangs at full travel, reports no contact and spins freely.
  t.root->transform()->SetPosition({0, 5, 0});
  t.body->SetUseGravity(false);
  t.body->SetVelocity(Vector3(0));
  t.wheels[kRL]->motorTorque = 100;
  Ticks(5);
  WheelHit h;
  EXPECT_FALSE(t.wheels[kRL]->GetGroundHit(h));
  EXPECT_EQ(h.normal, Vector3(0));
  EXPECT_EQ(h.collider, nullptr);
  t.wheels[kRL]->GetWorldPose(p, q);
  EXPECT_NEAR(p.y, t.wheelObjects[kRL]->transform()->position().y - 0.3f, 1e-3f);
  EXPECT_GT(t.wheels[kRL]->rpm(), 0);
}

TEST_F(WheelTest, AGhostTrucksWheelsOnlyFindTheTrack) {
  TestWorld::CreateGround();
  // A platform on "Default" under both trucks, 1 m above the track.
  GameObject* platform = GameObject::Create("Platform");
  platform->transform()->SetPosition({0, 0.5f, 0});
  platform->AddComponent<BoxCollider>(Vector3(30, 1, 10));
  TestTruck solid = TestWorld::CreateTruck({-5, 1, 0});
  TestTruck ghost = TestWorld::CreateTruck({5, 1, 0});
  for (Transform* child : ghost.root->transform()->children()) {
    child->gameObject()->SetLayer(LayerMask::kIgnoreCollision);
  }
  Seconds(2);
  EXPECT_NEAR(solid.position().y, 1 + TestWorld::TruckRideHeight(), 0.01f);
  EXPECT_NEAR(ghost.position().y, TestWorld::TruckRideHeight(), 0.01f);
  WheelHit h;
  ASSERT_TRUE(solid.wheels[kFL]->GetGroundHit(h));
  EXPECT_EQ(h.collider, platform->GetComponent<Collider>());
}

}  // namespace
}  // namespace dm::test
