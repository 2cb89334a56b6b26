// The racing line's cache and lookups.
#include "race/waypoint_circuit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace dm {

void WaypointCircuit::Awake() {
  waypointList.circuit = this;
  if (waypointList.items.size() >= 2) CachePositionsAndDistances();
  // Counted before the list is replaced, because the lookups use it to wrap indices into the
  // cached points.
  numPoints = static_cast<int>(waypointList.items.size());
  // The cache keeps what the scene supplied; the refreshed list only serves Waypoints().
  std::vector<Ref<GameObject>> children;
  for (Transform* child : transform()->children()) children.emplace_back(child->gameObject());
  waypointList.items = std::move(children);
}

void WaypointCircuit::CachePositionsAndDistances() {
  const auto& items = waypointList.items;
  const size_t n = items.size();
  points.assign(n + 1, Vector3(0));
  distances.assign(n + 1, 0.0f);
  float total = 0;
  for (size_t k = 0; k <= n; ++k) {
    GameObject* a = items[k % n].Get();
    GameObject* b = items[(k + 1) % n].Get();
    if (!a || !b) continue;
    Vector3 pa = a->transform()->position();
    points[k] = pa;
    distances[k] = total;
    total += Vec3::Distance(pa, b->transform()->position());
  }
  // A missing waypoint leaves a zero among the distances; only a rising list can be halved.
  distancesSorted_ = std::is_sorted(distances.begin(), distances.end());
}

Vector3 WaypointCircuit::GetRoutePosition(float distance) {
  if (numPoints < 2 || distances.size() < 2) return points.empty() ? Vector3(0) : points.front();
  if (length_ == 0) length_ = distances.back();
  if (length_ <= 0) return points.front();  // every waypoint on one spot
  float d = distance - std::floor(distance / length_) * length_;
  d = std::clamp(d, 0.0f, length_);
  // The first point at or past D (the last one at most). Racers ask several times a frame
  // on routes of hundreds of points, so a sorted cache is searched by halves.
  const int last = static_cast<int>(distances.size()) - 1;
  int point = 0;
  if (distancesSorted_) {
    point = static_cast<int>(std::lower_bound(distances.begin(), distances.begin() + last, d) - distances.begin());
  } else {
    while (point < last && distances[point] < d) ++point;
  }

  p1n = (point - 1 + numPoints) % numPoints;
  p2n = point;
  const float span = distances[point] - distances[p1n];
  i = span == 0 ? 0.0f : std::clamp((d - distances[p1n]) / span, 0.0f, 1.0f);
  p0n = (point - 2 + numPoints) % numPoints;
  p3n = (point + 1) % numPoints;
  p2n = point % numPoints;
  P0 = points[p0n];
  P1 = points[p1n];
  P2 = points[p2n];
  P3 = points[p3n];
  const float t = i, t2 = t * t, t3 = t2 * t;
  return 0.5f * (2.0f * P1 + (P2 - P0) * t + (2.0f * P0 - 5.0f * P1 + 4.0f * P2 - P3) * t2 +
                 (-P0 + 3.0f * P1 - 3.0f * P2 + P3) * t3);
}

RoutePoint WaypointCircuit::GetRoutePoint(float distance) {
  RoutePoint r;
  r.position = GetRoutePosition(distance);
  // The second lookup overwrites the stored indices and points, so afterwards they describe the
  // position 0.1 m ahead. If both positions coincide, the default direction stays.
  Vector3 ahead = GetRoutePosition(distance + 0.1f) - r.position;
  if (Vec3::SqrMagnitude(ahead) > 0) r.direction = Vec3::Normalized(ahead);
  return r;
}

// Refills only the list; the cached points and distances are not rebuilt here.
void WaypointCircuit::AddWaypointsFromChildren() {
  std::vector<GameObject*> children;
  for (Transform* child : transform()->children()) children.push_back(child->gameObject());
  std::stable_sort(children.begin(), children.end(),
                   [](const GameObject* a, const GameObject* b) { return a->name() < b->name(); });
  waypointList.items.clear();
  for (GameObject* c : children) waypointList.items.emplace_back(c);
}

}  // namespace dm
