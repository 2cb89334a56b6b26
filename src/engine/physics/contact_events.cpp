// Trigger and collision notices from Bullet's manifolds: pairs of this step against the last.
#include "engine/physics/contact_events.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody.h"

namespace dm {
namespace {

// Points farther apart than this are Bullet's look-ahead, not a touch (m).
constexpr float kTouchDistance = 0.001f;

// Velocity of the body at a world point: v + w x r, with r the arm from the centre of mass. A spin
// of (0,0,2) and an arm of (1,0,0) add (0,2,0). It reads the velocities kept in the body state
// rather than Bullet's present ones, which the solver may already have changed in answering the
// contact. A collider without a body counts as standing still.
Vector3 PreStepPointVelocity(const ColliderState* c, const Vector3& point) {
  const BodyState* b = c->body ? c->body : c->rider;
  if (!b || !b->body) return Vector3(0);
  Vector3 r = point - FromBt(b->body->getCenterOfMassPosition());
  return b->preStepVelocity + glm::cross(b->preStepAngularVelocity, r);
}

// Must order pairs exactly as the sort in Gather does, or the walk over both lists would miss
// matches. The first id decides and the second breaks ties: (3,9) comes before (4,1).
bool PairLess(std::int64_t a0, std::int64_t b0, std::int64_t a1, std::int64_t b1) {
  return a0 != a1 ? a0 < a1 : b0 < b1;
}

}  // namespace

// Collects touching points and overlaps, sorts them by pair, folds them into one entry per pair
// and compares those with the last call's pairs. Events are appended, so several calls may run
// before one Deliver. Stale pairs have to go first, because the exit branch below follows their
// raw collider pointers.
void ContactEvents::Gather(btDispatcher* dispatcher, const std::vector<TriggerOverlap>& triggerOverlaps,
                           const HandleList<ColliderState>& live) {
  // Pairs of colliders that left the world since the last step end without notices.
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(),
                                 [&live](const Pair& p) { return !live.Valid(p.ha) || !live.Valid(p.hb); }),
                  previous_.end());
  points_.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
    const int n = manifold->getNumContacts();
    if (n == 0) continue;
    auto* tag0 = static_cast<const ObjectTag*>(manifold->getBody0()->getUserPointer());
    auto* tag1 = static_cast<const ObjectTag*>(manifold->getBody1()->getUserPointer());
    if (!tag0 || !tag1) continue;
    for (int i = 0; i < n; ++i) {
      const btManifoldPoint& pt = manifold->getContactPoint(i);
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderState* c0 = ResolveCollider(tag0, pt.m_index0);
      ColliderState* c1 = ResolveCollider(tag1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      Point p;
      p.manifold = m;
      p.index = i;
      p.contact.separation = pt.getDistance();
      std::int64_t id0 = c0->owner->GetInstanceID(), id1 = c1->owner->GetInstanceID();
      // Bullet's normal points from body 1 towards body 0.
      Vector3 normal0 = FromBt(pt.m_normalWorldOnB);
      // The smaller instance id always becomes side a, so a pair keeps one key whichever way round
      // Bullet lists its bodies. The normal must point towards a: with ids 12 and 7, body 1 is a
      // and the normal is flipped.
      if (id0 < id1) {
        p.idA = id0, p.idB = id1, p.a = c0, p.b = c1;
        p.contact.point = FromBt(pt.getPositionWorldOnA());
        p.contact.normal = normal0;
      } else {
        p.idA = id1, p.idB = id0, p.a = c1, p.b = c0;
        p.contact.point = FromBt(pt.getPositionWorldOnB());
        p.contact.normal = -normal0;
      }
      p.contact.thisCollider = p.a->owner;
      p.contact.otherCollider = p.b->owner;
      points_.push_back(p);
    }
  }
  // Overlaps carry no contact: trigger notices need only the pair.
  for (int k = 0; k < static_cast<int>(triggerOverlaps.size()); ++k) {
    ColliderState* c0 = triggerOverlaps[k].trigger;
    ColliderState* c1 = triggerOverlaps[k].other;
    if (!c0 || !c1 || c0 == c1) continue;
    Point p{};
    // No manifold has index -1, so overlaps sort ahead of real contacts of the same pair.
    p.manifold = -1;
    p.index = k;
    std::int64_t id0 = c0->owner->GetInstanceID(), id1 = c1->owner->GetInstanceID();
    if (id0 < id1) {
      p.idA = id0, p.idB = id1, p.a = c0, p.b = c1;
    } else {
      p.idA = id1, p.idB = id0, p.a = c1, p.b = c0;
    }
    p.contact.thisCollider = p.a->owner;
    p.contact.otherCollider = p.b->owner;
    points_.push_back(p);
  }
  // Brings the points of one pair next to each other, which the folding below relies on. Manifold
  // and index settle ties, since std::sort keeps no order among equals.
  std::sort(points_.begin(), points_.end(), [](const Point& x, const Point& y) {
    if (x.idA != y.idA) return x.idA < y.idA;
    if (x.idB != y.idB) return x.idB < y.idB;
    return x.manifold != y.manifold ? x.manifold < y.manifold : x.index < y.index;
  });

  current_.clear();
  for (int i = 0; i < static_cast<int>(points_.size()); ++i) {
    const Point& p = points_[i];
    // Points of the pairs (3,9), (3,9), (4,1) become two entries: first 0 with count 2, then first
    // 2 with count 1.
    if (!current_.empty() && current_.back().idA == p.idA && current_.back().idB == p.idB) {
      ++current_.back().count;
      continue;
    }
    bool trigger = p.a->tag.kind == ObjectTag::Kind::Trigger || p.b->tag.kind == ObjectTag::Kind::Trigger;
    current_.push_back({p.idA, p.idB, p.a, p.b, p.a->handle, p.b->handle, trigger, i, 1});
  }

  // Walk both sorted lists: new pairs enter, kept pairs stay, missing pairs exit.
  size_t i = 0, j = 0;
  // With (1,2), (3,4) before and (1,2), (2,5) now, (1,2) is kept, (2,5) enters and (3,4) exits.
  while (i < current_.size() || j < previous_.size()) {
    bool takeCurrent = j == previous_.size() ||
                       (i < current_.size() && PairLess(current_[i].idA, current_[i].idB, previous_[j].idA, previous_[j].idB));
    bool same = i < current_.size() && j < previous_.size() && current_[i].idA == previous_[j].idA &&
                current_[i].idB == previous_[j].idB;
    if (same) {
      // A solid pair that goes on touching makes no event; its collision was reported when it
      // began.
      if (current_[i].trigger) events_.push_back({Kind::Stay, current_[i].a->owner, current_[i].b->owner, Vector3(0), 0, 0});
      ++i, ++j;
    } else if (takeCurrent) {
      const Pair& p = current_[i];
      if (p.trigger) {
        events_.push_back({Kind::Enter, p.a->owner, p.b->owner, Vector3(0), 0, 0});
      } else {
        const ContactPoint& first = points_[p.first].contact;
        // Velocity of b as seen from a, taken at the pair's first point only.
        Vector3 rel = PreStepPointVelocity(p.b, first.point) - PreStepPointVelocity(p.a, first.point);
        // The points are copied because points_ is emptied by the next Gather, while the event
        // waits for Deliver. The event keeps an index, which stays good when contacts_ grows.
        int start = static_cast<int>(contacts_.size());
        for (int k = 0; k < p.count; ++k) contacts_.push_back(points_[p.first + k].contact);
        events_.push_back({Kind::Collision, p.a->owner, p.b->owner, rel, start, p.count});
      }
      ++i;
    } else {
      const Pair& p = previous_[j];
      if (p.trigger) events_.push_back({Kind::Exit, p.a->owner, p.b->owner, Vector3(0), 0, 0});
      ++j;
    }
  }
  previous_.swap(current_);
}

