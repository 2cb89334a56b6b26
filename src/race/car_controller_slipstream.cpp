// Car_Controller, the slipstream: the pull from a racer close ahead, and the cheap look for
// trucks near the ray that spares the ray while none is.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "race/car_controller.h"
#include "race/statistics.h"

namespace dm {

namespace {
constexpr float kSlipstreamMinSpeed = 40;  // display speed
// Added all round a truck's extent: the backend's contact margins and rounding in the tests.
constexpr float kExtentMargin = 0.25f;

// A box in the collider object's own frame around SHAPE.
void ShapeBox(const ShapeDesc& shape, Vector3& lo, Vector3& hi) {
  Vector3 half(0);
  switch (shape.kind) {
    case ShapeDesc::Kind::Box:
      half = 0.5f * glm::abs(shape.size);
      break;
    case ShapeDesc::Kind::Sphere:
      half = Vector3(std::fabs(shape.radius));
      break;
    case ShapeDesc::Kind::Capsule:
      half = Vector3(std::fabs(shape.radius));
      half[std::clamp(shape.direction, 0, 2)] = std::max(std::fabs(shape.radius), 0.5f * std::fabs(shape.height));
      break;
    case ShapeDesc::Kind::ConvexHull:
    case ShapeDesc::Kind::TriangleMesh:
      lo = hi = shape.center;
      if (!shape.mesh) return;
      // Whether or not the vertices are offset by the centre, the box holds them both ways.
      for (const Vector3& v : shape.mesh->vertices) {
        lo = glm::min(lo, glm::min(v, v + shape.center));
        hi = glm::max(hi, glm::max(v, v + shape.center));
      }
      return;
  }
  lo = shape.center - half;
  hi = shape.center + half;
}

// Whether the segment of LENGTH from FROM along DIRECTION meets the box LO..HI.
bool SegmentMeetsBox(const Vector3& from, const Vector3& direction, float length, const Vector3& lo, const Vector3& hi) {
  float enter = 0, leave = length;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(direction[i]) < 1e-6f) {
      if (from[i] < lo[i] || from[i] > hi[i]) return false;
      continue;
    }
    float a = (lo[i] - from[i]) / direction[i], b = (hi[i] - from[i]) / direction[i];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave) return false;
  }
  return true;
}
}  // namespace

void Car_Controller::MeasureExtent() {
  extent_ = Extent{};
  if (!rigid) return;
  const Vector3 centre = rigid->worldCenterOfMass();
  const Quaternion toBody = glm::inverse(rigid->rotation());
  Extent e;
  e.min = Vector3(std::numeric_limits<float>::max());
  e.max = -e.min;
  e.radius = 0;
  bool any = false;
  for (const Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) {
    Vector3 lo, hi;
    ShapeBox(c->Shape(), lo, hi);
    // The collider's transform is affine, so the box's eight corners hold the shape after it.
    for (int k = 0; k < 8; ++k) {
      const Vector3 corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
      const Vector3 p = toBody * (c->transform()->TransformPoint(corner) - centre);
      e.min = glm::min(e.min, p);
      e.max = glm::max(e.max, p);
      e.radius = std::max(e.radius, glm::length(p));
    }
    any = true;
  }
  if (!any) e.min = e.max = Vector3(0);
  if (!std::isfinite(e.radius) || !std::isfinite(e.min.x + e.min.y + e.min.z + e.max.x + e.max.y + e.max.z)) return;
  e.min -= Vector3(kExtentMargin);
  e.max += Vector3(kExtentMargin);
  e.radius += kExtentMargin;
  extent_ = e;
}

bool Car_Controller::TruckNearRay(const Vector3& origin, const Vector3& direction, float length) const {
  for (const Ref<Car_Controller>& ref : awake_) {
    const Car_Controller* other = ref.Get();
    // An inactive truck's colliders are out of the world (templates waiting to be copied).
    if (!other || other == this || !other->gameObject()->activeInHierarchy()) continue;
    const Extent& e = other->extent_;
    // Not measured yet (or nothing to measure by): it may be anywhere.
    if (e.radius < 0 || !other->rigid) return true;
    // First the sphere round it, then its box in its own frame. Written so that a NaN passes.
    const Vector3 centre = other->rigid->worldCenterOfMass();
    const Vector3 toCentre = centre - origin;
    const float along = std::clamp(glm::dot(toCentre, direction), 0.0f, length);
    const Vector3 across = toCentre - direction * along;
    if (glm::dot(across, across) > e.radius * e.radius) continue;
    const Quaternion toBody = glm::conjugate(other->rigid->rotation());
    if (SegmentMeetsBox(toBody * (origin - centre), toBody * direction, length, e.min, e.max)) return true;
  }
  return false;
}

void Car_Controller::Slipstream() {
  // Only a fast truck under throttle is pulled along, so a slower one need not look ahead.
  if (!(CalculateSpeed() > kSlipstreamMinSpeed && motorInput > 0)) return;
  const Vector3 origin = transform()->position() + Vector3(0, slipstreamRayHeight, 0);
  const Vector3 forward = transform()->forward();
  // Every racer drives a truck of its own: with none near the ray, the ray cannot meet one.
  if (!TruckNearRay(origin, forward, slipstreamRayLength)) return;
  // Ghosts and respawning racers ("IgnoreCollision") are see-through to the ray, so one in
  // front neither gives a slipstream nor hides a real racer behind it.
  const int mask = Physics::kDefaultRaycastLayers & ~(1 << LayerMask::kIgnoreCollision);
  // The ray starts inside our own body; should the backend report that body, look on past it.
  RaycastHit hit;
  float skipped = 0;
  for (int pass = 0;; ++pass) {
    if (!Physics::Raycast(origin + forward * skipped, forward, hit, slipstreamRayLength - skipped, mask)) return;
    if (!hit.rigidbody || hit.rigidbody != rigid.Get()) break;
    skipped = Vec3::Distance(origin, hit.point) + 0.01f;
    if (pass == 2 || skipped >= slipstreamRayLength) return;
  }
  GameObject* hitObject = hit.collider ? hit.collider->gameObject() : hit.gameObject;
  if (!hitObject || hitObject->layer() == LayerMask::kIgnoreCollision) return;
  if (hitObject->transform()->root()->gameObject()->GetComponent<Statistics>()) {
    rigid->AddForce(forward * slipstreamStrength, ForceMode::Acceleration);
  }
}

}  // namespace dm
