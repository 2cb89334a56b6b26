// MenuTweener: the menu's entrance animations, run once when the scene starts.
#pragma once

#include "motion/entrance_tweener.h"

namespace dm {

class MenuTweener : public EntranceTweener {
 public:
  void Start() override { Animate({.moveFrom = 1.0f, .scaleFrom = 1.4f, .fromDown = 1.2f, .fromRight = 0.6f}); }
};

}  // namespace dm
