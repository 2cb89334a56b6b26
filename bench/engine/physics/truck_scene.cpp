// Our trucks: the engine's physics world stepping TestWorld trucks with wheel colliders.
#include <algorithm>
#include <cmath>
#include <vector>

#include "bench_scene.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "test_world.h"
#include "engine/physics/wheel_collider.h"

namespace dm::bench {
namespace {

// Runs the same driving task as the Bullet scene on the engine's own physics. The constructor
// starts the engine, then adds the road and the trucks; Step feeds each truck torque and steering
// and advances the physics world directly, without a whole engine frame. Engine and world are
// global, so the destructor shuts the engine down.
class TruckScene final : public Scene {
 public:
  explicit TruckScene(int trucks) {
    EngineConfig config;
    config.seed = 1;
    Engine::Init(config);
    TestWorld::CreateRoad(kRoadTriangles, kRoadLength);
    for (int i = 0; i < trucks; ++i) {
      float x, z;
      StartSpot(i, x, z);
      trucks_.push_back(TestWorld::CreateTruck({x, 0.2f, z}));
    }
    // Sets the final start height, ride height included, and settles the trucks.
    Reset();
  }
  ~TruckScene() override { Engine::Shutdown(); }

  void Step() override {
    for (size_t i = 0; i < trucks_.size(); ++i) {
      const TestTruck& t = trucks_[i];
      float x, z;
      StartSpot(static_cast<int>(i), x, z);
      Vector3 forward = t.root->transform()->forward();
      float heading = std::atan2(forward.x, forward.z) * 57.29578f;
      float v = glm::dot(t.body->velocity(), forward);
      // Drive takes the wheel torque itself and the steering just as DriverSteer returns it, where
      // the Bullet scene divides by the wheel radius and converts to radians.
      t.Drive(std::clamp((kCruise - v) * 2000, -800.0f, 800.0f), 0, DriverSteer(step_, t.position().x - x, heading));
    }
    // Advanced after the loop, so all trucks steer by the same step number.
    ++step_;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.OnFixedStep(Time::fixedDeltaTime());
    world.OnPostFixedStep();
  }

  void Reset() override {
    for (size_t i = 0; i < trucks_.size(); ++i) {
      float x, z;
      StartSpot(static_cast<int>(i), x, z);
      trucks_[i].root->transform()->SetPositionAndRotation({x, 0.2f + TestWorld::TruckRideHeight(), z}, Quat::identity);
      trucks_[i].body->SetVelocity(Vector3(0));
      trucks_[i].body->SetAngularVelocity(Vector3(0));
      // Wheel spin is kept apart from the body's velocities and would otherwise carry over from
      // the previous run.
      for (WheelCollider* w : trucks_[i].wheels) w->state()->omega = 0;
    }
    step_ = 0;
    for (int i = 0; i < 50; ++i) Step();  // settle on the springs
  }

  float MaxLaneOffset() const override {
    float most = 0;
    for (size_t i = 0; i < trucks_.size(); ++i) {
      float x, z;
      StartSpot(static_cast<int>(i), x, z);
      most = std::max(most, std::fabs(trucks_[i].position().x - x));
    }
    return most;
  }
  // Divides by the number of trucks, so there must be at least one.
  float MeanSpeed() const override {
    float sum = 0;
    for (const TestTruck& t : trucks_) sum += t.speed();
    return sum / trucks_.size();
  }

 private:
  std::vector<TestTruck> trucks_;
  int step_ = 0;
};

}  // namespace

std::unique_ptr<Scene> MakeTruckScene(int trucks) { return std::make_unique<TruckScene>(trucks); }

}  // namespace dm::bench
