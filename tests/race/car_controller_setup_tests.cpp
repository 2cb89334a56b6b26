// The vehicle controller's creation: gear table, wheel set-up, sounds, the drift-race
// propulsion change, and who may drive in a race scene.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "race/race_manager.h"
#include "race/wheels.h"
#include "race_test.h"

namespace dm::test {
namespace {

using CarControllerSetup = RaceTest;

// The truck is given its nitro and brake light parts before the first tick, and everything below
// is read after that single tick. The expected values are therefore the controller's state before
// any driving.
TEST_F(CarControllerSetup, NewControllerBuildsTheGearTableWheelsAndSounds) {
  TestWorld::CreateGround();
  AudioSource* nitroSource = nullptr;
  GameObject* nitroGroup = nullptr;
  GameObject* brakeLights = nullptr;
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0), 0, [&](Car_Controller& c) {
    nitroSource = c.gameObject()->AddComponent<AudioSource>();
    c.nitroAudioSource = nitroSource;
    c.nitroSound = ToneClip("nitro");
    nitroGroup = GameObject::Create("Nitro", c.transform());
    // The group starts switched off, so finding it active later proves that the controller turned
    // it on.
    nitroGroup->SetActive(false);
    GameObject::Create("Flame", nitroGroup->transform())->AddComponent<ParticleSystem>();
    c.nitroGroup = nitroGroup;
    brakeLights = GameObject::Create("BrakeLights", c.transform());
    c.brakelightGroup = brakeLights;
  });
  // The spring's target is noted before the controller runs: set-up writes spring and damper but
  // must leave this part of the suspension as the truck had it.
  const float targetPosition = t.truck.wheels[0]->suspensionSpring.targetPosition;
  Ticks(1);
  Car_Controller& c = *t.controller;

  // Six gears divide the top speed of 150 into steps of 25. The last entry does not follow the
  // steps but lies 60 above the top speed.
  EXPECT_EQ(c.gearSpeeds, (std::vector<float>{0, 25, 50, 75, 100, 210}));
  EXPECT_EQ(c.currentGear, 1);
  EXPECT_FLOAT_EQ(c.speedLimit, 150);
  EXPECT_FLOAT_EQ(c.topspeedCache, 150);
  // The nitro limit is 12 above the ordinary one, and the tank starts empty.
  EXPECT_FLOAT_EQ(c.nitroTopSpeed, 162);
  EXPECT_FLOAT_EQ(c.nitroCapacity, 0);
  EXPECT_TRUE(Car_Controller::mee == &c);

  ASSERT_EQ(c.wheelsComponent.size(), 4u);
  // The controller's wheel list must keep the truck's order, since wheels are addressed by index.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c.wheelsComponent[i].Get(), t.wheels[i]) << "wheel " << i;
    const WheelCollider& w = *t.truck.wheels[i];
    EXPECT_FLOAT_EQ(w.mass, 50);
    EXPECT_FLOAT_EQ(w.suspensionSpring.spring, 25000);
    EXPECT_FLOAT_EQ(w.suspensionSpring.damper, 2000);
    EXPECT_FLOAT_EQ(w.suspensionSpring.targetPosition, targetPosition);
    EXPECT_FLOAT_EQ(w.wheelDampingRate, 1);
  }
  EXPECT_FLOAT_EQ(t.body()->drag(), 0.01f);
  EXPECT_FLOAT_EQ(t.body()->angularDrag(), 0);

  EXPECT_TRUE(t.engineSource->isPlaying());
  EXPECT_TRUE(t.engineSource->loop);
  EXPECT_FLOAT_EQ(t.engineSource->spatialBlend, 1) << "heard from the truck";
  EXPECT_FLOAT_EQ(t.engineSource->minDistance, 3);
  // The nitro source is made ready to loop but stays silent until a burn, while the engine is
  // heard from the start.
  EXPECT_FALSE(nitroSource->isPlaying());
  EXPECT_TRUE(nitroSource->loop);

  EXPECT_FALSE(brakeLights->activeSelf());
  // The flames are held back by their emission switch and not by the group, which stays active.
  EXPECT_TRUE(nitroGroup->activeSelf());
  EXPECT_FALSE(nitroGroup->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>()->emissionEnabled);
}

