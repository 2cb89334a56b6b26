// The computer driver on real trucks on flat ground: caution in bends, difficulty (Custom
// leaves a driver as it is), backing out and respawning when stuck, the end of an overtake,
// and nitro at nitro triggers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/truck/truck_builder.h"
#include "content/truck/truck_settings.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "mini_race.h"
#include "physics_fixture.h"
#include "race/brakezone.h"
#include "race/car_controller.h"
#include "race/opponent_control.h"
#include "race/progress_tracker.h"
#include "race/race_manager.h"
#include "race/statistics.h"
#include "race/waypoint_circuit.h"
#include "test_world.h"

namespace dm {
namespace {

class DriverTest : public test::PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    TestWorld::CreateGround(400, 8);
    // A started race without a scene around it: the director only has to exist and say so.
    GameObject* director = GameObject::Create("RaceManager");
    director->SetActive(false);
    RaceManager::instance = director->AddComponent<RaceManager>();
    RaceManager::instance->raceStarted = true;
    node = GameObject::Create("Node_000");
    node->transform()->SetPosition({0, 0, -60});
  }
  void TearDown() override {
    RaceManager::instance = nullptr;
    PhysicsTest::TearDown();
  }

  // A Mule with statistics and a computer driver, its look-ahead point AIMDISTANCE ahead.
  OpponentControl* Spawn(const Vector3& at, bool controllable = true, float aimDistance = 20) {
    const content::TruckSettings mule = content::LoadTruckTable().at(0);
    content::TruckBuildOptions options;
    options.controllable = controllable;
    options.sounds = false;
    content::TruckParts truck = content::BuildTruck(mule, at, Quat::identity, options);
    auto* stats = truck.root->AddComponent<Statistics>();
    GameObject* aim = GameObject::Create("pt");
    aim->transform()->SetPosition(at + Vector3(0, 0, aimDistance));
    stats->target = aim;
    stats->lastPassedNode = node;
    return truck.root->AddComponent<OpponentControl>();
  }

  GameObject* node = nullptr;
};

struct CautionCase {
  float headingOffDegrees;  // look-ahead heading against the truck's
  float spin;               // rad/s about the vertical
  float share;              // of the top speed wanted
};

class DriverCaution : public DriverTest, public ::testing::WithParamInterface<CautionCase> {};

TEST_P(DriverCaution, TheWantedSpeedFallsToTheCautionShareAsTheBendTightens) {
  const CautionCase& c = GetParam();
  OpponentControl* driver = Spawn({0, 1, 0}, false);
  Ticks(1);
  driver->stats->target->transform()->SetRotation(Quat::Euler(0, c.headingOffDegrees, 0));
  driver->car_controller->rigid->SetAngularVelocity({0, c.spin, 0});
  driver->topSpeed = 80;
  driver->NavigateAI();
  EXPECT_NEAR(driver->requiredSpeed, 80 * c.share, 0.5f) << driver->aproachingAngle << " degrees, spin " << driver->spinningAngle;
}

// Defaults: full caution at 45 degrees (or 1.5 rad/s of spin), 0.3 of the top speed there.
INSTANTIATE_TEST_SUITE_P(Bends, DriverCaution,
                         ::testing::Values(CautionCase{0, 0, 1.0f}, CautionCase{22.5f, 0, 0.65f}, CautionCase{45, 0, 0.3f},
                                           CautionCase{120, 0, 0.3f}, CautionCase{0, 0.75f, 0.65f},
                                           CautionCase{0, 3.0f, 0.3f}));

