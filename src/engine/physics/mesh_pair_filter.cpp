// What Bullet's convex-against-mesh test does on a pair with no contact point and no triangle
// within the convex's box grown by the mesh's margin: it walks the mesh's tree, takes no
// triangle, refreshes nothing, and keeps its manifold. A compound first refreshes its parts'
// manifolds that hold points, makes the algorithm of a part whose box has come to meet the
// mesh's, and frees that of a part whose box has left it. Saying no to all of those here
// means skipping the pair leaves everything as Bullet would have left it.
#include "engine/physics/mesh_pair_filter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "engine/physics/mesh_ray_grid.h"

namespace dm {
namespace {

// Room for rounding between these sums and Bullet's own (m): a box this close to a decision
// is handed to Bullet.
constexpr btScalar kSlack = 0.05f;

// The compound algorithm's record of its parts, which Bullet keeps to itself.
struct CompoundParts : btCompoundCollisionAlgorithm {
  static int Revision(const btCompoundCollisionAlgorithm& a) { return a.*(&CompoundParts::m_compoundShapeRevision); }
  static int Count(const btCompoundCollisionAlgorithm& a) { return (a.*(&CompoundParts::m_childCollisionAlgorithms)).size(); }
};

const MeshRayGrid* GridOf(const btCollisionShape* s) {
  if (s->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
  if (s->getLocalScaling() != btVector3(1, 1, 1)) return nullptr;
  return static_cast<const MeshRayGrid*>(s->getUserPointer());
}

// Whether the boxes meet on every axis by more than the slack / miss on one by more than it.
bool SurelyMeet(const btVector3& lo0, const btVector3& hi0, const btVector3& lo1, const btVector3& hi1) {
  for (int k = 0; k < 3; ++k) {
    if (!(lo0[k] + kSlack <= hi1[k] && hi0[k] - kSlack >= lo1[k])) return false;
  }
  return true;
}

// Whether box 0 lies inside box 1 shrunk by the slack on every side.
bool SurelyInside(const btVector3& lo0, const btVector3& hi0, const btVector3& lo1, const btVector3& hi1) {
  for (int k = 0; k < 3; ++k) {
    if (!(lo0[k] - kSlack >= lo1[k] && hi0[k] + kSlack <= hi1[k])) return false;
  }
  return true;
}

bool SurelyMiss(const btVector3& lo0, const btVector3& hi0, const btVector3& lo1, const btVector3& hi1) {
  for (int k = 0; k < 3; ++k) {
    if (lo0[k] - kSlack > hi1[k] || hi0[k] + kSlack < lo1[k]) return true;
  }
  return false;
}

// No triangle of the mesh near the box LO-HI of the mesh's frame: Bullet takes the triangles
// meeting a shape's box in the mesh's frame, grown by the mesh's margin.
bool ClearOfTriangles(const btVector3& lo, const btVector3& hi, const btCollisionObject* mesh, const MeshRayGrid& grid) {
  const btScalar margin = mesh->getCollisionShape()->getMargin();
  const btVector3 grow(margin, margin, margin);
  return !grid.MayTouch(lo - grow, hi + grow);
}

// The same for the convex SHAPE at world POSE.
bool ClearOfTriangles(const btCollisionShape* shape, const btTransform& pose, const btCollisionObject* mesh,
                      const MeshRayGrid& grid) {
  btVector3 lo, hi;
  shape->getAabb(mesh->getWorldTransform().inverse() * pose, lo, hi);
  return ClearOfTriangles(lo, hi, mesh, grid);
}

// The same for the whole of OBJECT. A mesh placed where the world's axes are (as a track's
// are) has the object's world box as its box in the mesh's frame: the same numbers, so the
// box this dispatch already holds serves.
bool ClearOfTriangles(const btCollisionObject* object, const btCollisionObject* mesh, const MeshRayGrid& grid,
                      DispatchBoxes& boxes) {
  if (!(mesh->getWorldTransform() == btTransform::getIdentity())) {
    return ClearOfTriangles(object->getCollisionShape(), object->getWorldTransform(), mesh, grid);
  }
  btVector3 lo, hi;
  boxes.Of(object, lo, hi);
  return ClearOfTriangles(lo, hi, mesh, grid);
}

}  // namespace

bool MeshPairFilter::Idle(const btCollisionObject* a, const btCollisionObject* b, btCollisionAlgorithm& algorithm,
                          DispatchBoxes& boxes) {
  const MeshRayGrid* grid = GridOf(a->getCollisionShape());
  const btCollisionObject* mesh = a;
  const btCollisionObject* other = b;
  if (!grid) {
    grid = GridOf(b->getCollisionShape());
    mesh = b;
    other = a;
  }
  if (!grid) return false;
  const btCollisionShape* shape = other->getCollisionShape();

  // Every point the pair holds would be refreshed (and might be dropped): any at all, Bullet.
  manifolds_.resize(0);
  algorithm.getAllContactManifolds(manifolds_);
  for (int m = 0; m < manifolds_.size(); ++m) {
    if (manifolds_[m]->getNumContacts() > 0) return false;
  }

  if (shape->isConvex()) return ClearOfTriangles(other, mesh, *grid, boxes);
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE || gCompoundChildShapePairCallback) return false;

  // A compound against a mesh: Bullet's compound algorithm with one algorithm per part.
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  const auto& parts = static_cast<const btCompoundCollisionAlgorithm&>(algorithm);
  if (CompoundParts::Revision(parts) != compound->getUpdateRevision()) return false;  // would rebuild
  if (CompoundParts::Count(parts) != compound->getNumChildShapes()) return false;
  btVector3 meshLo, meshHi;
  boxes.Of(mesh, meshLo, meshHi);
  const btTransform& pose = other->getWorldTransform();
  // The compound's box holds each part's box. Deep inside the mesh's box (a truck on a track
  // whose mesh spans it), every part must have its algorithm, and one look at the grid with
  // the whole box answers for all of them.
  btVector3 lo, hi;
  boxes.Of(other, lo, hi);
  if (SurelyInside(lo, hi, meshLo, meshHi)) {
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      if (!parts.getChildAlgorithm(i) || !compound->getChildShape(i)->isConvex()) return false;
    }
    return ClearOfTriangles(other, mesh, *grid, boxes);
  }
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const btCollisionShape* part = compound->getChildShape(i);
    if (!part->isConvex()) return false;
    const btTransform partPose = pose * compound->getChildTransform(i);
    part->getAabb(partPose, lo, hi);
    if (parts.getChildAlgorithm(i)) {
      // Kept by Bullet while the part's box meets the mesh's; then it walks the mesh.
      if (!SurelyMeet(lo, hi, meshLo, meshHi) || !ClearOfTriangles(part, partPose, mesh, *grid)) return false;
    } else if (!SurelyMiss(lo, hi, meshLo, meshHi)) {
      return false;  // Bullet would make the part's algorithm (and its manifold) now
    }
  }
  return true;
}

}  // namespace dm
