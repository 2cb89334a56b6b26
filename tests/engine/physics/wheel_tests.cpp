// The wheel collider against the figures of the tyre model: rest, launch, steady corners,
// handbrake turn, full brake, a braked truck on a slope, and the wheel's pose.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/maths.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "test_world.h"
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

struct LeverCase {
  const char* name;
  Vector3 centerOfMass;
  float shares[4];  // kg on FL, FR, RL, RR
};

class LeverRule : public WheelTest, public ::testing::WithParamInterface<LeverCase> {};

TEST_P(LeverRule, AStandingTruckRestsLevelAtTheTargetPositionOnTheLeverRulesShares) {
  const LeverCase& k = GetParam();
  TestWorld::CreateGround();
  TestTruckSettings s;
  s.centerOfMass = k.centerOfMass;
  TestTruck t = TestWorld::CreateTruck({0, 0, 0}, 0, s);
  Seconds(2);
  EXPECT_NEAR(t.position().y, TestWorld::TruckRideHeight(), 0.005f);
  EXPECT_LT(Quat::Angle(t.root->transform()->rotation(), Quat::identity), 0.1f) << "level";
  for (int i = 0; i < 4; ++i) {
    WheelCollider* w = t.wheels[i];
    WheelHit h;
    ASSERT_TRUE(w->GetGroundHit(h));
    EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(w->sprungMass(), k.shares[i], 1) << "wheel " << i;
    EXPECT_NEAR(h.force, k.shares[i] * 9.81f, 20) << "wheel " << i;
    EXPECT_NEAR(h.normal.y, 1, 1e-4f);
    EXPECT_EQ(h.forwardSlip, 0);
    EXPECT_EQ(h.sidewaysSlip, 0);
    EXPECT_NEAR(w->rpm(), 0, 0.01f);
  }
}