TEST_F(DriverTest, DifficultyTablesAndCustomLeavesTheDriverAsItIs) {
  OpponentControl* driver = Spawn({0, 1, 0}, false);
  driver->SetDifficulty(AiDifficulty::Hard);
  driver->accelerationWander = 0.42f;
  driver->nitroProbability = 0.07f;
  driver->pace = 0.5f;
  driver->SetDifficulty(AiDifficulty::Custom);
  EXPECT_EQ(driver->difficulty, AiDifficulty::Hard);
  EXPECT_FLOAT_EQ(driver->accelerationWander, 0.42f);
  EXPECT_FLOAT_EQ(driver->nitroProbability, 0.07f);
  EXPECT_FLOAT_EQ(driver->pace, 0.5f);
  EXPECT_FLOAT_EQ(driver->accelerationSensitivity, 1.0f);

  // The paces do not overlap: a harder field is quicker by its driving, not by the draw.
  struct Row {
    AiDifficulty d;
    float sensitivity, wanderLow, wanderHigh, nitroLow, nitroHigh, paceLow, paceHigh;
  } rows[] = {{AiDifficulty::Easy, 0.5f, 0.5f, 0.75f, 0, 0.25f, 0.86f, 0.90f},
              {AiDifficulty::Meduim, 0.8f, 0.1f, 0.25f, 0.25f, 0.75f, 0.92f, 0.95f},
              {AiDifficulty::Hard, 1.0f, 0, 0, 0.5f, 1.0f, 0.97f, 1.0f}};
  for (const Row& r : rows) {
    for (int k = 0; k < 50; ++k) {
      driver->SetDifficulty(r.d);
      ASSERT_EQ(driver->difficulty, r.d);
      EXPECT_FLOAT_EQ(driver->accelerationSensitivity, r.sensitivity);
      EXPECT_FLOAT_EQ(driver->brakeSensitivity, r.sensitivity);
      EXPECT_GE(driver->accelerationWander, r.wanderLow);
      EXPECT_LE(driver->accelerationWander, r.wanderHigh);
      EXPECT_GE(driver->nitroProbability, r.nitroLow);
      EXPECT_LE(driver->nitroProbability, r.nitroHigh);
      EXPECT_GE(driver->pace, r.paceLow);
      EXPECT_LE(driver->pace, r.paceHigh);
    }
  }
}

// The pace scales what the driver asks of the truck's top speed.
TEST_F(DriverTest, ThePaceIsTheShareOfTheTopSpeedTheDriverAsksFor) {
  OpponentControl* driver = Spawn({0, 1, 0}, false);
  Ticks(1);
  driver->SetDifficulty(AiDifficulty::Custom);
  driver->pace = 0.9f;
  driver->car_controller->topSpeed = 80;
  driver->FixedUpdate();
  EXPECT_NEAR(driver->requiredSpeed, 72, 0.01f);
}

// A racer close dead ahead halves the wanted speed until the next sweep finds the way clear;
// one the outer rays catch alongside, as in a pass, does not.
TEST_F(DriverTest, ARacerWithinFiveMetresAheadHalvesTheWantedSpeed) {
  struct Case {
    float gap;   // m from this truck's centre to the back of the one ahead
    float side;  // m it stands to the right
    bool halved;
  };
  float x = -30;
  for (const Case& k : {Case{3.5f, 0, true}, Case{9, 0, false}, Case{3.5f, 2.2f, false}}) {
    x += 15;
    Spawn({x + k.side, 1, k.gap + 2.5f}, false);  // a Mule is 5 m long
    OpponentControl* driver = Spawn({x, 1, 0}, false);
    driver->sensorHeight = 0.8f;
    Ticks(1);
    driver->topSpeed = 80;
    driver->Sensors();
    driver->NavigateAI();
    EXPECT_NEAR(driver->requiredSpeed, k.halved ? 40.0f : 80.0f, 0.5f) << k.gap << " m ahead, " << k.side << " m right";
    EXPECT_TRUE(driver->SomethingInFront());
  }
}

// A racer met by a diagonal or side ray pushes the steering away from it, the later ray's push
// replacing an earlier one's; a wall there, or a racer only dead ahead, pushes nothing.
TEST_F(DriverTest, ARacerAlongsidePushesTheSteeringAwayAndAWallDoesNot) {
  struct Case {
    const char* name;
    std::vector<Vector3> racers;  // from the driver (m)
    std::vector<Vector3> walls;   // from the driver (m), 1 m thick along x, 6 m long
    float push;                   // in units of avoidanceSensitivity
  };
  const float diagonal = 6.0f;  // m along the 30-degree ray
  const Vector3 rightAhead(diagonal * 0.5f, 0, diagonal * 0.866f);
  const Case cases[] = {
      {"nobody about", {}, {}, 0},
      {"a racer alongside on the right", {{3, 0, 0}}, {}, -0.5f},
      {"a racer alongside on the left", {{-3, 0, 0}}, {}, 0.5f},
      {"a racer ahead to the right", {rightAhead}, {}, -0.5f},
      {"racers on both sides: the left side ray comes last", {{3, 0, 0}, {-3, 0, 0}}, {}, 0.5f},
      {"a racer dead ahead", {{0, 0, 9}}, {}, 0},
      {"a wall alongside on the right", {}, {{2.2f, 0, 0}}, 0},
      {"a racer on the right behind a wall", {{4.2f, 0, 0}}, {{2.2f, 0, 0}}, 0},
  };
  float x = -150;
  for (const Case& k : cases) {
    x += 25;
    const Vector3 at(x, 1, 0);
    for (const Vector3& r : k.racers) Spawn(at + r, false);
    for (const Vector3& w : k.walls) TestWorld::CreateWall(at + w + Vector3(0, 0.5f, 0), {1, 3, 6});
    OpponentControl* driver = Spawn(at, false);
    driver->sensorHeight = 0.8f;
    Ticks(1);
    driver->Sensors();
    EXPECT_FLOAT_EQ(driver->avoidanceSteer, k.push * driver->avoidanceSensitivity) << k.name;
  }
}

