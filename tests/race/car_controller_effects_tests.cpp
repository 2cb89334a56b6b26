// Collision sound, penalty surface, skid effects of the wheels and the drift flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/skid_marks.h"
#include "race/drift_point_controller.h"
#include "race/surface_manager.h"
#include "race/wheels.h"
#include "race_test.h"
#include "vehicle/sound_manager.h"

namespace dm::test {
namespace {

using CarControllerEffects = RaceTest;

// Builds a collision by hand so that OnCollisionEnter can be called without a physics contact.
// Contact i lies at (i, 1, 2), a different point for each, so a test can match a sound to the
// contact that caused it.
Collision Hit(float relativeSpeed, int contacts) {
  Collision c;
  c.relativeVelocity = Vector3(0, 0, -relativeSpeed);
  for (int i = 0; i < contacts; ++i) c.contacts.push_back(ContactPoint{Vector3(static_cast<float>(i), 1, 2)});
  return c;
}

// Two speeds matter separately here: the relative speed of the hit decides whether there is any
// sound, and the controller's currentSpeed decides how loud it is.
TEST_F(CarControllerEffects, CrashVolumeFollowsTheVehicleSpeedOneClipPerContact) {
  TestWorld::CreateGround();
  GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0), 0, [](Car_Controller& c) {
    c.crashSounds = {RaceTest::ToneClip("crash1"), RaceTest::ToneClip("crash2")};
  });
  Ticks(1);
  struct Case {
    float relativeSpeed;
    float vehicleSpeed;
    int contacts;
    int clips;
    float volume;
  };
  // The expected volume is (vehicle speed - 5) / 95, held between 0 and 1. So 52.5 gives 47.5 / 95
  // = 0.5, 180 gives 1.84 and is held at 1, and 3 falls below zero and is held at 0. That last
  // case still expects three sources, because silence by volume does not suppress the clips. A
  // relative speed of exactly 5 already counts as a crash, while 4.9 does not.
  for (const Case& k : {Case{4.9f, 60, 1, 0, 0}, Case{5, 52.5f, 1, 1, 0.5f}, Case{10, 100, 2, 2, 1},
                        Case{30, 180, 1, 1, 1}, Case{6, 3, 3, 3, 0}}) {
    // Shots left over from the previous case would be counted again below, so they are destroyed
    // and a tick is run before the next hit.
    for (GameObject* shot : OneShotObjects()) Destroy(shot);
    Ticks(1);
    // Set after the tick, because running the truck refreshes currentSpeed from its real motion,
    // which is standing still here.
    t.controller->currentSpeed = k.vehicleSpeed;
    t.controller->OnCollisionEnter(Hit(k.relativeSpeed, k.contacts));
    const auto shots = OneShotObjects();
    ASSERT_EQ(static_cast<int>(shots.size()), k.clips) << "relative speed " << k.relativeSpeed;
    // Shot i is compared with contact i, so this relies on OneShotObjects returning the sources in
    // the order of the contacts.
    for (size_t i = 0; i < shots.size(); ++i) {
      const AudioSource* source = shots[i]->GetComponent<AudioSource>();
      EXPECT_NEAR(source->volume, k.volume, 1e-5f);
      EXPECT_FLOAT_EQ(source->minDistance, 1);
      EXPECT_FLOAT_EQ(source->spatialBlend, 1);
      EXPECT_TRUE(source->clip == t.controller->crashSounds[0] || source->clip == t.controller->crashSounds[1]);
      EXPECT_EQ(shots[i]->transform()->position(), Vector3(static_cast<float>(i), 1, 2));
    }
  }
}

