// RotateWheels: spins a display wheel about its own x axis at 1300 degrees per second.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace dm {

class RotateWheels : public Component {
 public:
  static constexpr float kDegreesPerSecond = 1300;
  void Update() override { transform()->Rotate(Vector3(kDegreesPerSecond * Time::deltaTime(), 0, 0)); }
};

}  // namespace dm
