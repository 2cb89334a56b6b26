// RacerPointer: a marker that hovers above its racer and turns slowly, the player's in one
// colour and the opponents' in another (the templates carry the look).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace dm {

class GameObject;

class RacerPointer : public Component {
 public:
  RacerPointer() = default;
  RacerPointer(const RacerPointer&) = default;

  Ref<GameObject> target;        // the racer
  Vector3 offset{0, 4.6f, 0};    // above the racer's origin (m)
  float spinSpeed = 90;          // degrees per second about the vertical

  void LateUpdate() override;

 private:
  float spin_ = 0;
};

}  // namespace dm
