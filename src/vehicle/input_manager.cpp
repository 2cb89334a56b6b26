// The input manager's device detection and camera bindings.
#include "vehicle/input_manager.h"

#include <array>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace dm {

// Decides which device the player is using and answers the player camera's input queries from that
// device's bindings. Update may change inputDevice, and each query reads it afresh, so a switch
// counts from the next query on. Any controller activity selects the controller; the way back
// takes a key press while the controller is at rest.
void InputManager::Awake() {
  instance = this;
  if (dontDestroyOnLoad) DontDestroyOnLoad(gameObject());
}

bool InputManager::ControllerActive() {
  for (int b = 0; b < kJoystickButtonCount; ++b) {
    if (Input::GetKey(JoystickButton(b))) return true;
  }
  static constexpr std::array<std::string_view, 5> kAxes = {"LeftAnalogHorizontal", "LeftAnalogVertical", "Triggers",
                                                            "RightAnalogHorizontal", "RightAnalogVertical"};
  // Raw values are compared with exactly zero, so any dead zone has to be applied before they get
  // here.
  for (std::string_view axis : kAxes) {
    if (Input::GetAxisRaw(axis) != 0) return true;
  }
  return false;
}

void InputManager::Update() {
  // With detection off, inputDevice stays as it was set from outside.
  if (!autoDetectInputDevice) return;
  const bool controller = ControllerActive();
  if (inputDevice == InputDevice::Keyboard && controller) {
    inputDevice = InputDevice::XboxController;
    Log::Info("Switched to Controller input");
  }
  // This test runs in the same frame as the one above. Requiring an idle controller keeps it from
  // undoing a switch to the controller that was made a moment ago.
  if (inputDevice == InputDevice::XboxController && !controller && Input::anyKeyDown()) {
    inputDevice = InputDevice::Keyboard;
    Log::Info("Switched to Keyboard input");
  }
}

// Reports the press itself, not the hold, so one press advances the view once; the look queries
// below report holding.
bool InputManager::SwitchCameraPressed() const {
  return inputDevice == InputDevice::Keyboard ? Input::GetKeyDown(keyboardInput.switchCamera)
                                              : Input::GetButtonDown(xboxControllerInput.switchCamera);
}

bool InputManager::LookLeftHeld() const {
  return inputDevice == InputDevice::Keyboard ? Input::GetKey(keyboardInput.cameraLookLEFT)
                                              : Input::GetButton(xboxControllerInput.cameraLookLEFT);
}

bool InputManager::LookRightHeld() const {
  return inputDevice == InputDevice::Keyboard ? Input::GetKey(keyboardInput.cameraLookRIGHT)
                                              : Input::GetButton(xboxControllerInput.cameraLookRIGHT);
}

bool InputManager::LookBackHeld() const {
  return inputDevice == InputDevice::Keyboard ? Input::GetKey(keyboardInput.cameraLookBACK)
                                              : Input::GetButton(xboxControllerInput.cameraLookBACK);
}

float InputManager::OrbitX() const {
  return Input::GetAxis(inputDevice == InputDevice::Keyboard ? keyboardInput.orbitXaxis : xboxControllerInput.orbitXaxis);
}

float InputManager::OrbitY() const {
  return Input::GetAxis(inputDevice == InputDevice::Keyboard ? keyboardInput.orbitYaxis : xboxControllerInput.orbitYaxis);
}

}  // namespace dm
