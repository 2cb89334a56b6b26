// Box trigger pairs without contact points: the separating-axis test Bullet's box-box test
// starts with, and nothing after it.
#include "engine/physics/trigger_overlaps.h"

#include "engine/physics/physics_state.h"

namespace dm {
namespace {

const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

bool IsBox(const btCollisionShape* s) { return s->getShapeType() == BOX_SHAPE_PROXYTYPE; }

btVector3 Half(const btCollisionShape* box) { return static_cast<const btBoxShape*>(box)->getHalfExtentsWithMargin(); }

bool AllBoxes(const btCollisionShape* s) {
  if (IsBox(s)) return true;
  if (s->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
  const auto* compound = static_cast<const btCompoundShape*>(s);
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    if (!IsBox(compound->getChildShape(i))) return false;
  }
  return compound->getNumChildShapes() > 0;
}

// How far inside box A the centre of box B must lie for the answer to be known at once (m),
// and the largest box A that may take that shortcut (m): see BoxesOverlap.
constexpr btScalar kInsideMargin = 0.01f;
constexpr btScalar kMaxShortcutHalf = 1000;

}  // namespace

bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB) {
  // Bullet's test works on the columns of both bases and the offset in box A's frame; the
  // sums below keep its order of terms, so a pair on the edge of touching gets its answer.
  const btMatrix3x3& ra = a.getBasis();
  const btMatrix3x3& rb = b.getBasis();
  const btVector3 p = b.getOrigin() - a.getOrigin();
  btScalar pp[3], A[3], B[3], R[3][3], Q[3][3];
  bool centreInside = true;
  for (int i = 0; i < 3; ++i) {
    pp[i] = ra[0][i] * p[0] + ra[1][i] * p[1] + ra[2][i] * p[2];
    A[i] = halfA[i];
    B[i] = halfB[i];
    centreInside = centreInside && btFabs(pp[i]) <= A[i] - kInsideMargin && A[i] <= kMaxShortcutHalf;
  }
  // B's centre well inside A (a truck in a checkpoint): every sum below would come out on the
  // overlapping side by at least the margin or Bullet's edge widening, far more than their
  // rounding for boxes under a kilometre, so the answer is already known.
  if (centreInside) return true;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      R[i][j] = ra[0][i] * rb[0][j] + ra[1][i] * rb[1][j] + ra[2][i] * rb[2][j];
      Q[i][j] = btFabs(R[i][j]);
    }
  }
  // Box A's faces, then box B's.
  for (int i = 0; i < 3; ++i) {
    if (btFabs(pp[i]) - (A[i] + B[0] * Q[i][0] + B[1] * Q[i][1] + B[2] * Q[i][2]) > 0) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar d = rb[0][j] * p[0] + rb[1][j] * p[1] + rb[2][j] * p[2];
    if (btFabs(d) - (A[0] * Q[0][j] + A[1] * Q[1][j] + A[2] * Q[2][j] + B[j]) > 0) return false;
  }
  // Edge against edge: Bullet widens these by a hair so that parallel edges do not separate.
  for (auto& row : Q) {
    for (btScalar& q : row) q += btScalar(1.0e-5);
  }
  for (int j = 0; j < 3; ++j) {
    const int j1 = j == 0 ? 1 : 0, j2 = j == 2 ? 1 : 2;  // B's other two axes, in order
    const btScalar e[3] = {
        btFabs(pp[2] * R[1][j] - pp[1] * R[2][j]) - (A[1] * Q[2][j] + A[2] * Q[1][j] + B[j1] * Q[0][j2] + B[j2] * Q[0][j1]),
        btFabs(pp[0] * R[2][j] - pp[2] * R[0][j]) - (A[0] * Q[2][j] + A[2] * Q[0][j] + B[j1] * Q[1][j2] + B[j2] * Q[1][j1]),
        btFabs(pp[1] * R[0][j] - pp[0] * R[1][j]) - (A[0] * Q[1][j] + A[1] * Q[0][j] + B[j1] * Q[2][j2] + B[j2] * Q[2][j1]),
    };
    for (btScalar s : e) {
      if (s > SIMD_EPSILON) return false;
    }
  }
  return true;
}

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(&TriggerDispatcher::NearCallback);
}

void TriggerDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
  overlaps_.clear();
  boxes_.Clear();
  idleMeshPairs_ = 0;
  btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
}

void TriggerDispatcher::ForgetTriggerOverlaps(const ColliderState* c) {
  std::erase_if(overlaps_, [c](const TriggerOverlap& o) { return o.trigger == c || o.other == c; });
}

void TriggerDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  auto& self = static_cast<TriggerDispatcher&>(dispatcher);
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // A pair Bullet has started on stays with Bullet, unless its test would change nothing. A
  // pair's first test is always Bullet's, so its manifolds come in Bullet's order.
  if (pair.m_algorithm) {
    if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE && self.meshPairs_.Idle(o0, o1, *pair.m_algorithm, self.boxes_)) {
      ++self.idleMeshPairs_;
      return;
    }
  } else if (self.TestBoxes(o0, o1)) {
    return;
  }
  defaultNearCallback(pair, dispatcher, info);
}

bool TriggerDispatcher::TestBoxes(const btCollisionObject* o0, const btCollisionObject* o1) {
  const ObjectTag* t0 = TagOf(o0);
  const ObjectTag* t1 = TagOf(o1);
  if (!t0 || !t1) return false;
  const bool firstIsTrigger = t0->kind == ObjectTag::Kind::Trigger;
  if (!firstIsTrigger && t1->kind != ObjectTag::Kind::Trigger) return false;
  const btCollisionObject* trigger = firstIsTrigger ? o0 : o1;
  const btCollisionObject* other = firstIsTrigger ? o1 : o0;
  const btCollisionShape* box = trigger->getCollisionShape();
  const btCollisionShape* shape = other->getCollisionShape();
  if (!IsBox(box) || !AllBoxes(shape)) return false;
  if (!needsCollision(o0, o1)) return true;

  const btTransform& boxPose = trigger->getWorldTransform();
  const btVector3 boxHalf = Half(box);
  btVector3 boxLo, boxHi;
  boxes_.Of(trigger, boxLo, boxHi);
  int parts = 0;
  const DispatchBoxes::Part* part = boxes_.PartsOf(other, parts);
  // Each part on its own, as Bullet's compound test takes them; Bullet's box test takes the
  // pair's first object as box A, and so does this one.
  for (int i = 0; i < parts; ++i) {
    const DispatchBoxes::Part& at = part[i];
    if (!TestAabbAgainstAabb2(at.lo, at.hi, boxLo, boxHi)) continue;
    const bool overlap = firstIsTrigger ? BoxesOverlap(boxPose, boxHalf, at.pose, Half(at.shape))
                                        : BoxesOverlap(at.pose, Half(at.shape), boxPose, boxHalf);
    if (overlap) overlaps_.push_back({TagOf(trigger)->collider, ResolveCollider(TagOf(other), i)});
  }
  return true;
}

}  // namespace dm
