// RaceUI: the race display of a race scene, published in `instance`.
// Only what the vehicle controller writes is here; the rest of the class comes with the race display.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/image_effects.h"

namespace dm {

class RaceUI : public Component {
 public:
  static inline Ref<RaceUI> instance;

  // The camera's motion blur; the vehicle controller sets its amount while the player burns nitro.
  Ref<MotionBlurEffect> MotionObject;
  // Nitro effect object the vehicle controller switches on while the player burns nitro.
  Ref<GameObject> AirEffect;
  // Nitro bar mode: false tops the player's tank up every frame until any vehicle burns nitro.
  bool ZeroNitro = true;

  void Awake() override;
};

}  // namespace dm
