// RacerName: a floating name label that follows its racer, turned to the camera.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace dm {

class GameObject;

class RacerName : public Component {
 public:
  RacerName() = default;
  RacerName(const RacerName&) = default;

  Ref<GameObject> target;       // the racer
  Vector3 offset{0, 3.4f, 0};   // above the racer's origin (m)

  // Takes the racer's name into the label's text.
  void Initialize();
  void LateUpdate() override;
};

}  // namespace dm