// Forgets the known pairs too, so those still touching enter again at the next Gather. The lists
// Deliver is working through are left alone.
void ContactEvents::Clear() {
  previous_.clear();
  current_.clear();
  events_.clear();
  contacts_.clear();
}

void ContactEvents::Deliver() {
  // Handlers may step nothing, but they may enable colliders that queue nothing new here;
  // deliver from a copy so the lists stay put while foreign code runs.
  delivering_.swap(events_);
  // Has to move together with the events, whose first and count index into it.
  deliveringContacts_.swap(contacts_);
  events_.clear();
  contacts_.clear();
  for (const Event& e : delivering_) {
    Notify(e, true);
    Notify(e, false);
  }
  delivering_.clear();
  deliveringContacts_.clear();
}

// Tells one side of the event. Both handles are looked up afresh, since the other side's handlers
// may have destroyed or disabled either collider; then even an exit goes unsent.
void ContactEvents::Notify(const Event& e, bool sideA) {
  Collider* self = sideA ? e.a.Get() : e.b.Get();
  Collider* other = sideA ? e.b.Get() : e.a.Get();
  if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
  unsigned notice = 0;
  switch (e.kind) {
    case Kind::Enter: notice = GameObject::kTriggerEnter; break;
    case Kind::Stay: notice = GameObject::kTriggerStay; break;
    case Kind::Exit: notice = GameObject::kTriggerExit; break;
    case Kind::Collision: notice = GameObject::kCollisionEnter; break;
  }
  Rigidbody* body = self->attachedRigidbody();
  GameObject* targets[2] = {self->gameObject(), body ? body->gameObject() : nullptr};
  // A collider on the body's own object would otherwise be told twice.
  if (targets[1] == targets[0]) targets[1] = nullptr;
  // Most components handle no notice: objects without a handler for this one are passed over.
  bool anyHandler = false;
  for (GameObject* go : targets) anyHandler = anyHandler || (go && (go->physicsNotices() & notice));
  if (!anyHandler) return;
  if (e.kind == Kind::Collision) {
    Rigidbody* otherBody = other->attachedRigidbody();
    // collision_ is a single member, refilled for each collision notice.
    collision_.collider = other;
    collision_.rigidbody = otherBody;
    collision_.gameObject = otherBody ? otherBody->gameObject() : other->gameObject();
    collision_.transform = collision_.gameObject->transform();
    // Stored as b relative to a: for (0,-3,0), side a gets that value and side b gets (0,3,0).
    collision_.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    collision_.contacts.clear();
    for (int k = 0; k < e.count; ++k) {
      ContactPoint cp = deliveringContacts_[e.first + k];
      if (!sideA) {
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
      }
      collision_.contacts.push_back(cp);
    }
  }
  for (GameObject* go : targets) {
    // Read again per object: a handler on the first may have added a component to the second.
    if (!go || !go->activeInHierarchy() || !(go->physicsNotices() & notice)) continue;
    // Index loop: a handler may add components to its own object.
    for (size_t k = 0; k < go->components().size(); ++k) {
      Component* c = go->components()[k].get();
      if (!(c->physicsNotices() & notice) || !c->isActiveAndEnabled()) continue;
      switch (e.kind) {
        case Kind::Enter: c->OnTriggerEnter(other); break;
        case Kind::Stay: c->OnTriggerStay(other); break;
        case Kind::Exit: c->OnTriggerExit(other); break;
        case Kind::Collision: c->OnCollisionEnter(collision_); break;
      }
      // The handler may have destroyed or disabled the other side.
      if (!(sideA ? e.b.Get() : e.a.Get())) return;
    }
  }
}

}  // namespace dm
