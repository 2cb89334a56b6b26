// Drifting on a drift level's track: a scripted driver floors it, steers into a bend and
// counter-steers, and the slide lasts for seconds and scores; one that never counter-steers
// spins round or runs out of slide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/track/race_scenes.h"
#include "content/truck/truck_builder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "physics_fixture.h"
#include "race/car_controller.h"
#include "race/drift_handling.h"
#include "race/drift_point_controller.h"
#include "race/race_manager.h"

namespace dm::content {
namespace {

// Follows the centre line up to a bend, then full throttle and full lock into it; from then on
// it either steers at the line ahead (which, with the tail out, is a counter-steer) or keeps
// the lock on into the bend.
struct DriftDriver : Component {
  enum class Phase { Approach, Kick, Slide };
  const CentreLine* line = nullptr;
  bool counterSteer = true;
  float progress = 0;
  float approachSpeed = 18;  // m/s
  float kickSeconds = 0.6f;
  float bendCurvature = 1.0f / 125;  // 1/m: the first bend this tight is the one slid
  float aimShare = 0.3f;             // share of the angle to the line the front wheels add to the slide's
  Phase phase = Phase::Approach;
  float phaseTime = 0;
  float bendSign = 1;  // +1 a right bend
  float startAt = 60;  // m of line before the driver looks for a bend

  void FixedUpdate() override {
    auto* car = GetComponent<Car_Controller>();
    auto* rb = GetComponent<Rigidbody>();
    const Vector3 pos = transform()->position();
    float best = progress, bestD = 1e9f;
    for (float d = progress - 5; d < progress + 15; d += 0.5f) {
      const Vector3 q = line->At(d).position;
      const float dd = (q.x - pos.x) * (q.x - pos.x) + (q.z - pos.z) * (q.z - pos.z);
      if (dd < bestD) bestD = dd, best = d;
    }
    progress = best;
    const float speed = Vec3::Magnitude(rb->velocity());
    const LinePoint aim = line->At(progress + 7 + speed * 0.35f);
    const Vector3 local = transform()->InverseTransformPoint(aim.position);
    const float angle = std::atan2(local.x, local.z) * 57.2958f;
    const float follow = std::clamp(angle / 20.0f, -1.0f, 1.0f);
    phaseTime += Time::fixedDeltaTime();
    switch (phase) {
      case Phase::Approach: {
        car->steerInput = follow;
        car->motorInput = speed < approachSpeed ? 1.0f : 0.0f;
        car->brakeInput = speed > approachSpeed + 2 ? 0.5f : 0.0f;
        const float k = line->At(progress + 8).curvature;
        if (progress > startAt && std::fabs(k) >= bendCurvature && speed > approachSpeed - 3) {
          phase = Phase::Kick;
          phaseTime = 0;
          bendSign = k > 0 ? 1.0f : -1.0f;
        }
        break;
      }
      case Phase::Kick:
        car->brakeInput = 0;
        car->motorInput = 1;
        car->steerInput = bendSign;
        if (phaseTime >= kickSeconds) {
          phase = Phase::Slide;
          phaseTime = 0;
        }
        break;
      case Phase::Slide:
        car->brakeInput = 0;
        car->motorInput = 1;
        if (counterSteer) {
          // Front wheels along the way the truck goes, turned a little towards the line.
          const float beta = Vec3::SignedAngle(transform()->forward(), rb->velocity(), Vec3::up);
          const float wheels = beta + aimShare * (angle - beta);
          car->steerInput = std::clamp(wheels / std::max(car->currentSteerAngle, 1.0f), -1.0f, 1.0f);
        } else {
          car->steerInput = bendSign;
        }
        break;
    }
  }
};

struct Outcome {
  float longestSlide = 0;  // s of the drift flag held in one go
  float points = 0;        // banked
  bool spun = false;       // heading more than 100 degrees off the way it goes
  float slidAt = 0;
};

class DriftHandlingTest : public test::PhysicsTest {
 protected:
  Outcome Run(const std::string& track, const std::string& truckName, bool counterSteer, float seconds) {
    const TrackGeometry* g = TrackGeometryFor(track);
    EXPECT_NE(g, nullptr);
    auto* director = GameObject::Create("RaceManager")->AddComponent<RaceManager>();
    director->_raceType = RaceType::Drift;
    TrackScene scene = BuildRaceScene(track);
    Transform* pole = scene.record->SpawnPointObj->transform()->GetChild(0);
    TruckSettings settings;
    for (const TruckSettings& t : LoadTruckTable()) {
      if (t.resourceName == truckName) settings = t;
    }
    TruckBuildOptions opt;
    opt.sounds = false;
    opt.controllable = true;
    TruckParts truck = BuildTruck(settings, pole->position(), pole->rotation(), opt);
    auto* drifter = truck.root->AddComponent<DriftPointController>();
    truck.root->AddComponent<DriftHandling>();
    auto* driver = truck.root->AddComponent<DriftDriver>();
    driver->line = &g->line;
    driver->counterSteer = counterSteer;
    driver->progress = g->line.Length() - 14;
    driver->startAt = g->line.Length() + 60;
    Ticks(2);
    director->_raceState = RaceState::Racing;
    truck.root->GetComponent<Car_Controller>()->controllable = true;
    Outcome out;
    float run = 0;
    float slideTime = 0;
    for (int tick = 0; tick < 60 * 50 && slideTime < seconds; ++tick) {
      Ticks(1);
      if (driver->phase != DriftDriver::Phase::Approach) slideTime += Time::fixedDeltaTime();
      run = drifter->drifting ? run + Time::fixedDeltaTime() : 0;
      out.longestSlide = std::max(out.longestSlide, run);
      const Vector3 v = truck.root->GetComponent<Rigidbody>()->velocity();
      if (driver->phase != DriftDriver::Phase::Approach && Vec3::Magnitude(v) > 3 &&
          Vec3::Angle(v, truck.root->transform()->forward()) > 100) {
        out.spun = true;
      }
    }
    drifter->SuccessfulDrift();
    out.points = drifter->totalDriftPoints;
    return out;
  }
};

// The drift level on the Dust Bowl (its sweepers are where the drift races are won) with the
// trucks a player has early on.
class DriftHold : public DriftHandlingTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DriftHold, ACounterSteeredSlideLastsSecondsAndScoresOneThatIsNotSpins) {
  const Outcome held = Run("DustBowl", GetParam(), true, 8);
  Engine::Get().DestroySceneObjects();
  const Outcome let = Run("DustBowl", GetParam(), false, 8);
  std::printf("%s: counter-steered %.2f s, %.0f points%s; held into the bend %.2f s%s\n", GetParam(), held.longestSlide,
              held.points, held.spun ? ", spun" : "", let.longestSlide, let.spun ? ", spun" : "");
  EXPECT_FALSE(held.spun);
  EXPECT_GE(held.longestSlide, 3.5f);
  EXPECT_GE(held.points, 1500) << "the slide is banked with its points";
  EXPECT_TRUE(let.spun || let.longestSlide < 1.5f) << "a slide nobody catches neither spins nor ends";
}

INSTANTIATE_TEST_SUITE_P(Trucks, DriftHold, ::testing::Values("Mule", "Roadrunner", "Ironhide", "Sidewinder"));

}  // namespace
}  // namespace dm::content
