// Collision: what a component learns in OnCollisionEnter about the other side of a new contact.
#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace dm {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0};              // world position of the contact
  Vector3 normal{0};             // unit normal, pointing from the other collider towards this one
  float separation = 0;          // distance between the surfaces; negative while they overlap (m)
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, if it has one
  GameObject* gameObject = nullptr;  // the other body's object, or the other collider's without a body
  Transform* transform = nullptr;    // transform of gameObject
  Vector3 relativeVelocity{0};       // velocity of the other side relative to this one at first contact (m/s)
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(index); }
};

}  // namespace dm