// Travelling where it points the truck keeps its throttle; sliding, it lifts off.
TEST_F(DriverTest, InASlideTheDriverLiftsOff) {
  struct Case {
    float slipDegrees;  // between heading and travel
    float speed;        // m/s
    float kept;
  };
  // Slow, it keeps the throttle it needs to turn and pull away, sliding or not.
  for (const Case& k : {Case{0, 12, 1}, Case{10, 12, 1}, Case{23.5f, 12, 0.5f}, Case{60, 12, 0}, Case{150, 12, 0},
                        Case{80, 3.5f, 1}, Case{80, 6, 0.5f}}) {
    OpponentControl* driver = Spawn({0, 1, 0}, false);
    Ticks(1);
    const float a = k.slipDegrees / 57.29578f;
    driver->car_controller->rigid->SetVelocity(Vector3(std::sin(a), 0, std::cos(a)) * k.speed);
    EXPECT_NEAR(driver->SlideLift(), k.kept, 0.02f) << k.slipDegrees << " degrees at " << k.speed << " m/s";
    Destroy(driver->gameObject());
    Ticks(1);
  }
}

// Up to a bend, a brake zone allows what a truck can still brake down from in the run left.
TEST(BrakeZone, AllowsTheSpeedItCanBrakeDownFromInTheRunUpLeft) {
  struct Case {
    float target, runUp, allowed;  // mph, m, mph
  };
  // 30 mph is 13.41 m/s; from 40 m at 5 m/s² a truck sheds down to it from 24.1 m/s (53.9 mph).
  for (const Case& k : {Case{30, 0, 30}, Case{30, -5, 30}, Case{30, 40, 53.9f}, Case{60, 100, 92.8f}}) {
    Brakezone zone;
    zone.targetSpeed = k.target;
    zone.runUp = k.runUp;
    EXPECT_NEAR(zone.AllowedSpeed(), k.allowed, 0.2f) << k.target << " mph, " << k.runUp << " m to go";
  }
}

TEST_F(DriverTest, BoxedInItBacksOutAfterThreeSecondsForThreeAndIsRespawnedAfterTen) {
  // Walls just ahead of the bumper and behind the tailgate: nowhere to go either way.
  TestWorld::CreateWall({0, 1.5f, 3.1f}, {12, 3, 1});
  TestWorld::CreateWall({0, 1.5f, -3.1f}, {12, 3, 1});
  RaceManager::instance->raceStarted = false;
  OpponentControl* driver = Spawn({0, 0.3f, 0});
  Seconds(1);  // settled on its wheels before the clock of being stuck can start
  RaceManager::instance->raceStarted = true;
  float reverseFrom = -1, reverseTo = -1;
  const float start = Time::time();
  while (driver->respawnCount == 0 && Time::time() - start < 12) {
    Ticks(1);
    const float t = Time::time() - start;
    if (driver->reverse && reverseFrom < 0) reverseFrom = t;
    if (!driver->reverse && reverseFrom >= 0 && reverseTo < 0) reverseTo = t;
    if (driver->reverse && reverseTo < 0 && t - reverseFrom > 0.05f) {  // fed from the next physics step on
      EXPECT_FLOAT_EQ(driver->car_controller->motorInput, 0);
      EXPECT_FLOAT_EQ(driver->car_controller->brakeInput, 1);
    }
  }
  EXPECT_NEAR(reverseFrom, 3.0f, 0.1f) << "backs out once stuck for 3 s with the wall in front";
  EXPECT_NEAR(reverseTo - reverseFrom, 3.0f, 0.1f) << "for 3 s";
  EXPECT_EQ(driver->respawnCount, 1);
  EXPECT_NEAR(Time::time() - start, 10.0f, 0.1f) << "respawned after 10 s stuck";
  EXPECT_NEAR(driver->transform()->position().z, node->transform()->position().z, 0.5f) << "put back at the last node";
  EXPECT_FLOAT_EQ(driver->stuckTimer, 0);
}

