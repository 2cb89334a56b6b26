// Rotate: one slow backward turn about x (15 s) from the rotation the object starts with.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace dm {

class Rotate : public Component {
 public:
  Vector3 angle{0};  // the object's rotation angles, taken at start (degrees)

  void Start() override;
  // Receives each value of the turn: the pitch to show.
  void RotateAmount(float currentVal);
};

}  // namespace dm