// 1,500 kg on a 3 m base and a 1.8 m track: the shares balance the moments about the centre
// of mass, so a quarter of the base forward puts three quarters of the weight on the front.
INSTANTIATE_TEST_SUITE_P(
    CentresOfMass, LeverRule,
    ::testing::Values(LeverCase{"Centred", {0, -0.3f, 0}, {375, 375, 375, 375}},
                      LeverCase{"NoseHeavy", {0, -0.3f, 0.75f}, {562.5f, 562.5f, 187.5f, 187.5f}},
                      LeverCase{"RightHeavy", {0.45f, -0.3f, 0}, {187.5f, 562.5f, 187.5f, 562.5f}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WheelTest, EveryWheelOfALongBodyCarriesItsShareHoweverManyThereAre) {
  TestWorld::CreateGround();
  // A 20-wheeler: ten axles, 1.5 m apart, under one 6,000 kg box.
  GameObject* root = GameObject::Create("Trailer");
  root->transform()->SetPosition({0, TestWorld::TruckRideHeight(), 0});
  Rigidbody* body = root->AddComponent<Rigidbody>();
  body->SetMass(6000);
  body->SetCenterOfMass({0, -0.3f, 0});
  GameObject::Create("Box", root->transform())->AddComponent<BoxCollider>(Vector3(2, 1, 15));
  std::vector<WheelCollider*> wheels;
  for (int axle = 0; axle < 10; ++axle) {
    for (float x : {-0.9f, 0.9f}) {
      GameObject* w = GameObject::Create("Wheel", root->transform());
      w->transform()->SetLocalPosition({x, -0.1f, -6.75f + 1.5f * static_cast<float>(axle)});
      WheelCollider* wc = w->AddComponent<WheelCollider>();
      wc->suspensionSpring.spring = 25000;
      wc->suspensionSpring.damper = 2000;
      wheels.push_back(wc);
    }
  }
  Seconds(2);
  EXPECT_NEAR(root->transform()->position().y, TestWorld::TruckRideHeight(), 0.005f);
  float carried = 0;
  for (size_t i = 0; i < wheels.size(); ++i) {
    EXPECT_TRUE(wheels[i]->isGrounded()) << "wheel " << i;
    EXPECT_NEAR(wheels[i]->sprungMass(), 300, 1) << "wheel " << i;
    carried += wheels[i]->sprungMass();
  }
  EXPECT_NEAR(carried, 6000, 1);
}

struct SlopeFaceCase {
  const char* name;
  float degrees;  // tilt of the face under the front-left wheel
  bool mesh;      // a triangle mesh face, else a thin box
  bool standsOnFace;
};

class GroundSlope : public WheelTest, public ::testing::WithParamInterface<SlopeFaceCase> {};

TEST_P(GroundSlope, AWheelStandsOnGroundUpToItsMaximumSlopeAndLooksThroughSteeperFaces) {
  const SlopeFaceCase& k = GetParam();
  GameObject* ground = TestWorld::CreateGround();
  TestTruck t = TestWorld::CreateTruck({0, 0, 0});
  // A small face across the front-left wheel's ray, below the body's box.
  GameObject* face = GameObject::Create("Face");
  Vector3 wheelAt = t.wheelObjects[kFL]->transform()->position();
  face->transform()->SetPositionAndRotation({wheelAt.x, 0.1f, wheelAt.z}, Quat::Euler(0, 0, k.degrees));
  if (k.mesh) {
    face->AddComponent<MeshCollider>(TestWorld::GridMesh(0.2f, 0.6f, 1, 1));
  } else {
    face->AddComponent<BoxCollider>(Vector3(0.2f, 0.01f, 0.6f));
  }
  Ticks(1);  // the first step's ray: a steep face would soon push the wheel off it
  WheelHit h;
  ASSERT_TRUE(t.wheels[kFL]->GetGroundHit(h));
  const Collider* expected = k.standsOnFace ? face->GetComponent<Collider>() : ground->GetComponent<Collider>();
  EXPECT_EQ(h.collider, expected);
  if (!k.standsOnFace) {
    EXPECT_NEAR(h.normal.y, 1, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faces, GroundSlope,
    ::testing::Values(SlopeFaceCase{"GentleMeshFace", 30, true, true}, SlopeFaceCase{"SteepMeshFace", 75, true, false},
                      SlopeFaceCase{"GentleBoxFace", 30, false, true}, SlopeFaceCase{"SteepBoxFace", 75, false, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The solver keeps what a wheel's settings and a body's mass and mounts gave last step;
// every change to them must still show at the very next step, in either direction.
TEST_F(WheelTest, ChangesToAWheelOrItsBodyShowAtTheNextStep) {
  TestWorld::CreateGround();
  TestTruck first = TestWorld::CreateTruck({-6, 0, 0});
  TestTruck truck = TestWorld::CreateTruck({6, 0, 0});
  // A 30-degree face under the front-left wheel: it stands on it while it may climb 60.
  GameObject* face = GameObject::Create("Face");
  const Vector3 wheelAt = truck.wheelObjects[kFL]->transform()->position();
  face->transform()->SetPositionAndRotation({wheelAt.x, 0.1f, wheelAt.z}, Quat::Euler(0, 0, 30));
  face->AddComponent<MeshCollider>(TestWorld::GridMesh(0.2f, 0.6f, 1, 1));
  Ticks(5);
  const Collider* faceCollider = face->GetComponent<Collider>();

  struct Change {
    const char* name;
    void (*apply)(TestTruck& truck, TestTruck& first);
    float frontLeftSlope;      // the wheel's maximum slope afterwards
    float frontRightSteer;     // degrees
    float mass, frontShare;    // kg, and the share of it on each front wheel
  } changes[] = {
      {"the front-left may climb only 20 degrees", [](TestTruck& t, TestTruck&) { t.wheels[kFL]->maxSlope = 20; },
       20, 0, 1500, 0.25f},
      {"and 60 again", [](TestTruck& t, TestTruck&) { t.wheels[kFL]->maxSlope = 60; }, 60, 0, 1500, 0.25f},
      {"the front-right steers right", [](TestTruck& t, TestTruck&) { t.wheels[kFR]->steerAngle = 20; }, 60, 20, 1500,
       0.25f},
      {"and straight again", [](TestTruck& t, TestTruck&) { t.wheels[kFR]->steerAngle = 0; }, 60, 0, 1500, 0.25f},
      {"the mass doubled", [](TestTruck& t, TestTruck&) { t.body->SetMass(3000); }, 60, 0, 3000, 0.25f},
      {"the truck solved before it is gone", [](TestTruck&, TestTruck& f) { Destroy(f.root); }, 60, 0, 3000, 0.25f},
      {"the centre of mass a quarter of the base forward",
       [](TestTruck& t, TestTruck&) { t.body->SetCenterOfMass({0, -0.3f, 0.75f}); }, 60, 0, 3000, 0.375f},
  };
  for (const Change& c : changes) {
    c.apply(truck, first);
    Ticks(1);
    WheelHit h;
    ASSERT_TRUE(truck.wheels[kFL]->GetGroundHit(h)) << c.name;
    EXPECT_EQ(h.collider == faceCollider, c.frontLeftSlope > 30) << c.name;
    ASSERT_TRUE(truck.wheels[kFR]->GetGroundHit(h)) << c.name;
    const Transform* body = truck.root->transform();
    const float steer = std::atan2(glm::dot(h.forwardDir, body->right()), glm::dot(h.forwardDir, body->forward()));
    EXPECT_NEAR(steer * Maths::Rad2Deg, c.frontRightSteer, 0.5f) << c.name;
    for (int i = 0; i < 4; ++i) {
      const float share = i == kFL || i == kFR ? c.frontShare : 0.5f - c.frontShare;
      EXPECT_NEAR(truck.wheels[i]->sprungMass(), c.mass * share, 1) << c.name << ", wheel " << i;
    }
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
