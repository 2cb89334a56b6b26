// The same seed and the same inputs give the same race: trucks on a real track, driven by
// scripted inputs that also draw from the random source, hashed pose by pose at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "content/track/race_scenes.h"
#include "content/truck/truck_builder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "race/car_controller.h"

namespace dm::content {
namespace {

// Full throttle with a slight weave whose phase and depth each truck draws from the random
// source, and bursts of nitro; trucks meet each other and the barriers.
struct ScriptedDriver : Component {
  float phase = 0, depth = 0;
  void Awake() override {
    phase = Random::Range(0.0f, 6.28f);
    depth = Random::Range(0.01f, 0.04f);
  }
  void FixedUpdate() override {
    auto* car = GetComponent<Car_Controller>();
    float t = static_cast<float>(Time::fixedStepCount()) * Time::fixedDeltaTime();
    car->motorInput = 1;
    car->steerInput = depth * std::sin(t * 1.5f + phase);
    car->usingNitro = Time::fixedStepCount() % 200 < 50;
  }
};

std::uint64_t Mix(std::uint64_t h, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (h ^ bits) * 1099511628211ull;
}

struct RaceEnd {
  std::uint64_t hash = 0;
  float shortestDrive = 0;  // metres the slowest truck got from its slot
  float longestDrive = 0;
};

RaceEnd RunRace(std::uint32_t seed, int steps) {
  EngineConfig config;
  config.seed = seed;
  Engine::Init(config);
  Physics::ResetSettings();
  TrackScene scene = BuildRaceScene("Crossover");
  std::vector<GameObject*> roots;
  std::vector<Vector3> starts;
  std::vector<TruckSettings> trucks = LoadTruckTable();
  Transform* grid = scene.record->SpawnPointObj->transform();
  for (int i = 0; i < 4; ++i) {
    Transform* slot = grid->GetChild(i);
    TruckBuildOptions options;
    options.sounds = false;
    TruckParts truck = BuildTruck(trucks[i % trucks.size()], slot->position(), slot->rotation(), options);
    truck.root->AddComponent<ScriptedDriver>();
    roots.push_back(truck.root);
    starts.push_back(slot->position());
  }
  for (int i = 0; i < steps; ++i) Engine::Get().Frame(Time::fixedDeltaTime());
  RaceEnd end;
  end.shortestDrive = 1e9f;
  std::uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < roots.size(); ++i) {
    GameObject* r = roots[i];
    Vector3 p = r->transform()->position();
    end.shortestDrive = std::min(end.shortestDrive, Vec3::Distance(p, starts[i]));
    end.longestDrive = std::max(end.longestDrive, Vec3::Distance(p, starts[i]));
    Quaternion q = r->transform()->rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) h = Mix(h, v);
  }
  Engine::Shutdown();
  end.hash = h;
  return end;
}

TEST(RaceDeterminism, SameSeedAndInputsGiveTheSameRaceAndAnotherSeedAnother) {
  Log::SetEcho(false);
  const int steps = 50 * 15;  // 15 s of driving, collisions included
  RaceEnd first = RunRace(7, steps);
  EXPECT_GT(first.shortestDrive, 5.0f) << "every truck drove";
  EXPECT_GT(first.longestDrive, 50.0f) << "and the leader got well away";
  EXPECT_EQ(RunRace(7, steps).hash, first.hash);
  EXPECT_NE(RunRace(8, steps).hash, first.hash) << "the seed reaches the drivers' random draws";
  Log::SetEcho(true);
}

}  // namespace
}  // namespace dm::content
