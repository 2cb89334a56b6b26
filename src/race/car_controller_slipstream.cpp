// Car_Controller, the slipstream: the pull from a racer close ahead, and the cheap look for
// trucks near the ray that spares the ray while none is.
#include <algorithm>
#include <cmath>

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
// Added to a truck's reach: the backend's contact margins and rounding in the two tests.
constexpr float kReachMargin = 0.5f;

// Farthest point of SHAPE from its centre, in the collider object's own units.
float ShapeRadius(const ShapeDesc& shape) {
  switch (shape.kind) {
    case ShapeDesc::Kind::Box:
      return 0.5f * Vec3::Magnitude(shape.size);
    case ShapeDesc::Kind::Sphere:
      return std::fabs(shape.radius);
    case ShapeDesc::Kind::Capsule:
      return std::max(std::fabs(shape.radius), 0.5f * std::fabs(shape.height));
    case ShapeDesc::Kind::ConvexHull:
    case ShapeDesc::Kind::TriangleMesh: {
      float radius = 0;
      if (!shape.mesh) return 0;
      // Whether or not the vertices are offset by the centre, both distances bound them.
      for (const Vector3& v : shape.mesh->vertices) {
        radius = std::max({radius, Vec3::Magnitude(v), Vec3::Magnitude(v - shape.center)});
      }
      return radius;
    }
  }
  return 0;
}
}  // namespace

void Car_Controller::MeasureReach() {
  reach_ = -1;
  if (!rigid) return;
  const Vector3 centre = rigid->worldCenterOfMass();
  float reach = 0;
  for (const Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) {
    const ShapeDesc shape = c->Shape();
    const Transform* t = c->transform();
    const Vector3 scale = glm::abs(t->lossyScale());
    const float radius = ShapeRadius(shape) * std::max({scale.x, scale.y, scale.z});
    reach = std::max(reach, Vec3::Distance(t->TransformPoint(shape.center), centre) + radius);
  }
  reach_ = std::isfinite(reach) ? reach + kReachMargin : -1;
}

bool Car_Controller::TruckNearRay(const Vector3& origin, const Vector3& direction, float length) const {
  for (const Ref<Car_Controller>& ref : awake_) {
    const Car_Controller* other = ref.Get();
    // An inactive truck's colliders are out of the world (templates waiting to be copied).
    if (!other || other == this || !other->gameObject()->activeInHierarchy()) continue;
    // Not measured yet (or nothing to measure by): it may be anywhere.
    if (other->reach_ < 0 || !other->rigid) return true;
    const Vector3 toCentre = other->rigid->worldCenterOfMass() - origin;
    const float along = std::clamp(glm::dot(toCentre, direction), 0.0f, length);
    const Vector3 across = toCentre - direction * along;
    if (glm::dot(across, across) <= other->reach_ * other->reach_) return true;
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
  // Racers are never on the track layer, so with nothing else ahead there is no pull: this
  // first look skips the track's meshes, the dearest part of the full look below.
  if (!Physics::Raycast(origin, forward, slipstreamRayLength, mask & ~(1 << LayerMask::kTrack))) return;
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
