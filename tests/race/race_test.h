// RaceTest: the physics fixture with trucks that carry the vehicle controller, its four
// Wheels and an engine sound, stepped one physics step per frame.
#pragma once

#include <array>
#include <functional>

#include "engine/audio/audio_clip.h"
#include "physics_fixture.h"
#include "race/car_controller.h"
#include "test_world.h"

namespace dm {

class AudioSource;
class Wheels;

namespace test {

struct RaceTruck {
  TestTruck truck;
  Car_Controller* controller = nullptr;
  std::array<GameObject*, 4> models{};  // FL, FR, RL, RR
  std::array<Wheels*, 4> wheels{};
  AudioSource* engineSource = nullptr;

  GameObject* root() const { return truck.root; }
  Rigidbody* body() const { return truck.body; }
  // Velocity along the truck's forward axis (m/s).
  float forwardSpeed() const;
};

class RaceTest : public PhysicsTest {
 protected:

  // A truck standing on the ground at POSITION (its wheels at rest travel), controllable, with the controller's defaults; CONFIGURE
  // runs before the controller starts.
  RaceTruck SpawnTruck(const Vector3& position, float yawDegrees = 0,
                       const std::function<void(Car_Controller&)>& configure = {},
                       const TestTruckSettings& settings = {});
  // Sets the trucks rolling along their forward axes at METRESPERSECOND with their wheels
  // spun up to match: they roll free until the wheels grip, then the speed is set again.
  void Launch(std::initializer_list<const RaceTruck*> trucks, float metresPerSecond);
  void Launch(const RaceTruck& truck, float metresPerSecond) { Launch({&truck}, metresPerSecond); }

  static AudioClipPtr ToneClip(const char* name, float seconds = 0.5f);
};

// Objects named "One shot audio" alive now.
std::vector<GameObject*> OneShotObjects();

}  // namespace test
}  // namespace dm
