// Ray casts in a real race scene: the answer from the world's own list of what a ray can hit is
// the answer of Bullet's walk of its broadphase tree, field by field and bit for bit, for rays
// of every kind fired among trucks racing on a generated track with all its meshes and
// triggers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/track/race_scenes.h"
#include "content/truck/truck_builder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "race/car_controller.h"

namespace dm::content {
namespace {

// Full throttle and a weave, so the trucks spread out, meet and touch the barriers.
struct Weaver : Component {
  float phase = 0;
  void Awake() override { phase = Random::Range(0.0f, 6.28f); }
  void FixedUpdate() override {
    auto* car = GetComponent<Car_Controller>();
    const float t = static_cast<float>(Time::fixedStepCount()) * Time::fixedDeltaTime();
    car->motorInput = 1;
    car->steerInput = 0.3f * std::sin(t * 0.7f + phase);
  }
};

struct Tally {
  int rays = 0, hits = 0, onTrucks = 0, onTrack = 0;
};

// One ray both ways; false (with the difference described) when they disagree.
bool Agree(const Vector3& origin, const Vector3& direction, float length, int mask, Tally& tally, std::string& why) {
  PhysicsWorld& world = PhysicsWorld::Get();
  RaycastHit ours, walked;
  const bool got = world.Raycast(origin, direction, length, mask, &ours);
  const bool expected = world.RaycastByTreeWalk(origin, direction, length, mask, &walked);
  ++tally.rays;
  bool same = got == expected;
  if (same && got) {
    same = ours.collider == walked.collider && ours.gameObject == walked.gameObject &&
           ours.rigidbody == walked.rigidbody && ours.transform == walked.transform && ours.distance == walked.distance;
    for (int i = 0; i < 3; ++i) same = same && ours.point[i] == walked.point[i] && ours.normal[i] == walked.normal[i];
    ++tally.hits;
    if (ours.rigidbody) ++tally.onTrucks;
    if (ours.gameObject->layer() == LayerMask::kTrack) ++tally.onTrack;
  }
  if (!same) {
    why = "ray from (" + std::to_string(origin.x) + ", " + std::to_string(origin.y) + ", " + std::to_string(origin.z) +
          ") along (" + std::to_string(direction.x) + ", " + std::to_string(direction.y) + ", " +
          std::to_string(direction.z) + "), " + std::to_string(length) + " m, mask " + std::to_string(mask) +
          ": ours " + (got ? ours.gameObject->name() + " at " + std::to_string(ours.distance) : "nothing") +
          ", the walk's " + (expected ? walked.gameObject->name() + " at " + std::to_string(walked.distance) : "nothing");
  }
  return same;
}

TEST(RaceRayQuery, EveryRayAmongRacingTrucksAnswersAsTheTreeWalkDoes) {
  Log::SetEcho(false);
  EngineConfig config;
  config.seed = 11;
  Engine::Init(config);
  Physics::ResetSettings();
  TrackScene scene = BuildRaceScene("Crossover");
  ASSERT_NE(scene.record, nullptr);
  std::vector<TruckSettings> trucks = LoadTruckTable();
  Transform* grid = scene.record->SpawnPointObj->transform();
  std::vector<Transform*> roots;
  for (int i = 0; i < 8 && i < grid->childCount(); ++i) {
    Transform* slot = grid->GetChild(i);
    TruckBuildOptions options;
    options.sounds = false;
    TruckParts truck = BuildTruck(trucks[i % trucks.size()], slot->position(), slot->rotation(), options);
    truck.root->AddComponent<Weaver>();
    roots.push_back(truck.root->transform());
  }
  ASSERT_GE(roots.size(), 4u);

  const int all = Physics::kDefaultRaycastLayers;
  const int masks[] = {all, all & ~(1 << LayerMask::kIgnoreCollision), all & ~(1 << LayerMask::kTrack),
                       1 << LayerMask::kTrack, 1 << LayerMask::kDefault};
  Tally tally;
  std::string why;
  int disagreements = 0;
  // Draws for the rays come from a source of their own, so the race runs as it would.
  unsigned state = 12345;
  auto uniform = [&state](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (int frame = 0; frame < 50 * 20; ++frame) {
    Engine::Get().Frame(Time::fixedDeltaTime());
    if (frame % 25 != 0) continue;
    for (Transform* root : roots) {
      const Vector3 at = root->position();
      // The drivers' own: from inside the truck, level, ahead and to the sides.
      for (float angle : {0.0f, 30.0f, -30.0f, 90.0f, -90.0f}) {
        const float a = (angle + uniform(-2, 2)) / 57.29578f;
        const Vector3 f = root->forward(), r = root->right();
        const Vector3 d = f * std::cos(a) + r * std::sin(a);
        for (int mask : masks) {
          if (!Agree(at + Vector3(0, 0.5f, 0), d, uniform(5, 60), mask, tally, why) && disagreements++ < 5) {
            ADD_FAILURE() << why;
          }
        }
      }
      // Rays from all around the truck in every direction, some down onto the track.
      for (int k = 0; k < 40; ++k) {
        const Vector3 from = at + Vector3(uniform(-8, 8), uniform(-1, 6), uniform(-8, 8));
        Vector3 d(uniform(-1, 1), uniform(-1, 0.3f), uniform(-1, 1));
        if (k % 8 == 0) d = Vector3(0, -1, 0);
        const int mask = masks[k % 5];
        if (!Agree(from, d, uniform(0.01f, 150), mask, tally, why) && disagreements++ < 5) ADD_FAILURE() << why;
      }
    }
    // Long rays across the whole track.
    for (int k = 0; k < 20; ++k) {
      const Vector3 from(uniform(-600, 600), uniform(-20, 80), uniform(-600, 600));
      const Vector3 d(uniform(-1, 1), uniform(-0.3f, 0.1f), uniform(-1, 1));
      if (!Agree(from, d, uniform(100, 1500), all, tally, why) && disagreements++ < 5) ADD_FAILURE() << why;
    }
  }
  EXPECT_EQ(disagreements, 0) << "of " << tally.rays << " rays";
  // The rays reached what they were meant to: trucks, the track's meshes, and misses.
  EXPECT_GT(tally.rays, 20000);
  EXPECT_GT(tally.onTrucks, 500);
  EXPECT_GT(tally.onTrack, 2000);
  EXPECT_GT(tally.rays - tally.hits, 2000);
  Engine::Shutdown();
  Log::SetEcho(true);
}

}  // namespace
}  // namespace dm::content
