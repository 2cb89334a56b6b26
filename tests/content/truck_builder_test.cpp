// The truck builder: every part the vehicle controller, the cameras and the showroom rely on
// is there and wired, and a copy made for spawning drives its own wheels.
#include <gtest/gtest.h>

#include "content/truck/truck_builder.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "physics_fixture.h"
#include "race/car_controller.h"
#include "vehicle/child_camera_position.h"
#include "race/wheels.h"
#include "test_world.h"

namespace dm::content {
namespace {

using TruckBuilderTest = test::PhysicsTest;

// Builds one truck from a table row and compares the finished parts with that same row, so tuning
// the table does not break the test. Pointers are asserted before they are used, which turns a
// missing part into a failure instead of a crash.
TEST_F(TruckBuilderTest, HasEveryPartTheControllerCamerasAndShowroomUse) {
  // at() throws if the table has fewer than four rows.
  TruckSettings truck = LoadTruckTable().at(3);
  TruckBuildOptions opt;
  // This option is what the "Player" tag and the cleared IsAi flag below depend on.
  opt.player = true;
  TruckParts t = BuildTruck(truck, Vector3(0), Quat::identity, opt);
  Car_Controller* car = t.controller;
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(t.root->name(), truck.resourceName);
  EXPECT_EQ(t.root->tag(), "Player");
  EXPECT_FALSE(car->IsAi);
  EXPECT_FLOAT_EQ(t.body->mass(), truck.mass);
  EXPECT_FLOAT_EQ(car->engineTorque, truck.engineTorque);
  EXPECT_FLOAT_EQ(car->brakeTorque, truck.brakeTorque);
  EXPECT_FLOAT_EQ(car->topSpeed, truck.topSpeed);
  EXPECT_EQ(car->numberOfGears, truck.numberOfGears);
  EXPECT_FLOAT_EQ(car->maxSteerAngle, truck.maxSteerAngle);

  // The list holds the addresses of the controller's own fields, hence the double dereference in
  // the loop.
  for (auto* wc : {&car->FL_WheelCollider, &car->FR_WheelCollider, &car->RL_WheelCollider, &car->RR_WheelCollider}) {
    ASSERT_TRUE(*wc);
    EXPECT_NE((*wc)->GetComponent<Wheels>(), nullptr);
    EXPECT_NE((*wc)->GetComponent<AudioSource>(), nullptr) << "skid sound";
    EXPECT_FLOAT_EQ((*wc)->radius, truck.wheelRadius);
  }
  // Local x grows to the right and z grows forwards, so the front left wheel has a negative x and
  // a positive z.
  EXPECT_LT(car->FL_WheelCollider->transform()->localPosition().x, 0) << "front left is on the left";
  EXPECT_GT(car->FL_WheelCollider->transform()->localPosition().z, 0) << "and at the front";
  for (auto* w : {&car->FL_Wheel, &car->FR_Wheel, &car->RL_Wheel, &car->RR_Wheel}) ASSERT_TRUE(*w);

  ASSERT_TRUE(car->brakelightGroup);
  EXPECT_EQ(car->brakelightGroup->transform()->childCount(), 2);
  ASSERT_TRUE(car->nitroGroup);
  // Checks each child there is; a group with no children would pass.
  for (Transform* f : car->nitroGroup->transform()->children()) EXPECT_NE(f->gameObject()->GetComponent<ParticleSystem>(), nullptr);
  EXPECT_TRUE(car->steeringWheel);
  ASSERT_TRUE(car->engineAudioSource);
  EXPECT_NE(car->engineSound, nullptr);
  EXPECT_NE(car->nitroSound, nullptr);
  EXPECT_EQ(car->crashSounds.size(), 3u);

  std::vector<std::string> mounts;
  for (ChildCameraPosition* m : t.root->GetComponentsInChildren<ChildCameraPosition>()) mounts.push_back(m->name());
  // The vectors are compared in order, so adding, renaming or reordering a camera mount means
  // changing this list too.
  EXPECT_EQ(mounts, (std::vector<std::string>{"Bonnet", "Roof", "Cab", "HighRear"}));

  ASSERT_NE(t.bodyMaterial, nullptr);
  EXPECT_NE(t.bodyMaterial->mainTexture, nullptr) << "the livery the customisation page swaps";
  EXPECT_NE(t.rimMaterial, nullptr);
  EXPECT_NE(t.personMaterial, nullptr);
}

// Copying must redirect the controller's references to the matching objects inside the copy.
// References left on the original would fail the IsChildOf checks, and the throttle would act on
// the wrong truck's wheels.
TEST_F(TruckBuilderTest, ACopyForSpawningDrivesOnItsOwnWheels) {
  TestWorld::CreateGround(600);
  TruckBuildOptions opt;
  opt.sounds = false;
  // The original stands 100 m behind and 8 m to the side, far enough that the copy cannot push it.
  TruckParts original = BuildTruck(LoadTruckTable().at(0), Vector3(0, 0.5f, -100), Quat::identity, opt);
  GameObject* copy = Instantiate(original.root, Vector3(8, 0.5f, 0), Quat::identity);
  auto* car = copy->GetComponent<Car_Controller>();
  ASSERT_NE(car, nullptr);
  Transform* root = copy->transform();
  for (auto* wc : {&car->FL_WheelCollider, &car->RR_WheelCollider}) {
    ASSERT_TRUE(*wc);
    EXPECT_TRUE((*wc)->transform()->IsChildOf(root));
  }
  EXPECT_TRUE(car->RL_Wheel->transform()->IsChildOf(root));
  EXPECT_TRUE(car->brakelightGroup->transform()->IsChildOf(root));
  EXPECT_TRUE(car->steeringWheel->transform()->IsChildOf(root));

  // Lets the copy drop onto the ground and settle before the throttle opens.
  Ticks(50);
  car->motorInput = 1;
  Ticks(150);
  // The copy starts at z = 0 facing along z, so passing 10 means its wheels pushed it forwards.
  EXPECT_GT(copy->transform()->position().z, 10) << "the copy drives on its own wheels";
  EXPECT_NEAR(original.root->transform()->position().z, -100, 0.5f) << "the original stays where it was";
}

}  // namespace
}  // namespace dm::content
