// The entrance every sliding pop-up shares: the panel drops in from 1000 units above its rest
// place in 0.4 s with a spring ease; a close button may grow in from nothing after 2.5 s.
#pragma once

#include "engine/math/vector.h"

namespace dm {

class GameObject;

struct PopIn {
  static constexpr float kDrop = 1000;          // units above the rest place
  static constexpr float kSeconds = 0.4f;
  static constexpr float kCloseBtnDelay = 2.5f;  // seconds before a close button grows in

  // Puts POPUP at REST (its anchored position) and drops it in.
  static void Play(GameObject* popUp, Vector2 rest);
  // Stops BUTTON's animations, sets it to full scale, then grows it from 0 over SECONDS
  // after the close-button delay.
  static void GrowIn(GameObject* button, float seconds);
};

}  // namespace dm
