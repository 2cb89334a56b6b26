// Nitro (tank, burn, top speed, effects) and the slipstream behind another racer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/image_effects.h"
#include "engine/render/particle_system.h"
#include "race/race_display.h"
#include "race/ghost_vehicle.h"
#include "race/replay_manager.h"
#include "race/statistics.h"
#include "race_test.h"

namespace dm::test {
namespace {

using CarControllerNitro = RaceTest;

// Each row gets its own truck and a set tank, request and throttle. Two seconds later the test
// reads the tank, and it reads the top speed as evidence of whether nitro was burning.
TEST_F(CarControllerNitro, TankBurnsOnlyWithThrottleAndRefillsOnlyWhenNotRequested) {
  TestWorld::CreateGround(3000, 8);
  struct Case {
    const char* name;
    float tank;
    bool request;
    float throttle;
    float tankAfter2s;
    bool burning;
  };
  // The request without throttle separates two rules: if refilling depended on nitro not burning,
  // that tank would end at 0.52. It must stay at 0.5, because holding the request alone blocks the
  // refill.
  const Case cases[] = {
      {"empty tank, request held: no burn, no refill", 0, true, 1, 0, false},
      {"empty tank, no request: refills 0.01 per second", 0, false, 1, 0.02f, false},
      {"full tank, request and throttle: burns 0.05 per second", 1, true, 1, 0.9f, true},
      {"request without throttle: neither burns nor refills", 0.5f, true, 0, 0.5f, false},
      {"no request, no throttle: refills", 0.5f, false, 0, 0.52f, false},
  };
  // Earlier trucks are not destroyed, so each row moves 15 m to the right, from x = -25 for the
  // first to x = 35 for the last, and no truck shares a lane with another.
  float x = -40;
  for (const Case& k : cases) {
    RaceTruck t = SpawnTruck(Vector3(x += 15, 0, -1000), 0,
                             [](Car_Controller& c) { c.enableNitro = true; });
    Ticks(1);
    Car_Controller& c = *t.controller;
    // Written after the first step, so nothing that step does to the tank counts towards the
    // result.
    c.nitroCapacity = k.tank;
    c.usingNitro = k.request;
    c.motorInput = k.throttle;
    // 100 steps of 0.02 s make 2 s: burning takes 2 × 0.05 = 0.1 from the tank, refilling adds 2 ×
    // 0.01 = 0.02.
    Ticks(100);
    EXPECT_NEAR(c.nitroCapacity, k.tankAfter2s, 1e-4f) << k.name;
    // A burn lifts the limit by 12, from 150 to 162. The empty tank with the request held must
    // stay at 150, so the request alone does not raise it.
    EXPECT_FLOAT_EQ(c.topSpeed, k.burning ? 162.0f : 150.0f) << k.name;
  }
}

// Two trucks of equal mass differ in the nitro request alone, so their speed difference after 1 s
// is the nitro's acceleration. Running it at 1500 kg and 3000 kg tells an acceleration from a
// fixed force: a force giving 5 m/s to the lighter truck would give the heavier one 2.5 m/s and
// miss the 0.4 tolerance.
TEST_F(CarControllerNitro, NitroAddsFiveMetresPerSecondSquaredWhateverTheMass) {
  TestWorld::CreateGround(3000, 8);
  for (float mass : {1500.0f, 3000.0f}) {
    TestTruckSettings settings;
    settings.mass = mass;
    auto configure = [](Car_Controller& c) {
      c.enableNitro = true;
      c.motorInput = 1;
    };
    RaceTruck burning = SpawnTruck(Vector3(-10, 0, -1000), 0, configure, settings);
    RaceTruck plain = SpawnTruck(Vector3(10, 0, -1000), 0, configure, settings);
    Ticks(1);
    // Launched in one call at one speed, so that engine and drag act on both alike and cancel in
    // the subtraction.
    Launch({&burning, &plain}, 10);
    burning.controller->nitroCapacity = 1;
    burning.controller->usingNitro = true;
    Seconds(1);
    EXPECT_NEAR(burning.forwardSpeed() - plain.forwardSpeed(), 5.0f, 0.4f) << mass << " kg";
    // The next mass spawns at the same two places, so this pair has to be gone first.
    Destroy(burning.root());
    Destroy(plain.root());
    Ticks(1);
  }
}

TEST_F(CarControllerNitro, BurningRaisesTheSpeedLimitByTheAddedSpeed) {
  TestWorld::CreateGround(4000, 8);
  for (bool nitro : {true, false}) {
    RaceTruck t = SpawnTruck(Vector3(nitro ? -10.0f : 10.0f, 0, -1500), 0,
                             [](Car_Controller& c) {
                               c.enableNitro = true;
                               c.motorInput = 1;
                             });
    Ticks(1);
    t.controller->nitroCapacity = 1;
    t.controller->usingNitro = nitro;
    Launch(t, 20);
    // Lets the burn get under way before the body is put above the ordinary limit.
    Ticks(5);
    // The speed lies between the two limits: 150 / 2.237 is 67.1 m/s and 162 / 2.237 is 72.4 m/s.
    // With nitro the truck may keep it; without, the limiter has to take off almost 4 m/s within
    // half a second, not merely stop further acceleration.
    t.body()->SetVelocity(Vector3(0, 0, 71));  // 158.8 mph
    Seconds(0.5f);
    if (nitro) {
      EXPECT_GT(t.forwardSpeed(), 70.0f);
      EXPECT_LE(t.forwardSpeed(), 162 / 2.237f + 0.05f);
    } else {
      EXPECT_LE(t.forwardSpeed(), 150 / 2.237f + 0.05f);
    }
    Destroy(t.root());
    Ticks(1);
  }
}

// The first three flags set the scene; blur and airEffect are the results expected from it.
struct NitroEffectCase {
  const char* name;
  bool isAi;
  bool replayPlaying;
  bool ghostPlaying;
  bool blur;
  bool airEffect;
};

class NitroEffects : public RaceTest, public ::testing::WithParamInterface<NitroEffectCase> {};

// Burns for three steps with a display, flames and a sound attached, then releases the request for
// three more. This checks both what a burn switches on and what remains afterwards.
TEST_P(NitroEffects, BurningTellsTheDisplayAndOnlyThePlayerGetsBlurAndAir) {
  const NitroEffectCase& k = GetParam();
  TestWorld::CreateGround(2000, 8);
  GameObject* hud = GameObject::Create("RaceDisplay");
  RaceDisplay* display = hud->AddComponent<RaceDisplay>();
  // The display starts with the flag down, no blur and the air effect hidden, so a value found
  // changed later was written during the run.
  display->ZeroNitro = false;
  display->MotionObject = GameObject::Create("Camera")->AddComponent<MotionBlurEffect>();
  display->MotionObject->blurAmount = 0;
  display->AirEffect = GameObject::Create("AirEffect");
  display->AirEffect->SetActive(false);
  if (k.replayPlaying) {
    GameObject::Create("Replay")->AddComponent<ReplayManager>()->replayState = ReplayManager::ReplayState::Playing;
  }
  std::vector<ParticleSystem*> flames;
  AudioSource* nitroSound = nullptr;
  RaceTruck t = SpawnTruck(Vector3(0, 0, -500), 0, [&](Car_Controller& c) {
    c.enableNitro = true;
    c.IsAi = k.isAi;
    // The ghost component sits on the truck itself, unlike the replay state, which belongs to a
    // separate object in the scene.
    if (k.ghostPlaying) c.gameObject()->AddComponent<GhostVehicle>()->play = true;
    c.nitroGroup = GameObject::Create("Nitro", c.transform());
    for (const char* side : {"FlameL", "FlameR"}) {
      flames.push_back(GameObject::Create(side, c.nitroGroup->transform())->AddComponent<ParticleSystem>());
    }
    // A child of the nitro group without a particle system, so the flame handling has to cope with
    // children that have none.
    GameObject::Create("NoFlame", c.nitroGroup->transform());
    nitroSound = c.gameObject()->AddComponent<AudioSource>();
    c.nitroAudioSource = nitroSound;
    c.nitroSound = ToneClip("nitro");
  });
  Ticks(1);
  t.controller->nitroCapacity = 1;
  t.controller->usingNitro = true;
  t.controller->motorInput = 1;
  Ticks(3);

  EXPECT_TRUE(display->ZeroNitro);
  EXPECT_FLOAT_EQ(display->MotionObject->blurAmount, k.blur ? 0.55f : 0.0f);
  EXPECT_EQ(display->AirEffect->activeSelf(), k.airEffect);
  for (ParticleSystem* f : flames) EXPECT_EQ(f->particleCount(), 3) << "one flame particle per burning step";
  EXPECT_TRUE(nitroSound->isPlaying());
  // Each step closes 4% of the remaining gap between the pitch and 1.5: from 1 it goes to 1.02,
  // 1.0392 and 1.0576. The exact value therefore depends on there being three burning steps.
  EXPECT_NEAR(nitroSound->pitch, 1 + 0.5f * (1 - std::pow(1 - 0.04f, 3.0f)), 1e-4f);

  t.controller->usingNitro = false;  // the display effects stay as they are after the burn
  Ticks(3);
  EXPECT_FLOAT_EQ(display->MotionObject->blurAmount, k.blur ? 0.55f : 0.0f);
  EXPECT_EQ(display->AirEffect->activeSelf(), k.airEffect);
  EXPECT_LT(nitroSound->volume, 0.9f) << "the nitro sound fades out";
  // Still three: the later steps emit nothing, and the particles already out have not expired yet.
  for (ParticleSystem* f : flames) EXPECT_EQ(f->particleCount(), 3);
}

// Blur depends on the driver not being an opponent, and stays on in a replay or ghost playback.
// The air effect needs a live player, so those two rows expect blur without air.
INSTANTIATE_TEST_SUITE_P(
    Drivers, NitroEffects,
    ::testing::Values(NitroEffectCase{"Player", false, false, false, true, true},
                      NitroEffectCase{"Opponent", true, false, false, false, false},
                      NitroEffectCase{"PlayerDuringReplay", false, true, false, true, false},
                      NitroEffectCase{"PlayerGhostInPlayback", false, false, true, true, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// With IsAi false this is the driver whose burn would change blur and air, yet the scene has no
// display to receive them. One second of burning must still take 0.05 from the tank.
TEST_F(CarControllerNitro, BurningWithoutARaceDisplayStillBurns) {
  TestWorld::CreateGround(2000, 8);
  RaceTruck t = SpawnTruck(Vector3(0, 0, -500), 0, [](Car_Controller& c) {
    c.enableNitro = true;
    c.IsAi = false;
  });
  Ticks(1);
  t.controller->nitroCapacity = 1;
  t.controller->usingNitro = true;
  t.controller->motorInput = 1;
  Ticks(50);
  EXPECT_NEAR(t.controller->nitroCapacity, 0.95f, 1e-4f);
}

// Rows are filled by position and may stop after expectPull. A new field belongs at the end with a
// default, or the existing rows shift their values.
struct SlipstreamCase {
  const char* name;
  bool leaderIsRacer;
  bool leaderIsGhost;  // on "IgnoreCollision"
  float gap;           // m between the two trucks' origins
  float speed;         // m/s at the start
  bool expectPull;
  float throttle = 1;  // the follower's
  float sideways = 0;  // m the leader stands to the right of the follower's line
  // The leader carries a box on a child reaching from 4 to 8 m behind its origin.
  bool towsABox = false;
};

class Slipstream : public RaceTest, public ::testing::WithParamInterface<SlipstreamCase> {};

// The pull is measured as the speed the follower gains on an identical truck without slipstream,
// which cancels engine, drag and tyres. A pull of 2.5 m/s² over 1 s shows as 2.5 m/s.
TEST_P(Slipstream, PullsOnlyFastAndCloseBehindARealRacer) {
  const SlipstreamCase& k = GetParam();
  TestWorld::CreateGround(3000, 8);
  auto configure = [](Car_Controller& c) {
    c.enableSlipstream = true;
    c.motorInput = 1;
  };
  const float z = -1000;
  RaceTruck leader = SpawnTruck(Vector3(k.sideways, 0, z + k.gap), 0, configure);
  if (k.towsABox) {
    GameObject* tow = GameObject::Create("Tow", leader.root()->transform());
    tow->transform()->SetLocalPosition({0, 0, -4});
    // The box is centred 2 m behind a child that is itself 4 m back. At a gap of 26 m it spans 18
    // to 22 m ahead of the follower's origin, while the leader's own body stays too far away to
    // count.
    tow->AddComponent<BoxCollider>(Vector3(1.5f, 0.8f, 4), Vector3(0, 0, -2));
  }
  RaceTruck follower = SpawnTruck(Vector3(0, 0, z), 0, [&](Car_Controller& c) {
    configure(c);
    c.motorInput = k.throttle;
  });
  // The same truck without slipstream, in a lane of its own, is the yardstick.
  RaceTruck alone = SpawnTruck(Vector3(30, 0, z), 0, [&](Car_Controller& c) {
    configure(c);
    c.motorInput = k.throttle;
    c.enableSlipstream = false;
  });
  follower.root()->AddComponent<Statistics>();  // a racer itself: its own body must not pull it
  if (k.leaderIsRacer) leader.root()->AddComponent<Statistics>();
  // The whole hierarchy changes layer, since a collider left on its old layer could still be
  // found.
  if (k.leaderIsGhost) leader.root()->SetLayerRecursively(LayerMask::kIgnoreCollision);
  Ticks(1);
  Launch({&leader, &follower, &alone}, k.speed);
  // Subtracting the difference present at the start leaves what was gained during the measured
  // second.
  const float start = follower.forwardSpeed() - alone.forwardSpeed();
  Seconds(1);
  const float gain = follower.forwardSpeed() - alone.forwardSpeed() - start;
  if (k.expectPull) {
    EXPECT_NEAR(gain, 2.5f, 0.3f);
  } else {
    EXPECT_NEAR(gain, 0, 0.1f);
  }
}

// In mph, 22 m/s is about 49 and 14 m/s about 31, on either side of 40. Sideways, a half width of
// 1 m puts the leader's near side 0.2 m past the follower's line at an offset of 0.8 m, but 0.3 m
// short of it at 1.3 m.
INSTANTIATE_TEST_SUITE_P(
    Situations, Slipstream,
    ::testing::Values(SlipstreamCase{"CloseBehindARacerAtSpeed", true, false, 10, 22, true},
                      SlipstreamCase{"BehindSomethingThatIsNoRacer", false, false, 10, 22, false},
                      SlipstreamCase{"BehindAGhost", true, true, 10, 22, false},
                      SlipstreamCase{"BeyondTheRay", true, false, 26, 22, false},
                      SlipstreamCase{"Below40", true, false, 10, 14, false},
                      SlipstreamCase{"Coasting", true, false, 10, 22, false, 0},
                      // The ray along the truck's middle meets a racer 0.2 m inside its side.
                      SlipstreamCase{"OffsetButOverlappingTheRay", true, false, 10, 22, true, 1, 0.8f},
                      SlipstreamCase{"OffsetClearOfTheRay", true, false, 10, 22, false, 1, 1.3f},
                      // Its origin beyond the ray, but what it carries within it.
                      SlipstreamCase{"ItsTowedBoxWithinTheRay", true, false, 26, 22, true, 1, 0, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A racer standing across the follower's line: its length, not its width, lies across the ray.
TEST_F(CarControllerNitro, SlipstreamPullsBehindARacerStandingAcrossTheLine) {
  TestWorld::CreateGround(3000, 8);
  auto configure = [](Car_Controller& c) {
    c.enableSlipstream = true;
    c.motorInput = 1;
  };
  const float z = -1000;
  // 2 m to the side, beyond its half width of 1 m but within its half length of 2.25 m.
  RaceTruck across = SpawnTruck(Vector3(2, 0, z + 17), 90, [](Car_Controller& c) { c.motorInput = 0; });
  RaceTruck follower = SpawnTruck(Vector3(0, 0, z), 0, configure);
  RaceTruck alone = SpawnTruck(Vector3(30, 0, z), 0, [&](Car_Controller& c) {
    configure(c);
    c.enableSlipstream = false;
  });
  across.root()->AddComponent<Statistics>();
  follower.root()->AddComponent<Statistics>();
  Ticks(1);
  // The racer across the line is left standing, so the gap closes at full speed and the
  // measurement has to be short.
  Launch({&follower, &alone}, 22);
  const float start = follower.forwardSpeed() - alone.forwardSpeed();
  Seconds(0.3f);  // 6.6 m on: still clear of it
  // 0.3 s at 2.5 m/s² gives 0.75 m/s; the tolerance of 0.15 keeps a missing pull from passing.
  EXPECT_NEAR(follower.forwardSpeed() - alone.forwardSpeed() - start, 2.5f * 0.3f, 0.15f);
}

}  // namespace
}  // namespace dm::test
