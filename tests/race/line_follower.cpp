// The test driver's steering and speed.
#include "line_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "race/car_controller.h"
#include "race/progress_tracker.h"
#include "race/waypoint_circuit.h"

namespace dm::test {

// Each physics step turns the route ahead of the tracker's progress into steering, then into a
// wanted speed that throttle or brake works towards. Without a car, tracker, body or circuit it
// leaves the inputs untouched.
void LineFollower::FixedUpdate() {
  auto* car = GetComponent<Car_Controller>();
  auto* tracker = GetComponent<ProgressTracker>();
  auto* rb = GetComponent<Rigidbody>();
  if (!car || !tracker || !rb || !tracker->circuit) return;
  WaypointCircuit* route = tracker->circuit.Get();
  const float speed = Vec3::Magnitude(rb->velocity());
  const float at = tracker->progressDistance;
  // The aim point moves out with speed: 8 m at rest, 15 m at 20 m/s.
  Vector3 aim = route->GetRoutePosition(at + 8 + speed * 0.35f);
  Vector3 local = transform()->InverseTransformPoint(aim);
  float angle = std::atan2(local.x, local.z) * 57.2958f;
  car->steerInput = std::clamp(angle / 20.0f, -1.0f, 1.0f);
  // The slowest bend within braking reach sets the speed wanted now.
  const float lateral = 6.0f, braking = 5.0f, step = 4.0f;
  float want = 60;
  Vector3 before = route->GetRoutePoint(at).direction;
  for (float d = 0; d < 120; d += step) {
    Vector3 after = route->GetRoutePoint(at + d + step).direction;
    float turn = std::acos(std::clamp(Vec3::Dot(before, after), -1.0f, 1.0f)) / step;  // rad per m
    // Speed squared times curvature is held to lateral: a 40 m radius gives 0.025 rad/m and 15.5
    // m/s. Seen 20 m ahead, braking room raises that to about 21 m/s.
    float v = turn > 1e-4f ? std::sqrt(lateral / turn) : 60.0f;
    want = std::min(want, std::sqrt(v * v + 2 * braking * d));
    before = after;
  }
  want *= pace;
  if (speed < want) {
    car->motorInput = std::clamp((want - speed) * 0.5f, 0.2f, 1.0f);
    car->brakeInput = 0;
  } else {
    car->motorInput = 0;
    car->brakeInput = speed - want > 1.5f ? 1.0f : 0.3f;
  }
  car->handbrakeInput = 0;
}

}  // namespace dm::test
