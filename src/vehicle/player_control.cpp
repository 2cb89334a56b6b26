// The player's controls: desktop (keyboard, game controller) and touch, and their hand-over
// to the vehicle.
#include "vehicle/player_control.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "vehicle/input_manager.h"
#include "vehicle/mobile_control_manager.h"
#include "vehicle/steering_wheel.h"
#include "vehicle/ui_button.h"

namespace dm {

// Turns the player's input into one set of driving values per frame and passes them, along with
// pause and respawn commands, to RaceLink. Start needs InputManager::instance to be set already
// and disables the component otherwise. Update then picks the source: Desktop mode reads the
// keyboard or controller, while the other modes run TouchControl first. Both paths go through
// SendInputs, which also records lastInputs. In Automatic mode a frame can send twice, and the
// desktop values, sent second, are the ones that remain.
void PlayerControl::Awake() { SteerValText = GameObject::Find("Steerval"); }

void PlayerControl::Start() {
  if (!InputManager::instance) {
    Log::Error("No Input Manager Found! Please Create an Input Manager by going to Window/Veloraworks/RaceComponents");
    SetEnabled(false);
    return;
  }
  // The stored text must be exactly True to switch automatic throttle on. It is read once here, so
  // a later change to the preference does not reach this component while it runs.
  autoAcceleration = Prefs::GetString("AutoAcceleration", "") == "True";
  if ((inputType == InputTypes::Mobile || inputType == InputTypes::Automatic) && MobileControlManager::instance) {
    MobileControlManager::instance->UpdateControls(this);
  }
}

void PlayerControl::Update() {
  if (inputType == InputTypes::Desktop) {
    DesktopControl();
    return;
  }
  TouchControl();
  // On a desktop the keyboard and the controller drive too: they take over the frame they are
  // used, and the pause and respawn keys always work.
  if (inputType == InputTypes::Automatic) {
    // TouchControl has already sent this frame's values, so DesktopControl replaces them with a
    // second send. Either branch runs DesktopCommands exactly once, because DesktopControl ends
    // with it; another call here could act on one key press twice.
    if (DesktopInputUsed()) {
      DesktopControl();
    } else {
      DesktopCommands();
    }
  }
}

void PlayerControl::SendInputs(float throttle, float brake, float steerValue, float handbrake, bool nitro) {
  // Any brake above zero drops the throttle: throttle 1 with brake 0.2 goes out as motor 0 and
  // brake 0.2. Automatic acceleration depends on this, since its throttle stays at 1 while the
  // player brakes.
  lastInputs.motorInput = brake > 0 ? 0 : throttle;
  lastInputs.brakeInput = brake;
  lastInputs.steerInput = steerValue;
  lastInputs.handbrakeInput = handbrake;
  lastInputs.usingNitro = nitro;
  if (RaceLink::instance) RaceLink::instance->SendInputs(*gameObject(), lastInputs);
}

void PlayerControl::Respawn() {
  if (RaceLink::instance && RaceLink::instance->HasRaceDirector()) RaceLink::instance->Respawn(*gameObject());
}

void PlayerControl::LogSteer(const char* what) {
  // A diagnostic line, written when the value changes rather than every frame.
  if (steer == loggedSteer_) return;
  loggedSteer_ = steer;
  Log::Error(Str(what, steer));
}

// If the selected steering control is missing, steer keeps its previous value and that is sent
// again. Missing pedals and a missing nitro button count as not pressed.
void PlayerControl::TouchControl() {
  InputManager* manager = InputManager::instance.Get();
  if (!manager) return;
  const InputManager::MobileInput& m = manager->mobileInput;
  switch (mobileSteerType) {
    case MobileSteerType::TouchSteer:
      if (m.steerRight && m.steerLeft) {
        // Opposite presses cancel in proportion to their ramps: right at 0.8 and left at 0.3 give
        // 0.5 to the right.
        steer = m.steerRight->inputValue - m.steerLeft->inputValue;
        LogSteer("Touch steer ");
      }
      break;
    case MobileSteerType::TiltToSteer:
      steer = Input::acceleration().x;
      LogSteer("Tilt steer ");
      break;
    case MobileSteerType::SteerToSteer:
      if (SteeringWheel::mee) {
        steerAmount = SteeringWheel::mee->SteerAngleVal;
        if (steerAmount != 0) steer = steerAmount;
      }
      break;
  }
  const float throttle = autoAcceleration ? 1.0f : (m.accelerate ? m.accelerate->inputValue : 0.0f);
  const float brake = m.brake ? m.brake->inputValue : 0.0f;
  const float handbrake = m.handBrake ? m.handBrake->inputValue : 0.0f;
  const bool nitro = m.nitro && m.nitro->buttonPressed;
  SendInputs(throttle, brake, steer, handbrake, nitro);
}

void PlayerControl::DesktopControl() {
  InputManager* manager = InputManager::instance.Get();
  if (!manager) return;
  if (manager->inputDevice == InputManager::InputDevice::Keyboard) {
    const auto& k = manager->keyboardInput;
    const float vertical = Input::GetAxis(k.verticalAxis);
    // One axis serves both pedals. A reading of -0.6 clamps to throttle 0 and, negated, to brake
    // 0.6.
    const float throttle = autoAcceleration ? 1.0f : std::clamp(vertical, 0.0f, 1.0f);
    const float brake = std::clamp(-vertical, 0.0f, 1.0f);
    const float steerValue = std::clamp(Input::GetAxis(k.horizontalAxis), -1.0f, 1.0f);
    const float handbrake = std::clamp(Input::GetAxis(k.handbrakeAxis), 0.0f, 1.0f);
    SendInputs(throttle, brake, steerValue, handbrake, Input::GetKey(k.nitroKey));
  } else {
    const auto& x = manager->xboxControllerInput;
    const float throttle = autoAcceleration ? 1.0f : std::clamp(Input::GetAxis(x.verticalAxis), 0.0f, 1.0f);
    const float brake = std::clamp(Input::GetAxis(x.negativeVerticalAxis), 0.0f, 1.0f);
    const float steerValue = std::clamp(Input::GetAxis(x.horizontalAxis), -1.0f, 1.0f);
    const float handbrake = Input::GetButton(x.handbrakeButton) ? 1.0f : 0.0f;
    SendInputs(throttle, brake, steerValue, handbrake, Input::GetButton(x.nitroButton));
  }
  DesktopCommands();
}

void PlayerControl::DesktopCommands() {
  InputManager* manager = InputManager::instance.Get();
  if (!manager) return;
  const bool keyboard = manager->inputDevice == InputManager::InputDevice::Keyboard;
  const bool pause = keyboard ? Input::GetKeyDown(manager->keyboardInput.pauseKey)
                              : Input::GetButtonDown(manager->xboxControllerInput.pauseButton);
  if (pause && RaceLink::instance && RaceLink::instance->HasRaceDirector()) RaceLink::instance->PauseRace();
  // The controller's respawn repeats while held; the key fires once per press.
  const bool respawn = keyboard ? Input::GetKeyDown(manager->keyboardInput.respawnKey)
                                : Input::GetButton(manager->xboxControllerInput.respawnButton);
  if (respawn) Respawn();
}

// For the keyboard this tests the same axes and nitro key that DesktopControl drives with. Pause
// and respawn are left out, so pressing them does not take the driving away from the touch
// controls.
bool PlayerControl::DesktopInputUsed() const {
  InputManager* manager = InputManager::instance.Get();
  if (!manager) return false;
  if (manager->inputDevice == InputManager::InputDevice::XboxController) return InputManager::ControllerActive();
  const auto& k = manager->keyboardInput;
  return Input::GetAxis(k.verticalAxis) != 0 || Input::GetAxis(k.horizontalAxis) != 0 ||
         Input::GetAxis(k.handbrakeAxis) != 0 || Input::GetKey(k.nitroKey);
}

}  // namespace dm
