// PlayerCamera: the camera that follows the player's vehicle, published in `mee`.
// Only what the race end calls is here (the win particles and the greyscale switch); the
// views come with the race cameras.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace dm {

class PlayerCamera : public Component {
 public:
  static inline Ref<PlayerCamera> mee;

  Ref<GameObject> WinParticle;  // shown when the player wins
  bool greyScale = false;       // the greyscale effect of a knock-out is on

  void Awake() override { mee = this; }
  void ChangeCameraToGreyScaleEnable() { greyScale = true; }
  void ChangeCameraToGreyScaleDisable() { greyScale = false; }
};

}  // namespace dm
