// Rays in one neighbourhood: a single walk of the broadphase for the box they share, then each
// ray against the leaves that walk found.
#include "engine/physics/ray_neighbourhood.h"

#include <LinearMath/btAabbUtil2.h>

#include <cmath>

#include "engine/physics/closest_ray.h"
#include "engine/physics/physics_world.h"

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
  // The lone ray's walk enters a leaf when it crosses the leaf's box, reckoned as here; the
  // boxes above a leaf hold it, so a leaf crossed is never one the walk would not reach.
  const btVector3 none(0, 0, 0);
  btVector3 bounds[2];
  for (const btDbvtNode* leaf : leaves) {
    bounds[0] = leaf->volume.Mins() - none;
    bounds[1] = leaf->volume.Maxs() - none;
    btScalar tmin = 1;
    if (btRayAabb2(from, cb.m_rayDirectionInverse, cb.m_signs, bounds, tmin, 0, cb.m_lambda_max)) {
      cb.process(static_cast<const btBroadphaseProxy*>(leaf->data));
    }
  }
  return ReportHit(cb.best, cb.hitObject, dist, hit);
}

RayNeighbourhood::RayNeighbourhood(const Vector3& lo, const Vector3& hi)
    : world_(PhysicsWorld::Current()), lo_(lo - Vector3(kTaken)), hi_(hi + Vector3(kTaken)) {
  if (!world_ || !Finite(lo) || !Finite(hi) || !(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)) return;
  world_->LeavesNear(ToBt(lo - Vector3(kSlack)), ToBt(hi + Vector3(kSlack)), leaves_);
  walked_ = true;
}

bool RayNeighbourhood::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                               int layerMask) {
  hit = RaycastHit{};
  if (!world_) return false;
  btVector3 from, to;
  float dist = 0;
  if (walked_ && RaySegment(origin, direction, maxDistance, from, to, dist) && Within(from, lo_, hi_) &&
      Within(to, lo_, hi_)) {
    return world_->RaycastAmong(leaves_, origin, direction, maxDistance, layerMask, &hit);
  }
  return world_->Raycast(origin, direction, maxDistance, layerMask, &hit);
}

}  // namespace dm
