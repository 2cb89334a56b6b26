// Trackstweener: the track list's entrance animations, run every time its panel is shown.
#pragma once

#include "motion/entrance_tweener.h"

namespace dm {

class Trackstweener : public EntranceTweener {
 public:
  void OnEnable() override { Animate({.moveFrom = 0.2f, .scaleFrom = 0.8f, .fromDown = 1.2f, .fromRight = 0.6f}); }
};

}  // namespace dm