// The two reasons for silence are tried one at a time: first clips without a SoundManager, then a
// SoundManager without clips. Speed 80 and a hit at 20 are well above the thresholds, so neither
// of them can explain the missing sound.
TEST_F(CarControllerEffects, NoSoundManagerOrNoClipsMeansASilentCrash) {
  TestWorld::CreateGround();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0), 0,
                           [](Car_Controller& c) { c.crashSounds = {RaceTest::ToneClip("crash")}; });
  Ticks(1);
  t.controller->currentSpeed = 80;
  t.controller->OnCollisionEnter(Hit(20, 2));
  EXPECT_TRUE(OneShotObjects().empty());

  GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  t.controller->crashSounds.clear();
  t.controller->OnCollisionEnter(Hit(20, 2));
  EXPECT_TRUE(OneShotObjects().empty());
}

// Unlike the tests with a made-up collision, this one goes through the physics: the truck has to
// reach the wall and the contact has to arrive at the controller by itself.
TEST_F(CarControllerEffects, DrivingIntoAWallPlaysACrashAtTheContact) {
  TestWorld::CreateGround(400, 8);
  // The wall is 1 m thick and centred on z = 30, so the face the truck meets is at z = 29.5, the
  // contact position expected at the end.
  TestWorld::CreateWall(Vector3(0, 1.5f, 30), Vector3(20, 3, 1));
  GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0), 0, [](Car_Controller& c) {
    c.crashSounds = {RaceTest::ToneClip("crash", 2)};
  });
  Ticks(1);
  Launch(t, 15);
  float speedAtImpact = 0;
  // The speed is stored before each tick, since the tick with the impact may already slow the
  // truck. When the loop ends, speedAtImpact holds the value from just before the sound appeared.
  // 150 ticks are 3 s, enough for 30 m at about 15 m/s.
  for (int i = 0; i < 150 && OneShotObjects().empty(); ++i) {
    speedAtImpact = t.controller->currentSpeed;
    Ticks(1);
  }
  const auto shots = OneShotObjects();
  ASSERT_FALSE(shots.empty());
  const float volume = shots[0]->GetComponent<AudioSource>()->volume;
  // The same volume formula as for the made-up hits. A displayed speed of 34, for example, gives
  // 29 / 95, about 0.31. The tolerance of 0.05 allows for a change of nearly 5 units of speed
  // within the impact tick.
  EXPECT_NEAR(volume, (speedAtImpact - 5) / 95, 0.05f);
  EXPECT_NEAR(shots[0]->transform()->position().z, 29.5f, 0.6f);
}

// A scene with the surface table (smoke templates) and the skid-mark renderer.
struct SkidScene {
  // Both pointers stay null unless CreateSkidScene ran, so a test without the surface table must
  // not dereference them.
  SurfaceManager* table = nullptr;
  SkidMarks* marks = nullptr;
};

// The tests here call this before they spawn the truck, so the table and the skid marks exist by
// the time the wheels first run.
SkidScene CreateSkidScene() {
  SkidScene scene;
  GameObject* smokeA = GameObject::Create("SmokeA");
  smokeA->AddComponent<ParticleSystem>();
  smokeA->SetActive(false);
  GameObject* smokeB = GameObject::Create("SmokeB");
  smokeB->AddComponent<ParticleSystem>();
  smokeB->SetActive(false);
  scene.table = GameObject::Create("SurfaceManager")->AddComponent<SurfaceManager>();
  ParticleSystem* a = smokeA->GetComponent<ParticleSystem>();
  ParticleSystem* b = smokeB->GetComponent<ParticleSystem>();
  // The second terrain entry has no smoke at all. Of the four entries in the two lists, the wheels
  // are therefore expected to make two copies: one of A and one of B.
  scene.table->terrainSurfaces = {{a}, {nullptr}};
  scene.table->physicMaterialSurfaces = {{a}, {b}};  // A twice: copied once per wheel
  scene.marks = GameObject::Create("Skidmarks")->AddComponent<SkidMarks>();
  return scene;
}

