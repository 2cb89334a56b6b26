// Bullet shapes for boxes, spheres, capsules, convex hulls and static triangle meshes.
#include "engine/physics/shape_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_convert.h"

namespace dm {
namespace {

// Turns a ShapeDesc and a scale into a ShapeHolder carrying the Bullet shape and a volume. Boxes,
// spheres and capsules are computed directly from absolute sizes, with a minimum extent. Meshes
// first pass through CollectMesh, which fills the holder's vertex and index arrays; these then
// feed either a convex hull or a static triangle mesh. The triangle mesh goes on reading those
// arrays, so the holder must live as long as its shape.
constexpr float kMinExtent = 0.001f;  // m; thinner shapes make the solver jitter
constexpr float kHullMargin = 0.01f;  // m; Bullet's default 4 cm would inflate small hulls

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Scaled mesh vertices, and the triangles whose indices are in range.
bool CollectMesh(const CollisionMesh& mesh, const Vector3& scale, ShapeHolder& h, const std::string& name) {
  h.vertices.reserve(mesh.vertices.size());
  for (const Vector3& v : mesh.vertices) h.vertices.push_back(ToBt(v * scale));
  const int count = static_cast<int>(mesh.vertices.size());
  int dropped = 0;
  // Stops before an incomplete last triple: 7 indices give two triangles, and the seventh is
  // ignored.
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++dropped;
      continue;
    }
    h.indices.insert(h.indices.end(), {a, b, c});
  }
  // Leftover indices also warn, even when the dropped count is 0.
  if (dropped > 0 || mesh.triangles.size() % 3 != 0) {
    Log::Warning(Str("MeshCollider on \"", name, "\": ", dropped,
                     " triangles with indices out of range were left out; check the mesh data"));
  }
  return !h.indices.empty();
}

// The box Bullet works out for a triangle mesh it is not handed one for: along each axis the
// first vertex, in triangle order, that reaches furthest each way (and no margin yet). Handed
// this box, Bullet builds the same tree without six walks over every triangle to find it.
// False for coordinates too large for those walks to take every triangle: Bullet finds it then.
bool MeshBox(const std::vector<btVector3>& vertices, const std::vector<int>& indices, btVector3& lo, btVector3& hi) {
  constexpr btScalar kFar = 1e18f;
  for (int axis = 0; axis < 3; ++axis) {
    btScalar most = -BT_LARGE_FLOAT, least = BT_LARGE_FLOAT;
    for (int index : indices) {
      const btScalar v = vertices[static_cast<size_t>(index)][axis];
      if (!(std::fabs(v) < kFar)) return false;
      if (v > most) most = v;
      if (v < least) least = v;
    }
    hi[axis] = most + btScalar(0);  // as Bullet adds the shape's margin, still 0 then
    lo[axis] = least - btScalar(0);
  }
  return true;
}

}  // namespace

btIndexedMesh IndexedPart(const std::vector<btVector3>& vertices, const std::vector<int>& indices) {
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
  part.m_vertexStride = sizeof(btVector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  return part;
}

std::unique_ptr<ShapeHolder> BuildShape(const ShapeDesc& desc, const Vector3& scale, bool moving,
                                        const std::string& objectName) {
  auto h = std::make_unique<ShapeHolder>();
  const Vector3 s = glm::abs(scale);
  switch (desc.kind) {
    case ShapeDesc::Kind::Box: {
      Vector3 half = glm::max(glm::abs(desc.size) * s * 0.5f, Vector3(kMinExtent));
      h->shape = std::make_unique<btBoxShape>(ToBt(half));
      h->volume = 8 * half.x * half.y * half.z;
      break;
    }
    case ShapeDesc::Kind::Sphere: {
      float r = std::max(std::fabs(desc.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
      h->shape = std::make_unique<btSphereShape>(r);
      h->volume = 4.18879f * r * r * r;
      break;
    }
    case ShapeDesc::Kind::Capsule: {
      int axis = std::clamp(desc.direction, 0, 2);
      float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
      float across = axis == 0 ? MaxAbs(s.y, s.z) : axis == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
      float r = std::max(std::fabs(desc.radius) * across, kMinExtent);
      float cylinder = std::max(std::fabs(desc.height) * along - 2 * r, 0.0f);
      if (axis == 0) {
        h->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      } else if (axis == 1) {
        h->shape = std::make_unique<btCapsuleShape>(r, cylinder);
      } else {
        h->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      }
      h->volume = 3.14159f * r * r * cylinder + 4.18879f * r * r * r;
      break;
    }
    case ShapeDesc::Kind::ConvexHull:
    case ShapeDesc::Kind::TriangleMesh: {
      if (!desc.mesh || !CollectMesh(*desc.mesh, scale, *h, objectName)) {
        Log::Warning(Str("MeshCollider on \"", objectName, "\" has no usable triangles; it collides with nothing"));
        return nullptr;
      }
      bool hull = desc.kind == ShapeDesc::Kind::ConvexHull || moving;
      if (desc.kind == ShapeDesc::Kind::TriangleMesh && moving) {
        Log::Warning(Str("MeshCollider on \"", objectName,
                         "\" moves with a body but is not convex; using its convex hull (set convex)"));
      }
      if (hull) {
        auto shape = std::make_unique<btConvexHullShape>();
        for (const btVector3& v : h->vertices) shape->addPoint(v, false);
        shape->recalcLocalAabb();
        shape->setMargin(kHullMargin);
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = hi - lo;
        h->volume = e.x() * e.y() * e.z();
        h->shape = std::move(shape);
      } else {
        const btIndexedMesh part = IndexedPart(h->vertices, h->indices);
        h->meshInterface = std::make_unique<btTriangleIndexVertexArray>();
        h->meshInterface->addIndexedMesh(part, PHY_INTEGER);
        btVector3 lo, hi;
        if (MeshBox(h->vertices, h->indices, lo, hi)) h->meshInterface->setPremadeAabb(lo, hi);
        h->shape = std::make_unique<btBvhTriangleMeshShape>(h->meshInterface.get(), true);
        // Rays pass by where the mesh has nothing at their height, without walking its tree.
        h->rayGrid = MeshRayGrid::Build(h->vertices, h->indices);
        h->shape->setUserPointer(h->rayGrid.get());
      }
      break;
    }
  }
  return h;
}

std::shared_ptr<ShapeHolder> MeshShapeCache::Shape(const ShapeDesc& desc, const Vector3& scale, bool moving,
                                                   const std::string& objectName) {
  if (desc.kind != ShapeDesc::Kind::TriangleMesh || moving || !desc.mesh) {
    return BuildShape(desc, scale, moving, objectName);
  }
  for (const Entry& e : entries_) {
    if (e.mesh.lock() == desc.mesh && e.scale == scale) return e.shape;
  }
  // A shape no collider holds any more goes once a mesh of another track is asked for, so
  // the cache keeps at most the last track's shapes beyond those in use.
  std::erase_if(entries_, [](const Entry& e) { return e.mesh.expired() || e.shape.use_count() == 1; });
  std::shared_ptr<ShapeHolder> built = BuildShape(desc, scale, moving, objectName);
  if (built) entries_.push_back({desc.mesh, scale, built});
  return built;
}

}  // namespace dm