// With a top speed of 100 and four gears the step is 100 / 4 = 25, giving 0, 25 and 50, and the
// last entry is 100 + 60 = 160.
TEST_F(CarControllerSetup, GearTableFollowsTopSpeedAndGearCount) {
  TestWorld::CreateGround();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0), 0, [](Car_Controller& c) {
    c.topSpeed = 100;
    c.numberOfGears = 4;
  });
  Ticks(1);
  EXPECT_EQ(t.controller->gearSpeeds, (std::vector<float>{0, 25, 50, 160}));
}

// The race type has no effect when raceScene is false, because no race manager is created then.
struct DriftCase {
  const char* name;
  bool raceScene;
  RaceType raceType;
  Car_Controller::Propulsion propulsion;
  Car_Controller::Propulsion expectedPropulsion;
  float expectedSteerHelper;
  float expectedTraction;
  bool logsChange;
};

class DriftRacePropulsion : public RaceTest, public ::testing::WithParamInterface<DriftCase> {};

// A drift race forces rear drive and sets steering help and traction to zero; every other case
// keeps its drive and the values 0.8 and 0.5. The change is logged only if the truck was not rear
// driven already.
TEST_P(DriftRacePropulsion, OnlyADriftRaceTakesAwayHelpAndFrontDrive) {
  const DriftCase& k = GetParam();
  TestWorld::CreateGround();
  // The race manager has to exist before the controller's first tick, in which the kind of race is
  // taken into account.
  if (k.raceScene) GameObject::Create("RaceManager")->AddComponent<RaceManager>()->_raceType = k.raceType;
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0), 0,
                           [&](Car_Controller& c) { c._propulsion = k.propulsion; });
  Ticks(1);
  // A controller in a race scene is held until the start, so without this line the throttle would
  // bring no torque to the wheels checked below.
  t.controller->controllable = true;  // a race start
  t.controller->motorInput = 1;
  Ticks(1);

  const Car_Controller& c = *t.controller;
  EXPECT_EQ(c._propulsion, k.expectedPropulsion);
  EXPECT_FLOAT_EQ(c.steerHelper, k.expectedSteerHelper);
  EXPECT_FLOAT_EQ(c.traction, k.expectedTraction);
  EXPECT_EQ(Log::Count("Setting propulsion to RWD for the drift race"), k.logsChange ? 1 : 0);
  // Traction works on the driven axle, every step.
  const int driven = k.expectedPropulsion == Car_Controller::Propulsion::FWD ? 0 : 2;
  // Wheels 0 and 1 form the front axle, 2 and 3 the rear. Traction is added to a stiffness of 1,
  // so the driven wheels read 1.5 with the normal 0.5 and 1 in a drift race.
  EXPECT_FLOAT_EQ(t.truck.wheels[driven]->sidewaysFriction.stiffness, 1 + k.expectedTraction);
  EXPECT_FLOAT_EQ(t.truck.wheels[driven + 1]->sidewaysFriction.stiffness, 1 + k.expectedTraction);
  EXPECT_FLOAT_EQ(t.truck.wheels[driven]->motorTorque, 800);
  EXPECT_FLOAT_EQ(t.truck.wheels[driven + 1]->motorTorque, 800);
  // The index 2 - driven picks the first wheel of the other axle: 2 for front drive, 0 for rear
  // drive.
  EXPECT_FLOAT_EQ(t.truck.wheels[2 - driven]->motorTorque, 0) << "the other axle rolls free";
}

