// RotateScript: turns its object about its own y axis at 50 degrees per second of game time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace dm {

class RotateScript : public Component {
 public:
  static constexpr float kDegreesPerSecond = 50;
  void Update() override { transform()->Rotate(Vector3(0, kDegreesPerSecond * Time::deltaTime(), 0)); }
};

}  // namespace dm
