// Per-camera image effects: put one on a camera's object; while it is enabled the camera's
// picture is post-processed. Greyscale (knock-out) and motion blur (nitro).
#pragma once

#include "engine/core/component.h"

namespace dm {

class GreyscaleEffect : public Component {
 public:
  GreyscaleEffect() = default;
  GreyscaleEffect(const GreyscaleEffect&) = default;
  float amount = 1;  // 0 leaves colours, 1 is fully grey
};

class MotionBlurEffect : public Component {
 public:
  MotionBlurEffect() = default;
  MotionBlurEffect(const MotionBlurEffect&) = default;
  // How much of the previous frames stays in the picture, 0..0.92 (clamped): 0 is no blur.
  float blurAmount = 0.8f;
  // Adds a slight spatial smear on top (stronger effect).
  bool extraBlur = false;
};

}  // namespace dm