TEST_F(CarControllerEffects, EachWheelCopiesEverySmokeTemplateOnce) {
  TestWorld::CreateGround();
  CreateSkidScene();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0));
  Ticks(1);
  for (int i = 0; i < 4; ++i) {
    const Wheels& w = *t.wheels[i];
    EXPECT_EQ(w.wheelParticleChildren, (std::vector<std::string>{"SmokeA(Clone)", "SmokeB(Clone)"}));
    Transform* wheel = t.truck.wheelObjects[i]->transform();
    ASSERT_EQ(wheel->childCount(), 2);
    for (Transform* copy : wheel->children()) {
      // The copies start with emission off, so a wheel that merely exists gives no smoke. They sit
      // at the wheel's own position, where the smoke should appear.
      EXPECT_FALSE(copy->gameObject()->GetComponent<ParticleSystem>()->emissionEnabled);
      EXPECT_LT(Vec3::Distance(copy->position(), wheel->position()), 1e-4f);
    }
    // Before any sliding, the selected emitter is already the first copy rather than null.
    EXPECT_EQ(w.particleToEmit.Get(), wheel->GetChild(0)->gameObject()->GetComponent<ParticleSystem>());
  }
}

struct SkidCase {
  const char* name;
  bool surfaceTable;
  bool groundMaterial;  // the ground is a marked (penalty) surface
};

class WheelSkids : public RaceTest, public ::testing::WithParamInterface<SkidCase> {};

// Locks the rear wheels with the handbrake and uses the front left as the control, which keeps
// rolling under the same conditions.
TEST_P(WheelSkids, ALockedRearSmokesSoundsAndMarksOnlyWhereTheSurfaceSaysSo) {
  const SkidCase& k = GetParam();
  GameObject* ground = TestWorld::CreateGround(2000, 8);
  // Any physics material on the ground makes it the marked surface; without one it counts as plain
  // ground.
  if (k.groundMaterial) ground->GetComponent<MeshCollider>()->SetSharedMaterial(std::make_shared<PhysicsMaterial>());
  SkidScene scene;
  if (k.surfaceTable) scene = CreateSkidScene();
  std::array<AudioSource*, 4> skidSounds{};
  RaceTruck t = SpawnTruck(Vector3(0, 0, -500));
  // The sources are added before the first tick, so the wheels do not run a step without them.
  // With playOnAwake off, a playing source later on can only have been started by the code under
  // test.
  for (int i = 0; i < 4; ++i) {
    skidSounds[i] = t.truck.wheelObjects[i]->AddComponent<AudioSource>();
    skidSounds[i]->playOnAwake = false;
    skidSounds[i]->clip = ToneClip("skid");
  }
  Ticks(1);
  Launch(t, 15);
  Seconds(1.1f);  // the smoke of the launch dies away
  for (Wheels* w : t.wheels) EXPECT_FALSE(w->shouldEmit);
  // Without the table there is no emitter to ask, so the condition avoids a null dereference and
  // compares 0 with 0 instead.
  ASSERT_EQ(k.surfaceTable ? t.wheels[0]->particleToEmit->particleCount() : 0, 0);

  t.controller->handbrakeInput = 1;
  Ticks(15);
  const Wheels& rear = *t.wheels[2];
  // This holds in all three cases: shouldEmit reports the slide itself and does not depend on the
  // surface table. Smoke, sound and marks do.
  EXPECT_TRUE(rear.shouldEmit) << "a locked wheel slides visibly";
  EXPECT_FALSE(t.wheels[0]->shouldEmit);
  if (k.surfaceTable) {
    EXPECT_TRUE(skidSounds[2]->isPlaying());
    EXPECT_FLOAT_EQ(skidSounds[2]->spatialBlend, 1);
    EXPECT_TRUE(skidSounds[2]->loop);
    EXPECT_GT(skidSounds[2]->volume, 1.4f) << "|slips| + 0.5 with a locked wheel";
    EXPECT_GT(rear.particleToEmit->particleCount(), 0);
    EXPECT_EQ(t.wheels[0]->particleToEmit->particleCount(), 0);
    // The comparison checks both directions: marks must appear on the marked ground and must be
    // absent on the plain one. The smoke and sound above are expected on both.
    EXPECT_EQ(scene.marks->sectionCount() > 0, k.groundMaterial);
    EXPECT_EQ(rear.lastSkid >= 0, k.groundMaterial);
    // A lastSkid of -1 means that the wheel has no skid mark in progress.
    EXPECT_EQ(t.wheels[0]->lastSkid, -1);
  } else {
    EXPECT_FALSE(skidSounds[2]->isPlaying());
    EXPECT_EQ(t.truck.wheelObjects[2]->transform()->childCount(), 0);
  }

  // Rolling again: the marks stop and the skid sound fades by a unit per second.
  const float slidingVolume = skidSounds[2]->volume;
  t.controller->handbrakeInput = 0;
  t.controller->motorInput = 0.3f;
  Seconds(1);
  // rear is a reference to the live wheel, so these checks see its present state, not the one
  // during the slide.
  EXPECT_FALSE(rear.shouldEmit);
  EXPECT_EQ(rear.lastSkid, -1);
  if (k.surfaceTable) {
    // The fade begins once the wheel stops sliding, some time into this second, so a drop of half
    // a unit is required rather than a full one.
    EXPECT_LE(skidSounds[2]->volume, slidingVolume - 0.5f);
  }
}

