// The control panel's mode choice and button connections.
#include "vehicle/mobile_control_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "frontend/pref_keys.h"
#include "vehicle/input_manager.h"
#include "vehicle/player_camera.h"
#include "vehicle/player_control.h"
#include "vehicle/race_link.h"
#include "vehicle/ui_button.h"

namespace dm {
namespace {

// Shows the on-screen panel for the stored steering mode and connects the buttons below this
// object. UpdateControls is the way in: it picks the panel through ShowOnly, sets the player's
// steering type and then runs ConnectButtons. Driving buttons are handed to the InputManager,
// while respawn, camera and pause get click listeners. The InputManager must be published by then,
// or nothing is connected.
void ShowOnly(GameObject* shown, GameObject* a, GameObject* b, GameObject* c) {
  for (GameObject* panel : {a, b, c}) {
    // If the chosen panel is unset, the other panels are still hidden.
    if (panel) panel->SetActive(panel == shown);
  }
}

}  // namespace

void MobileControlManager::Awake() {
  instance = this;
  // Written only when the key is missing, so a stored choice is kept.
  if (!Prefs::HasKey(PrefKeys::kMobileControlType)) Prefs::SetString(PrefKeys::kMobileControlType, PrefKeys::kControlTouch);
}

void MobileControlManager::UpdateControls(PlayerControl* p) {
  const std::string mode = Prefs::GetString(PrefKeys::kMobileControlType, "");
  GameObject* touch = touchPanel.Get();
  GameObject* tilt = tiltPanel.Get();
  GameObject* wheel = SteerPanel.Get();
  // A mode that matches none of the three leaves the panels and the steering type alone, but the
  // buttons are still connected.
  if (mode == PrefKeys::kControlTouch) {
    ShowOnly(touch, touch, tilt, wheel);
    if (p) p->mobileSteerType = PlayerControl::MobileSteerType::TouchSteer;
  } else if (mode == PrefKeys::kControlTilt) {
    ShowOnly(tilt, touch, tilt, wheel);
    if (p) p->mobileSteerType = PlayerControl::MobileSteerType::TiltToSteer;
  } else if (mode == PrefKeys::kControlSteer) {
    ShowOnly(wheel, touch, tilt, wheel);
    if (p) p->mobileSteerType = PlayerControl::MobileSteerType::SteerToSteer;
  }
  // The respawn listener reads this field at the click, so it acts on the player passed last.
  playerControl = p;
  ConnectButtons();
}

void MobileControlManager::ConnectButtons() {
  InputManager* manager = InputManager::instance.Get();
  if (!manager) return;
  InputManager::MobileInput& m = manager->mobileInput;
  for (UIButton* b : gameObject()->GetComponentsInChildren<UIButton>(true)) {
    Button* widget = b->GetComponent<Button>();
    switch (b->buttonAction) {
      case UIButton::ButtonAction::Accelerate: m.accelerate = b; break;
      case UIButton::ButtonAction::Brake: m.brake = b; break;
      case UIButton::ButtonAction::Handbrake: m.handBrake = b; break;
      case UIButton::ButtonAction::SteerLeft: m.steerLeft = b; break;
      case UIButton::ButtonAction::SteerRight: m.steerRight = b; break;
      case UIButton::ButtonAction::Nitro: m.nitro = b; break;
      case UIButton::ButtonAction::Respawn:
        if (widget) {
          widget->onClick.AddListener([this] {
            if (playerControl) playerControl->Respawn();
          }, this);
        }
        break;
      case UIButton::ButtonAction::SwitchCamera:
        // The camera must exist now for the listener to be added, and is tested again at the click
        // because it may be gone by then.
        if (widget && PlayerCamera::mee) {
          widget->onClick.AddListener([] {
            if (PlayerCamera::mee) PlayerCamera::mee->SwitchCameras();
          }, this);
        }
        break;
      case UIButton::ButtonAction::Pause:
        // Likewise, a pause button gets its listener only if the race display is there at this
        // point.
        if (widget && RaceLink::instance && RaceLink::instance->HasRaceDisplay()) {
          widget->onClick.AddListener([] {
            if (RaceLink::instance) RaceLink::instance->PauseResume();
          }, this);
        }
        break;
      // MobileInput has no slot for the wheel, so there is nothing to connect.
      case UIButton::ButtonAction::SteeringWheel: break;
    }
  }
}

}  // namespace dm
