// CameraManager: the camera switcher of a race scene, published in `instance`.
// Only the switches the race director calls are here, remembering which view is active; the
// cameras themselves come with the race cameras.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class CameraManager : public Component {
 public:
  enum class View { None, StartingGrid, Player, Cinematic };

  static inline Ref<CameraManager> instance;

  View activeView = View::None;

  void Awake() override { instance = this; }
  void ActivateStartingGridCamera() { activeView = View::StartingGrid; }
  void ActivatePlayerCamera() { activeView = View::Player; }
  void ActivateCinematicCamera() { activeView = View::Cinematic; }
};

}  // namespace dm
