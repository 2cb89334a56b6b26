// ContactEvents: turns Bullet's contact manifolds after a step into trigger enter/stay/exit
// and collision-enter notices, and delivers them to the components of both sides.
// Private to the physics folder.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collision.h"
#include "engine/physics/handle_list.h"
#include "engine/physics/trigger_overlaps.h"

class btDispatcher;

namespace dm {

class Collider;
class Rigidbody;
struct ColliderState;

class ContactEvents {
 public:
  // Reads every manifold of DISPATCHER and the trigger overlaps it found without any, and
  // queues the notices of this step. LIVE are the world's colliders: a pair whose collider
  // has left it since ends without notices.
  void Gather(btDispatcher* dispatcher, const std::vector<TriggerOverlap>& triggerOverlaps,
              const HandleList<ColliderState>& live);
  // Calls the queued notices, then clears them.
  void Deliver();
  void Clear();

 private:
  struct Point {
    std::int64_t idA, idB;  // idA < idB: the pair's order
    int manifold, index;    // tie-breakers that keep the order repeatable (-1: a trigger overlap)
    ColliderState* a;
    ColliderState* b;
    ContactPoint contact;   // as seen from a
  };
  struct Pair {
    std::int64_t idA, idB;
    ColliderState* a;
    ColliderState* b;
    PhysicsHandle ha, hb;  // read before a or b is followed: either may be gone by the next step
    bool trigger;
    int first, count;  // contacts in points_
  };
  enum class Kind { Enter, Stay, Exit, Collision };
  struct Event {
    Kind kind;
    Ref<Collider> a, b;
    Vector3 relativeVelocity;  // of b relative to a
    int first, count;          // contacts in contacts_, as seen from a
  };

  void Notify(const Event& e, bool sideA);

  std::vector<Point> points_;
  std::vector<Pair> previous_, current_;
  std::vector<Event> events_, delivering_;
  std::vector<ContactPoint> contacts_, deliveringContacts_;
  Collision collision_;  // reused for every collision notice
};

}  // namespace dm
