// S_CameraShake: shakes the camera it sits on about the local position it had when created;
// a new shake replaces a running one and every shake ends back on that position.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace dm {

class S_CameraShake : public Component {
 public:
  Vector3 _originalPos{0};
  static inline Ref<S_CameraShake> _instance;

  void Awake() override;
  // Shakes for DURATION seconds of game time by up to AMOUNT scene units.
  static void Shake(float duration, float amount);

 private:
  Routine Shaking(float duration, float amount);
};

}  // namespace dm
