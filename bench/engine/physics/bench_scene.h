// The two scenes the physics step benchmark compares: our trucks on the engine's world and
// Bullet's own ray-cast vehicles, both on the same 20,000-triangle road.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>

namespace dm::bench {

constexpr int kRoadTriangles = 20000;
constexpr float kRoadLength = 2000;  // m
constexpr float kCruise = 20;        // m/s the drivers hold
constexpr int kStepsPerRun = 3000;   // steps before the trucks go back to the start

// Where truck I of a grid of four lanes starts (x, z), on the road's surface.
inline void StartSpot(int i, float& x, float& z) {
  x = -12.0f + 8.0f * (i % 4);
  z = 20.0f + 15.0f * (i / 4);
}
// The drivers' steer (degrees, positive right): a gentle weave so the tyres work sideways
// too, around a lane keeper. OFFSET is the distance right of the lane (m), HEADING the
// heading right of straight ahead (degrees).
inline float DriverSteer(int step, float offset, float heading) {
  float keep = std::clamp(-0.5f * offset - 0.5f * heading, -4.0f, 4.0f);
  return keep + std::sin(step * 0.02f);
}

class Scene {
 public:
  virtual ~Scene() = default;
  virtual void Step() = 0;   // one physics step with the drivers' inputs
  virtual void Reset() = 0;  // everything back to the start, at rest (not timed)
  virtual float MeanSpeed() const = 0;
  // Largest distance of a truck from its lane (m): they must stay on the road to be fair.
  virtual float MaxLaneOffset() const = 0;
};

std::unique_ptr<Scene> MakeTruckScene(int trucks);
std::unique_ptr<Scene> MakeRaycastVehicleScene(int vehicles);

}  // namespace dm::bench
