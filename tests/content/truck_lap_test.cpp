// The trucks on a real track: each one, driven round a lap by the same simple pilot, stays on
// its wheels and sets a lap time that ranks it where its showroom statistics put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/track/race_scenes.h"
#include "content/truck/truck_builder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"
#include "race/car_controller.h"

namespace dm::content {
namespace {

// Follows the centre line: steers at a point ahead, and brakes for the bends ahead to the
// speed its tyres hold (the same margin for every truck, scaled by the truck's grip).
struct Pilot : Component {
  const CentreLine* line = nullptr;
  float grip = 1;
  float progress = 0;  // metres along the line, not wrapped
  void FixedUpdate() override {
    auto* car = GetComponent<Car_Controller>();
    auto* rb = GetComponent<Rigidbody>();
    Vector3 pos = transform()->position();
    // Track progress by searching a little around the last known distance.
    float best = progress, bestD = 1e9f;
    for (float d = progress - 5; d < progress + 15; d += 0.5f) {
      Vector3 q = line->At(d).position;
      float dd = (q.x - pos.x) * (q.x - pos.x) + (q.z - pos.z) * (q.z - pos.z);
      if (dd < bestD) bestD = dd, best = d;
    }
    progress = best;
    float speed = Vec3::Magnitude(rb->velocity());
    LinePoint aim = line->At(progress + 7 + speed * 0.35f);
    Vector3 local = transform()->InverseTransformPoint(aim.position);
    float angle = std::atan2(local.x, local.z) * 57.2958f;
    car->steerInput = std::clamp(angle / 20.0f, -1.0f, 1.0f);
    // Wanted speed: the slowest bend within braking reach.
    const float lateral = 6.5f * grip, braking = 5.0f;
    float want = 60;
    for (float d = 0; d < 120; d += 4) {
      float k = std::fabs(line->At(progress + d).curvature);
      float v = k > 1e-4f ? std::sqrt(lateral / k) : 60;
      want = std::min(want, std::sqrt(v * v + 2 * braking * d));
    }
    if (speed < want) {
      car->motorInput = std::clamp((want - speed) * 0.5f, 0.2f, 1.0f);
      car->brakeInput = 0;
    } else {
      car->motorInput = 0;
      car->brakeInput = speed - want > 1.5f ? 1.0f : 0.3f;
    }
  }
};

using TruckLapTest = test::PhysicsTest;

TEST_F(TruckLapTest, LapTimesRankTheTrucksAsTheirStatisticsDo) {
  const std::string track = "DustBowl";
  const TrackGeometry* g = TrackGeometryFor(track);
  ASSERT_NE(g, nullptr);
  std::vector<TruckSettings> trucks = LoadTruckTable();
  struct Result {
    std::string name;
    float overall;
    float lapTime;
  };
  std::vector<Result> results;
  for (const TruckSettings& settings : trucks) {
    Engine::Get().DestroySceneObjects();
    TrackScene scene = BuildRaceScene(track);
    Transform* pole = scene.record->SpawnPointObj->transform()->GetChild(0);
    TruckBuildOptions opt;
    opt.sounds = false;
    TruckParts truck = BuildTruck(settings, pole->position(), pole->rotation(), opt);
    auto* pilot = truck.root->AddComponent<Pilot>();
    pilot->line = &g->line;
    pilot->grip = settings.grip;
    pilot->progress = g->line.Length() - 14;
    // Flying lap: one lap to get going, the second one timed.
    const float lapStart = 2 * g->line.Length(), lapEnd = 3 * g->line.Length();
    float startTime = -1, lapTime = -1;
    bool upright = true;
    for (int tick = 0; tick < 60 * 50 * 4 && lapTime < 0; ++tick) {
      Engine::Get().Frame(Time::fixedDeltaTime());
      if (startTime < 0 && pilot->progress >= lapStart) startTime = tick * Time::fixedDeltaTime();
      if (startTime >= 0 && pilot->progress >= lapEnd) lapTime = tick * Time::fixedDeltaTime() - startTime;
      upright = upright && Vec3::Dot(truck.root->transform()->up(), Vec3::up) > 0.5f;
    }
    EXPECT_TRUE(upright) << settings.resourceName << " rolled over";
    ASSERT_GT(lapTime, 0) << settings.resourceName << " did not finish the lap";
    results.push_back({settings.resourceName, ComputeShowroomStats(settings).Overall(), lapTime});
  }
  std::string table;
  for (const Result& r : results) table += r.name + " " + std::to_string(r.lapTime) + " s; ";
  for (size_t i = 0; i < results.size(); ++i) {
    for (size_t j = 0; j < results.size(); ++j) {
      if (results[i].overall > results[j].overall) {
        EXPECT_LT(results[i].lapTime, results[j].lapTime) << results[i].name << " beats " << results[j].name << ": " << table;
      }
    }
  }
  std::printf("lap times on %s: %s\n", track.c_str(), table.c_str());
}

}  // namespace
}  // namespace dm::content
