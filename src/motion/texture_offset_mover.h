// TextureOffsetMover: slides its material's main texture to the left by 0.1 of its width
// per second of game time.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"

namespace dm {

class TextureOffsetMover : public Component {
 public:
  static constexpr float kSpeed = 0.1f;  // texture widths per second
  Vector2 Offset{0, 0};

  void Update() override;

 private:
  MaterialPtr own_;
};

}  // namespace dm