using P = Car_Controller::Propulsion;
// The last case names a drift race without a race scene, which shows that the type alone changes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    RaceKinds, DriftRacePropulsion,
    ::testing::Values(DriftCase{"FrontDriveInDrift", true, RaceType::Drift, P::FWD, P::RWD, 0, 0, true},
                      DriftCase{"RearDriveInDrift", true, RaceType::Drift, P::RWD, P::RWD, 0, 0, false},
                      DriftCase{"FrontDriveInCircuit", true, RaceType::Circuit, P::FWD, P::FWD, 0.8f, 0.5f, false},
                      DriftCase{"FrontDriveInTimeTrial", true, RaceType::TimeTrial, P::FWD, P::FWD, 0.8f, 0.5f, false},
                      DriftCase{"FrontDriveOutsideARace", false, RaceType::Drift, P::FWD, P::FWD, 0.8f, 0.5f, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The order of creation is the point: the first truck has its first tick before a race manager
// exists, the second after.
TEST_F(CarControllerSetup, InARaceSceneOnlyTheRaceStartMakesTheVehicleDrivable) {
  TestWorld::CreateGround();
  RaceTruck free = SpawnTruck(Vector3(-10, 0, 0));
  Ticks(1);
  EXPECT_TRUE(free.controller->controllable) << "outside a race the configured value stands";

  GameObject::Create("RaceManager")->AddComponent<RaceManager>();
  RaceTruck raced = SpawnTruck(Vector3(10, 0, 0),
                               0, [](Car_Controller& c) { c.motorInput = 1; c.steerInput = 1; });
  // Throttle and steering are held for a full second, so a truck that stays put does so because
  // its input is withheld.
  Seconds(1);
  EXPECT_FALSE(raced.controller->controllable);
  for (WheelCollider* w : raced.truck.wheels) {
    EXPECT_FLOAT_EQ(w->motorTorque, 0);
    EXPECT_FLOAT_EQ(w->steerAngle, 0);
  }
  EXPECT_LT(raced.body()->velocity().z, 0.05f);
}

// Only the controller's reference is cleared; the collider itself remains on the truck. One
// missing part must stop the controller with a message, not leave it driving on the rest.
TEST_F(CarControllerSetup, AVehicleWithoutItsWheelsSaysSoAndStaysStill) {
  TestWorld::CreateGround();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0), 0,
                           [](Car_Controller& c) { c.RR_WheelCollider = nullptr; c.motorInput = 1; });
  Seconds(0.5f);
  EXPECT_TRUE(Log::Contains("is missing its rigid body, a wheel model, a wheel collider"));
  EXPECT_FLOAT_EQ(t.truck.wheels[2]->motorTorque, 0);
}

}  // namespace
}  // namespace dm::test

namespace dm::test {
namespace {

// The original has already filled its wheel lists when it is copied. Each reference in the copy
// has to point into the copy's own hierarchy, or the new controller would steer and drive the
// original truck.
TEST_F(CarControllerSetup, ACopiedVehicleDrivesItsOwnWheels) {
  TestWorld::CreateGround();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0));
  Ticks(1);
  // The height is taken from the original after its tick, and the copy stands ten metres to the
  // side so that the two do not overlap.
  GameObject* copy = Instantiate(t.root(), Vector3(10, t.root()->transform()->position().y, 0), Quat::identity);
  Ticks(1);
  auto* c = copy->GetComponentInChildren<Car_Controller>();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c, t.controller);
  Transform* root = copy->transform();
  ASSERT_EQ(c->wheelcolliderList.size(), 4u);
  for (const auto& w : c->wheelcolliderList) {
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->transform()->IsChildOf(root)) << "a wheel of the copy belongs to the copy";
  }
  for (const auto& w : c->wheelsComponent) {
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->transform()->IsChildOf(root));
  }
  ASSERT_TRUE(c->rigid);
  EXPECT_TRUE(c->rigid->transform()->IsChildOf(root));
  EXPECT_TRUE(c->FL_Wheel->transform()->IsChildOf(root));
}

}  // namespace
}  // namespace dm::test
