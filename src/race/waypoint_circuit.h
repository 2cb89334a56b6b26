// WaypointCircuit: the racing line of a track, a closed route through its waypoints smoothed
// into a Catmull-Rom curve; racers ask it for the point and heading at a distance along it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace dm {

class GameObject;
class WaypointCircuit;

// A point of the route and the route's unit heading there.
struct RoutePoint {
  Vector3 position{0};
  Vector3 direction{0, 0, 1};
};

struct WaypointList {
  Ref<WaypointCircuit> circuit;
  std::vector<Ref<GameObject>> items;  // waypoints in route order
};

class WaypointCircuit : public Component {
 public:
  WaypointCircuit() = default;
  // The waypoints as the scene supplies them; the cache is built from these when the route wakes.
  explicit WaypointCircuit(std::vector<Ref<GameObject>> waypoints) { waypointList.items = std::move(waypoints); }
  WaypointCircuit(const WaypointCircuit&) = default;

  WaypointList waypointList;
  // Cached at creation: one entry per waypoint plus one repeating the first; distances are
  // cumulative along the straight segments, so the last is the closed polygon's length.
  std::vector<Vector3> points;
  std::vector<float> distances;
  int numPoints = 0;
  // Indices, factor and points of the last lookup.
  int p0n = 0, p1n = 0, p2n = 0, p3n = 0;
  float i = 0;
  Vector3 P0{0}, P1{0}, P2{0}, P3{0};
  // Drawing settings of an editor view; unused while the game runs.
  bool showPath = true;
  float pathSmoothness = 100;
  Color pathColor{1, 0.92f, 0.016f, 1};

  // Length of the closed route (m); fixed by the first lookup.
  float Length() const { return length_; }
  void SetLength(float length) { length_ = length; }
  const std::vector<Ref<GameObject>>& Waypoints() const { return waypointList.items; }

  // Distances wrap round the length, negative ones too. A route with fewer than two
  // waypoints has nothing cached and answers the origin.
  RoutePoint GetRoutePoint(float distance);
  Vector3 GetRoutePosition(float distance);
  // Authoring: the direct children sorted by name as text ("Node_10" before "Node_2").
  void AddWaypointsFromChildren();

  void Awake() override;

 private:
  void CachePositionsAndDistances();
  float length_ = 0;
  bool distancesSorted_ = false;
};

}  // namespace dm