// Aiming at a look-ahead point round a tight bend cuts across the inside, and a truck pushed
// wide by another ends up off the road: once the truck strays from the racing line by more
// than a little, the aim point moves back across the line, the further the more it strayed.
TEST_F(DriverTest, ATruckOffTheRacingLineAimsBackAcrossIt) {
  struct Case {
    float side;  // m the truck stands to the right of the line
    float aimAtLeast, aimAtMost;  // m to the right of the look-ahead point the driver aims
  };
  float previous = 0;
  for (const Case& k : {Case{0, 0, 0}, Case{2, 0, 0}, Case{-2, 0, 0}, Case{4, -99, -1}, Case{7, -99, -4},
                        Case{-4, 1, 99}, Case{-7, 4, 99}}) {
    OpponentControl* driver = Spawn({k.side, 1, 0}, false);
    auto* tracker = driver->gameObject()->AddComponent<ProgressTracker>();
    Ticks(1);
    tracker->progressPoint = RoutePoint{{0, 1, 0}, {0, 0, 1}};  // the line runs along z through x = 0
    driver->stats->target->transform()->SetPositionAndRotation({0, 1, 20}, Quat::identity);
    driver->maxWanderDistance = 0;
    driver->topSpeed = 80;
    driver->NavigateAI();
    const float aim = driver->offsetTargetPos.x;
    EXPECT_GE(aim, k.aimAtLeast) << k.side << " m right of the line";
    EXPECT_LE(aim, k.aimAtMost) << k.side << " m right of the line";
    if (std::fabs(k.side) == 7) {
      EXPECT_GT(std::fabs(aim), std::fabs(previous)) << "further off, aimed further back";
    }
    previous = aim;
    Destroy(driver->gameObject());
    Ticks(1);
  }
}

TEST_F(DriverTest, AnOvertakeEndsAfterFiveSecondsAtTheLatest) {
  Spawn({0.5f, 1, 12}, false);  // a racer parked ahead, a little to the right, in the centre ray's reach
  OpponentControl* driver = Spawn({0, 1, 0}, false);
  driver->sensorHeight = 0.8f;  // bumper height, as the race scene sets it
  float longest = 0, last = 0;
  int ends = 0;
  for (int k = 0; k < 500; ++k) {
    Ticks(1);
    longest = std::max(longest, driver->overtakeCounter);
    // The next sensor sweep starts another at once, so an end shows as the clock starting over.
    if (driver->overtakeCounter < last - 1) ++ends;
    last = driver->overtakeCounter;
  }
  ASSERT_GE(ends, 1) << "the parked racer was seen and an overtake began and ended";
  EXPECT_LE(longest, 5.0f + 2 * Time::fixedDeltaTime());
  EXPECT_GT(longest, 4.9f) << "the racer never drew away, so it lasted the whole 5 s";
  EXPECT_LT(driver->avoidOffset, 0) << "aiming to the left, away from the racer";
}

struct NitroCase {
  float probability;
  int low, high;  // nitro starts out of 400 passes
};

class DriverNitro : public DriverTest, public ::testing::WithParamInterface<NitroCase> {};

TEST_P(DriverNitro, NitroFiresAtTheTriggerWithItsProbabilityForFiveSeconds) {
  OpponentControl* driver = Spawn({0, 1, 0}, false);
  Ticks(1);
  driver->nitroProbability = GetParam().probability;
  GameObject* gates[2];
  for (GameObject*& gate : gates) {
    gate = GameObject::Create("NitroTrigger");
    gate->SetTag("NitroTrigger");
    gate->transform()->SetPosition({0, 0, 500});
    gate->AddComponent<BoxCollider>()->SetIsTrigger(true);
  }
  int fired = 0;
  for (int pass = 0; pass < 400; ++pass) {
    // The body and the cab both enter: one draw for the pass.
    Collider* gate = gates[pass % 2]->GetComponent<Collider>();
    driver->OnTriggerEnter(gate);
    const bool on = driver->car_controller->usingNitro;
    driver->OnTriggerEnter(gate);
    if (driver->car_controller->usingNitro != on) ADD_FAILURE() << "a second collider drew again";
    fired += on ? 1 : 0;
    driver->car_controller->usingNitro = false;
  }
  EXPECT_GE(fired, GetParam().low);
  EXPECT_LE(fired, GetParam().high);

  driver->nitroProbability = 1;
  Seconds(5.5f);  // the routines above have all run out
  driver->OnTriggerEnter(gates[0]->GetComponent<Collider>());
  ASSERT_TRUE(driver->car_controller->usingNitro);
  Seconds(4.8f);
  EXPECT_TRUE(driver->car_controller->usingNitro);
  Seconds(0.4f);
  EXPECT_FALSE(driver->car_controller->usingNitro) << "5 s of nitro";
}

