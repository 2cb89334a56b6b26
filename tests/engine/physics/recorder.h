// Recorder: a component that counts the physics notices its object receives.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace dm::test {

struct Recorder : Component {
  int enter = 0, stay = 0, exit = 0, collisions = 0;
  std::vector<std::string> enteredBy;  // names of the other colliders' objects
  Collision firstCollision;

  void OnTriggerEnter(Collider* other) override {
    ++enter;
    enteredBy.push_back(other->gameObject()->name());
  }
  void OnTriggerStay(Collider*) override { ++stay; }
  void OnTriggerExit(Collider*) override { ++exit; }
  void OnCollisionEnter(const Collision& c) override {
    if (collisions++ == 0) firstCollision = c;
  }
};

}  // namespace dm::test