// The case without a table uses the marked ground, so the missing effects there come from the
// absent table and not from a plain surface.
INSTANTIATE_TEST_SUITE_P(Surfaces, WheelSkids,
                         ::testing::Values(SkidCase{"PlainGround", true, false}, SkidCase{"MarkedGround", true, true},
                                           SkidCase{"NoSurfaceTable", false, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CarControllerEffects, APenaltySurfaceLastsAsLongAsTheContactAndOnlyTheRearRightWheelCounts) {
  GameObject* ground = TestWorld::CreateGround();
  ground->GetComponent<MeshCollider>()->SetSharedMaterial(std::make_shared<PhysicsMaterial>());
  CreateSkidScene();
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0));
  Ticks(3);
  EXPECT_TRUE(t.controller->onPenaltySurface);
  for (Wheels* w : t.wheels) {
    EXPECT_TRUE(w->wheelOnPenaltySurface);
    EXPECT_TRUE(w->useSkidmarks);
  }

  // Off the marked surface: neither the penalty nor the skid marks stay behind.
  ground->GetComponent<MeshCollider>()->SetSharedMaterial(nullptr);
  // The wheels have to look at the ground again to notice the change, so a few ticks pass before
  // the flags are read.
  Ticks(3);
  EXPECT_FALSE(t.controller->onPenaltySurface);
  for (Wheels* w : t.wheels) {
    EXPECT_FALSE(w->wheelOnPenaltySurface);
    EXPECT_FALSE(w->useSkidmarks);
  }

  // The flags are set by hand and CheckForPenalty is called directly. A tick in between would
  // overwrite them from the ground contact. Wheel 3 is the rear right.
  for (Wheels* w : t.wheels) w->wheelOnPenaltySurface = true;
  t.wheels[3]->wheelOnPenaltySurface = false;
  EXPECT_FALSE(t.controller->CheckForPenalty()) << "the other three wheels do not count";
}

// The ground carries the same material that causes a penalty when the table exists, so the table
// is the one thing missing.
TEST_F(CarControllerEffects, WithoutASurfaceTableThereIsNoPenaltySurface) {
  GameObject* ground = TestWorld::CreateGround();
  ground->GetComponent<MeshCollider>()->SetSharedMaterial(std::make_shared<PhysicsMaterial>());
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0));
  Ticks(5);
  EXPECT_FALSE(t.controller->onPenaltySurface);
  for (Wheels* w : t.wheels) EXPECT_FALSE(w->wheelOnPenaltySurface);
}

