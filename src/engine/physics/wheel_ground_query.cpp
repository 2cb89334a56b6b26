// One broadphase query per body for its wheels' rays, then ray tests against what it found:
// meshes through their triangles near the rays, every other shape through Bullet's own test.
#include "engine/physics/wheel_ground_query.h"

#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/ray_shapes.h"

namespace dm {
namespace {

const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

// The objects whose boxes meet the query box and that may be ground for some wheel.
struct Gather : btBroadphaseAabbCallback {
  Gather(const BodyState* skip, unsigned mask, std::vector<btCollisionObject*>& out)
      : skip(skip), mask(mask), out(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const ObjectTag* tag = object ? TagOf(object) : nullptr;
    if (!tag || !tag->hasShape || tag->kind == ObjectTag::Kind::Trigger) return true;
    if (tag->kind == ObjectTag::Kind::Body && tag->body == skip) return true;
    if ((mask >> tag->layer) & 1u) out.push_back(object);
    return true;
  }
  const BodyState* skip;
  unsigned mask;
  std::vector<btCollisionObject*>& out;
};

// A mesh's triangles inside the query box, in the mesh's own frame, read straight from the
// arrays the mesh was built from: Bullet's own walk locks and unlocks them per triangle.
template <typename Triangle>
struct CollectTriangles : btNodeOverlapCallback {
  CollectTriangles(const ShapeHolder& mesh, std::vector<Triangle>& out) : mesh(mesh), out(out) {}
  void processNode(int, int triangle) override {
    const int* index = &mesh.indices[static_cast<size_t>(triangle) * 3];
    const btVector3& a = mesh.vertices[static_cast<size_t>(index[0])];
    const btVector3& b = mesh.vertices[static_cast<size_t>(index[1])];
    const btVector3& c = mesh.vertices[static_cast<size_t>(index[2])];
    const btVector3 normal = (b - a).cross(c - a);
    Triangle tri{a, b, c, normal, a, a, a.dot(normal)};
    tri.lo.setMin(b);
    tri.lo.setMin(c);
    tri.hi.setMax(b);
    tri.hi.setMax(c);
    out.push_back(tri);
  }
  const ShapeHolder& mesh;
  std::vector<Triangle>& out;
};

// Bullet's setMin and setMax per component (b < a ? b : a, NaN handling included), in a
// form the compiler makes without branches.
btVector3 Least(const btVector3& a, const btVector3& b) {
  return btVector3(b.x() < a.x() ? b.x() : a.x(), b.y() < a.y() ? b.y() : a.y(), b.z() < a.z() ? b.z() : a.z());
}
btVector3 Most(const btVector3& a, const btVector3& b) {
  return btVector3(b.x() > a.x() ? b.x() : a.x(), b.y() > a.y() ? b.y() : a.y(), b.z() > a.z() ? b.z() : a.z());
}

bool Inside(const btVector3& lo, const btVector3& hi, const btVector3& outerLo, const btVector3& outerHi) {
  return lo.x() >= outerLo.x() && lo.y() >= outerLo.y() && lo.z() >= outerLo.z() && hi.x() <= outerHi.x() &&
         hi.y() <= outerHi.y() && hi.z() <= outerHi.z();
}

}  // namespace

void WheelGroundQuery::Cast(btBroadphaseInterface& broadphase, const BodyState* skip, const std::vector<Ray>& rays,
                            const Vector3& up, std::vector<Hit>& hits) {
  hits.assign(rays.size(), Hit{});
  if (rays.empty()) return;
  unsigned mask = 0;
  for (const Ray& r : rays) mask |= r.mask;
  // The world-frame rays' box is the box of the broadphase query too.
  worldRays_.Fill(rays, nullptr);
  candidates_.clear();
  Gather gather(skip, mask, candidates_);
  broadphase.aabbTest(worldRays_.lo, worldRays_.hi, gather);
  BodyMeshes& kept = kept_[skip];
  kept.active = true;
  for (btCollisionObject* object : candidates_) {
    if (object->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
      CastAgainstMesh(object, kept, rays, up, hits);
    } else {
      CastAgainstShape(object, rays, up, hits);
    }
  }
  // Meshes this body no longer stands near give their triangles up.
  std::erase_if(kept.meshes, [](const KeptTriangles& k) { return !k.used; });
  for (KeptTriangles& k : kept.meshes) k.used = false;
}

void WheelGroundQuery::FramedRays::Fill(const std::vector<Ray>& in, const btTransform* toLocal) {
  rays.resize(in.size());
  lo = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  hi = -lo;
  for (size_t i = 0; i < in.size(); ++i) {
    End& e = rays[i];
    e.from = toLocal ? *toLocal * ToBt(in[i].from) : ToBt(in[i].from);
    e.to = toLocal ? *toLocal * ToBt(in[i].to) : ToBt(in[i].to);
    e.lo = Least(e.from, e.to);
    e.hi = Most(e.from, e.to);
    lo = Least(lo, e.lo);
    hi = Most(hi, e.hi);
  }
}

void WheelGroundQuery::ForgetIdleBodies() {
  std::erase_if(kept_, [](const auto& entry) { return !entry.second.active; });
  for (auto& entry : kept_) entry.second.active = false;
}

WheelGroundQuery::KeptTriangles& WheelGroundQuery::KeptFor(BodyMeshes& kept, const btCollisionObject* object) {
  auto found = std::find_if(kept.meshes.begin(), kept.meshes.end(),
                            [object](const KeptTriangles& k) { return k.object == object; });
  KeptTriangles& k = found != kept.meshes.end() ? *found : kept.meshes.emplace_back();
  k.used = true;
  // An object that left the world and came back (a rebuilt shape) has a new proxy id.
  const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  const int proxyId = proxy ? proxy->m_uniqueId : -1;
  const btTransform& pose = object->getWorldTransform();
  if (k.object != object || k.proxyId != proxyId || !(k.pose == pose)) {
    k.object = object;
    k.proxyId = proxyId;
    k.pose = pose;
    k.toLocal = pose.inverse();
    k.worldFrame = pose.getBasis() == btMatrix3x3::getIdentity() && pose.getOrigin() == btVector3(0, 0, 0);
    k.triangles.clear();
    k.lo = btVector3(1, 1, 1);  // an empty box: holds no rays
    k.hi = btVector3(-1, -1, -1);
    k.hasLastRays = false;
  }
  return k;
}

void WheelGroundQuery::CastAgainstMesh(btCollisionObject* object, BodyMeshes& kept, const std::vector<Ray>& rays,
                                       const Vector3& up, std::vector<Hit>& hits) {
  const ObjectTag* tag = TagOf(object);
  auto* shape = static_cast<btBvhTriangleMeshShape*>(object->getCollisionShape());
  const ShapeHolder* holder = tag->collider ? tag->collider->shape.get() : nullptr;
  if (!holder || holder->indices.empty() || !shape->getOptimizedBvh()) {
    CastAgainstShape(object, rays, up, hits);
    return;
  }
  KeptTriangles& k = KeptFor(kept, object);
  // The track's meshes sit in the world's frame. There the transform would give the same
  // numbers (x·1 + y·0 + z·0 + 0), but for the sign of a zero, which no test below sees.
  if (!k.worldFrame) localRays_.Fill(rays, &k.toLocal);
  const FramedRays& framed = k.worldFrame ? worldRays_ : localRays_;
  const btVector3& lo = framed.lo;
  const btVector3& hi = framed.hi;
  if (!Inside(lo, hi, k.lo, k.hi)) {
    // A larger box than the rays need, so the next steps' rays still fall inside it. Every
    // triangle a ray can meet lies in the smaller box too, so the rays find the same hits.
    const btVector3 margin(kKeptMargin, kKeptMargin, kKeptMargin);
    k.lo = lo - margin;
    k.hi = hi + margin;
    if (k.hasLastRays) {
      const btVector3 step = lo - k.lastRaysLo;
      for (int axis = 0; axis < 3; ++axis) {
        // Written so that a NaN looks ahead not at all.
        if (!(btFabs(step[axis]) <= kMostStep)) continue;
        (step[axis] < 0 ? k.lo : k.hi)[axis] += step[axis] * kStepsAhead;
      }
    }
    k.triangles.clear();
    CollectTriangles<Triangle> collect(*holder, k.triangles);
    shape->getOptimizedBvh()->reportAabbOverlappingNodex(&collect, k.lo, k.hi);
  }
  k.lastRaysLo = lo;
  k.hasLastRays = true;
  if (k.triangles.empty()) return;
  const btVector3 upBt = ToBt(up);
  const btMatrix3x3& basis = k.pose.getBasis();

  for (size_t i = 0; i < rays.size(); ++i) {
    const Ray& ray = rays[i];
    if (!((ray.mask >> tag->layer) & 1u)) continue;
    Hit& best = hits[i];
    const btVector3& from = framed.rays[i].from;
    const btVector3& to = framed.rays[i].to;
    const btVector3& rayLo = framed.rays[i].lo;
    const btVector3& rayHi = framed.rays[i].hi;
    float closest = best.found ? best.fraction : 1.0f;
    btVector3 closestNormal(0, 0, 0);
    bool hit = false;
    // Bullet's own ray-triangle test (both faces, a small edge tolerance), so a wheel reads
    // the same ground as a scene ray does.
    for (const Triangle& t : k.triangles) {
      // Most triangles of the box lie beside this ray: a bounds test turns them away cheaply.
      if (t.hi.x() < rayLo.x() || t.lo.x() > rayHi.x() || t.hi.z() < rayLo.z() || t.lo.z() > rayHi.z() ||
          t.hi.y() < rayLo.y() || t.lo.y() > rayHi.y()) {
        continue;
      }
      const btVector3& n = t.normal;
      const btScalar distA = n.dot(from) - t.offset, distB = n.dot(to) - t.offset;
      if (distA * distB >= 0) continue;
      const btScalar fraction = distA / (distA - distB);
      if (!(fraction < closest)) continue;
      const btScalar tolerance = n.length2() * btScalar(-0.0001);
      const btVector3 point = from.lerp(to, fraction);
      const btVector3 p0 = t.v0 - point, p1 = t.v1 - point, p2 = t.v2 - point;
      if (p0.cross(p1).dot(n) < tolerance || p1.cross(p2).dot(n) < tolerance || p2.cross(p0).dot(n) < tolerance) continue;
      btVector3 worldNormal = basis * (distA <= 0 ? -n : n);
      worldNormal.normalize();
      if (worldNormal.dot(upBt) < ray.minUpDot) continue;
      closest = fraction;
      closestNormal = worldNormal;
      hit = true;
    }
    if (!hit) continue;
    best.found = true;
    best.tag = tag;
    best.collider = ResolveCollider(tag, -1);
    best.fraction = closest;
    best.point = ray.from + (ray.to - ray.from) * closest;
    best.normal = FromBt(closestNormal);
  }
}

void WheelGroundQuery::CastAgainstShape(btCollisionObject* object, const std::vector<Ray>& rays, const Vector3& up,
                                        std::vector<Hit>& hits) {
  const ObjectTag* tag = TagOf(object);
  for (size_t i = 0; i < rays.size(); ++i) {
    const Ray& ray = rays[i];
    if (!((ray.mask >> tag->layer) & 1u)) continue;
    Hit& best = hits[i];
    ShapeRayHit h;
    // Steeper faces (walls) are passed through.
    const RayFaceFilter filter{ToBt(up), ray.minUpDot};
    if (!RayTestObject(object, ToBt(ray.from), ToBt(ray.to), best.found ? best.fraction : 1.0f, filter, h)) continue;
    best.found = true;
    best.tag = tag;
    best.fraction = h.fraction;
    best.point = FromBt(h.point);
    best.normal = Vec3::Normalized(FromBt(h.normal));
    best.collider = ResolveCollider(tag, h.child);
  }
}

}  // namespace dm
