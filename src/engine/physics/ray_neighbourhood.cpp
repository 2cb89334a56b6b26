// Rays in one neighbourhood: a single walk of the broadphase for the box they share, then each
// ray against the leaves that walk found.
#include "engine/physics/ray_neighbourhood.h"

#include <LinearMath/btAabbUtil2.h>

#include <cmath>

#include "engine/physics/closest_ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace dm {
namespace {

// Room round the rays' box (m) in the walk: a leaf that a ray crosses by Bullet's rounded
// ray-box test is sure to touch the box so widened. Rays are taken a little past the box
// (a ray looking on past its own truck ends a rounding beyond it), well within that room.
constexpr float kSlack = 0.05f;
constexpr float kTaken = 0.01f;

struct CollectLeaves : btDbvt::ICollide {
  explicit CollectLeaves(std::vector<const btDbvtNode*>& out) : out(out) {}
  void Process(const btDbvtNode* leaf) override { out.push_back(leaf); }
  std::vector<const btDbvtNode*>& out;
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Within(const btVector3& p, const Vector3& lo, const Vector3& hi) {
  return p.x() >= lo.x && p.x() <= hi.x && p.y() >= lo.y && p.y() <= hi.y && p.z() >= lo.z && p.z() <= hi.z;
}

const ObjectTag* TagOf(const btDbvtNode* leaf) {
  auto* object = static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(leaf->data)->m_clientObject);
  return object ? static_cast<const ObjectTag*>(object->getUserPointer()) : nullptr;
}

// The transform a hit on the object reports: its body's, or its own without a body.
Transform* TransformOf(const ObjectTag* tag) {
  if (!tag) return nullptr;
  if (tag->kind == ObjectTag::Kind::Body) return tag->body && tag->body->owner ? tag->body->owner->transform() : nullptr;
  return tag->collider && tag->collider->owner ? tag->collider->owner->transform() : nullptr;
}

// The lone ray's walk enters a leaf when the ray crosses the leaf's box, reckoned as here; the
// boxes above a leaf hold it, so a leaf crossed is never one the walk would not reach.
bool Crosses(const ClosestRay& ray, const btDbvtNode* leaf) {
  const btVector3 none(0, 0, 0);
  const btVector3 bounds[2] = {leaf->volume.Mins() - none, leaf->volume.Maxs() - none};
  btScalar tmin = 1;
  return btRayAabb2(ray.from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0, ray.m_lambda_max);
}

}  // namespace

void PhysicsWorld::LeavesNear(const btVector3& lo, const btVector3& hi, std::vector<const btDbvtNode*>& out) {
  ApplyPending();
  out.clear();
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  CollectLeaves collect(out);
  // A lone ray walks the moving objects' tree, then the fixed objects', each depth first with
  // the second child first; this walk goes the same way, so the leaves come in a ray's order.
  for (btDbvt& tree : broadphase_->m_sets) tree.collideTV(tree.m_root, box, collect);
}

bool PhysicsWorld::RaycastAmong(const std::vector<const btDbvtNode*>& leaves, const Vector3& origin,
                                const Vector3& direction, float maxDistance, int layerMask, RaycastHit* hit) {
  btVector3 from, to;
  float dist = 0;
  if (!RaySegment(origin, direction, maxDistance, from, to, dist)) return false;
  ClosestRay cb(from, to, static_cast<unsigned>(layerMask));
  for (const btDbvtNode* leaf : leaves) {
    if (Crosses(cb, leaf)) cb.process(static_cast<const btBroadphaseProxy*>(leaf->data));
  }
  return ReportHit(cb.best, cb.hitObject, dist, hit);
}

RayNeighbourhood::RayNeighbourhood(const Vector3& lo, const Vector3& hi)
    : world_(PhysicsWorld::Current()), lo_(lo - Vector3(kTaken)), hi_(hi + Vector3(kTaken)) {
  if (!world_ || !Finite(lo) || !Finite(hi) || !(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)) return;
  world_->LeavesNear(ToBt(lo - Vector3(kSlack)), ToBt(hi + Vector3(kSlack)), leaves_);
  walked_ = true;
}

bool RayNeighbourhood::Inside(const Vector3& origin, const Vector3& direction, float maxDistance) const {
  btVector3 from, to;
  float dist = 0;
  return walked_ && RaySegment(origin, direction, maxDistance, from, to, dist) && Within(from, lo_, hi_) &&
         Within(to, lo_, hi_);
}

bool RayNeighbourhood::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                               int layerMask) {
  hit = RaycastHit{};
  if (!world_) return false;
  if (Inside(origin, direction, maxDistance)) {
    return world_->RaycastAmong(leaves_, origin, direction, maxDistance, layerMask, &hit);
  }
  return world_->Raycast(origin, direction, maxDistance, layerMask, &hit);
}

void RayNeighbourhood::Mark(const std::function<bool(Transform*)>& pick) {
  marked_.clear();
  for (const btDbvtNode* leaf : leaves_) {
    const ObjectTag* tag = TagOf(leaf);
    if (!ClosestRay::Tests(tag, ~0u)) continue;
    Transform* t = TransformOf(tag);
    if (t && pick(t)) marked_.push_back(leaf);
  }
}

bool RayNeighbourhood::MayHitMarked(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    int layerMask) const {
  if (!Inside(origin, direction, maxDistance)) return true;
  if (marked_.empty()) return false;
  btVector3 from, to;
  float dist = 0;
  RaySegment(origin, direction, maxDistance, from, to, dist);
  const ClosestRay ray(from, to, static_cast<unsigned>(layerMask));
  for (const btDbvtNode* leaf : marked_) {
    if (ClosestRay::Tests(TagOf(leaf), ray.mask) && Crosses(ray, leaf)) return true;
  }
  return false;
}

bool RayNeighbourhood::AnyTouching(const Vector3& lo, const Vector3& hi,
                                   const std::function<bool(Transform*)>& pick) const {
  if (!walked_ || !Finite(lo) || !Finite(hi) || !Within(ToBt(lo), lo_, hi_) || !Within(ToBt(hi), lo_, hi_)) return true;
  const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(lo), ToBt(hi));
  for (const btDbvtNode* leaf : leaves_) {
    if (!Intersect(leaf->volume, box)) continue;
    Transform* t = TransformOf(TagOf(leaf));
    if (t && pick(t)) return true;
  }
  return false;
}

}  // namespace dm