INSTANTIATE_TEST_SUITE_P(Probabilities, DriverNitro,
                         ::testing::Values(NitroCase{0, 0, 0}, NitroCase{0.5f, 160, 240}, NitroCase{1, 400, 400}));

// Nitro waits while something is in front, whether the last sweep looked ahead (a nitro
// trigger within reach) or the look is made when the trigger asks (none near at the sweep).
TEST_F(DriverTest, NitroWaitsWhileSomethingIsInFront) {
  struct Case {
    const char* name;
    bool wall;      // 10 m ahead
    float gateAt;   // m ahead of the truck, of the gate it is handed
    bool nitro;
  };
  const Case cases[] = {
      {"clear road, gate far off", false, 400, true},
      {"wall ahead, gate far off", true, 400, false},
      {"clear road, gate at the truck", false, 0, true},
      {"wall ahead, gate at the truck", true, 0, false},
  };
  float x = -100;
  for (const Case& k : cases) {
    x += 40;
    OpponentControl* driver = Spawn({x, 1, 0}, false);
    driver->sensorHeight = 0.8f;
    if (k.wall) TestWorld::CreateWall({x, 1.5f, 10}, {6, 3, 1});
    GameObject* gate = GameObject::Create("NitroTrigger");
    gate->SetTag("NitroTrigger");
    gate->transform()->SetPosition({x, 1, k.gateAt});
    gate->AddComponent<BoxCollider>(Vector3(6, 2, 2))->SetIsTrigger(true);
    Seconds(1.2f);  // past the first sweep
    driver->nitroProbability = 1;
    driver->car_controller->usingNitro = false;
    driver->OnTriggerEnter(gate->GetComponent<Collider>());
    EXPECT_EQ(driver->car_controller->usingNitro, k.nitro) << k.name;
    EXPECT_EQ(driver->SomethingInFront(), k.wall) << k.name;
    Destroy(driver->gameObject());
    Destroy(gate);
    Ticks(1);
  }
}

// The director hands its difficulty to every opponent; Custom leaves each at its own.
struct HandOver {
  AiDifficulty race;
  bool keepsOwn;
};

class DriverDifficultyHandOver : public test::MiniRaceTest, public ::testing::WithParamInterface<HandOver> {};

TEST_P(DriverDifficultyHandOver, OpponentsRaceAtTheRacesDifficultyUnlessItIsCustom) {
  const AiDifficulty own[] = {AiDifficulty::Easy, AiDifficulty::Hard, AiDifficulty::Custom};
  Open(4, 3, [&](RaceManager& d) {
    d.aiDifficulty = GetParam().race;
    for (size_t k = 0; k < d.opponentCars.size(); ++k) {
      auto* driver = d.opponentCars[k]->GetComponent<OpponentControl>();
      driver->difficulty = own[k];
      driver->accelerationSensitivity = 0.33f;  // a Custom driver's own figure
      d.opponentCars[k]->SetName(Str("Template", k));
    }
  });
  Wait(0.5f);
  std::vector<Statistics*> opponents = Opponents();
  ASSERT_EQ(opponents.size(), 3u);
  for (Statistics* s : opponents) {
    const std::string name = s->gameObject()->name();
    const AiDifficulty mine = own[name.back() - '0'];
    auto* driver = s->GetComponent<OpponentControl>();
    const AiDifficulty expected = GetParam().keepsOwn ? mine : GetParam().race;
    EXPECT_EQ(driver->difficulty, expected) << name;
    const float sensitivity = expected == AiDifficulty::Easy ? 0.5f : expected == AiDifficulty::Hard ? 1.0f : expected == AiDifficulty::Meduim ? 0.8f : 0.33f;
    EXPECT_FLOAT_EQ(driver->accelerationSensitivity, sensitivity) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Races, DriverDifficultyHandOver,
                         ::testing::Values(HandOver{AiDifficulty::Custom, true}, HandOver{AiDifficulty::Meduim, false}));

}  // namespace
}  // namespace dm
