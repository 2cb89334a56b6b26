// MobileControlManager: the on-screen control panel. Shows the panel of the stored steering
// mode (touch buttons, tilt or wheel) and connects its buttons to the player's controls.
// Published in `instance`.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class GameObject;
class PlayerControl;

class MobileControlManager : public Component {
 public:
  static inline Ref<MobileControlManager> instance;

  MobileControlManager() = default;
  MobileControlManager(const MobileControlManager&) = default;

  Ref<PlayerControl> playerControl;
  Ref<GameObject> touchPanel, tiltPanel, SteerPanel;

  void Awake() override;
  // Chooses the panel and P's steering mode from the stored mode, then connects the buttons.
  void UpdateControls(PlayerControl* p);

 private:
  void ConnectButtons();
};

}  // namespace dm
