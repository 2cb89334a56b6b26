// ProgressTracker: follows a racer along the route: its distance travelled, its look-ahead
// point (which the racer's statistics and computer driver aim at) and its race completion.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "race/waypoint_circuit.h"

namespace dm {

class GameObject;
class Statistics;

class ProgressTracker final : public Component {
 public:
  ProgressTracker() = default;
  // A copy makes its own look-ahead point when it wakes.
  ProgressTracker(const ProgressTracker&) = default;

  Ref<WaypointCircuit> circuit;
  float lookAheadForTargetOffset = 20;  // m ahead of the progress point
  float lookAheadForTargetFactor = 0.1f;  // extra m per m/s
  float lookAheadForSpeedOffset = 20;   // m ahead for the point's heading
  float lookAheadForSpeedFactor = 0.5f;
  Ref<GameObject> target;
  Ref<Statistics> _statistics;
  float progressDistance = 0;  // along the route, not wrapped at the end of a lap (m)
  float raceCompletion = 0;    // percent, two decimals
  Vector3 lastPosition{0};
  float speed = 0;  // smoothed, m/s
  RoutePoint progressPoint;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace dm