TEST_F(CarControllerEffects, TheDriftFlagFollowsTheRearLeftSlide) {
  TestWorld::CreateGround(2000, 8);
  RaceTruck t = SpawnTruck(Vector3(0, 0, -500));
  // Added before the first tick, after which the controller is expected to hold it in mydrifter.
  DriftPointController* drifter = t.root()->AddComponent<DriftPointController>();
  Ticks(1);
  ASSERT_EQ(t.controller->mydrifter.Get(), drifter);

  // Straight and steady: no drift.
  t.controller->motorInput = 0.5f;
  Launch(t, 15);
  bool drifted = false;
  // The flag can change from tick to tick, so it is collected over the whole second instead of
  // being read once at the end.
  for (int i = 0; i < 50; ++i) {
    Ticks(1);
    drifted = drifted || drifter->drifting;
  }
  EXPECT_FALSE(drifted);

  // A handbrake turn swings the tail out past the slip limit.
  t.controller->motorInput = 0;
  t.controller->handbrakeInput = 1;
  t.controller->steerInput = 0.67f;  // 20 degrees at this speed
  float largest = 0;
  // Stops at the first tick that sets the flag, so the slip read below belongs to the moment of
  // the decision. The largest slip is kept for the failure message.
  for (int i = 0; i < 60 && !drifter->drifting; ++i) {
    Ticks(1);
    WheelHit hit;
    t.truck.wheels[2]->GetGroundHit(hit);
    largest = std::max(largest, std::abs(hit.sidewaysSlip));
    if (drifter->drifting) {
      EXPECT_GT(std::abs(hit.sidewaysSlip), 0.35f);
    }
  }
  EXPECT_TRUE(drifter->drifting) << "largest rear-left sideways slip " << largest;
}

// The frame's spin check reads every wheel but only the rear-left slide decides the flag, so
// a front or rear-right slide, read later in the same frame, neither sets nor clears it.
TEST_F(CarControllerEffects, OnlyTheRearLeftSlidePastTheLimitSetsTheDriftFlag) {
  TestWorld::CreateGround(200, 8);
  RaceTruck t = SpawnTruck(Vector3(0, 0, 0));
  DriftPointController* drifter = t.root()->AddComponent<DriftPointController>();
  Ticks(5);
  ASSERT_EQ(t.controller->mydrifter.Get(), drifter);
  // The slips written below matter only for wheels that touch the ground, so the truck must have
  // settled first.
  for (WheelCollider* w : t.truck.wheels) ASSERT_TRUE(w->isGrounded());

  struct Case {
    const char* what;
    std::array<float, 4> sideways;  // FL, FR, RL, RR (rad)
    // Two cases start with the flag set and expect it cleared, which shows that the frame writes
    // false as well as true.
    bool before;                    // the flag as the frame finds it
    bool drifting;
  };
  const Case cases[] = {
      {"rear-left just past the limit", {0, 0, 0.36f, 0}, false, true},
      {"rear-left sliding the other way", {0, 0, -0.5f, 0}, false, true},
      {"rear-left at the limit is not past it", {0, 0, 0.35f, 0}, false, false},
      {"rear-right sliding alone", {0, 0, 0.1f, 0.6f}, false, false},
      {"fronts sliding alone", {0.5f, 0.5f, 0, 0}, true, false},
      {"rear-left past the limit, rear-right straight", {0, 0, 0.4f, 0}, false, true},
      {"every wheel between the spin and the drift slips", {0.25f, 0.25f, 0.25f, 0.25f}, true, false},
  };
  for (const Case& k : cases) {
    // Slips are written straight into the wheel states, and no physics step runs before they are
    // read, as it would compute them afresh.
    for (size_t i = 0; i < 4; ++i) t.truck.wheels[i]->state()->sidewaysSlip = k.sideways[i];
    drifter->drifting = k.before;
    // Called alone first to show that it leaves the flag as it was; the Update after it is what
    // decides.
    t.controller->WheelSpin();
    EXPECT_EQ(drifter->drifting, k.before) << k.what << ": the spin check wrote the flag";
    t.controller->Update();
    EXPECT_EQ(drifter->drifting, k.drifting) << k.what;
  }
}

}  // namespace
}  // namespace dm::test
