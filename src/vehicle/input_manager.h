// InputManager: where the player's input comes from in a race scene: the keyboard and
// game-controller bindings, which of the two is active (switched automatically), and the
// on-screen buttons. Published in `instance`.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/key_code.h"

namespace dm {

class UIButton;

class InputManager : public Component {
 public:
  enum class InputDevice { Keyboard = 0, XboxController = 1 };

  // Keyboard bindings. The named axes take the arrow keys and WASD alike.
  struct KeyboardInput {
    std::string verticalAxis = "Vertical";
    std::string horizontalAxis = "Horizontal";
    std::string handbrakeAxis = "Jump";
    KeyCode nitroKey = KeyCode::LeftShift;
    KeyCode respawnKey = KeyCode::Return;
    KeyCode pauseKey = KeyCode::Escape;
    KeyCode switchCamera = KeyCode::V;
    KeyCode cameraLookLEFT = KeyCode::Q;
    KeyCode cameraLookRIGHT = KeyCode::E;
    KeyCode cameraLookBACK = KeyCode::C;
    std::string orbitYaxis = "Mouse Y";
    std::string orbitXaxis = "Mouse X";
  };

  // Game-controller bindings: named axes and buttons of the standard pad layout, so any
  // controller works without configuration.
  struct XboxControllerInput {
    std::string verticalAxis = "RT";
    std::string negativeVerticalAxis = "LT";
    std::string horizontalAxis = "LeftAnalogHorizontal";
    std::string handbrakeButton = "B";
    std::string nitroButton = "A";
    std::string respawnButton = "Y";
    std::string pauseButton = "Start";
    std::string switchCamera = "Back";
    std::string cameraLookLEFT = "LB";
    std::string cameraLookRIGHT = "RB";
    std::string cameraLookBACK = "RightAnalogueClick";
    std::string orbitYaxis = "RightAnalogVertical";
    std::string orbitXaxis = "RightAnalogHorizontal";
  };

  // The on-screen buttons the control panel connects; each may be absent.
  struct MobileInput {
    Ref<UIButton> accelerate, brake, handBrake, nitro, steerRight, steerLeft;
  };

  static inline Ref<InputManager> instance;

  InputDevice inputDevice = InputDevice::Keyboard;
  bool autoDetectInputDevice = true;
  KeyboardInput keyboardInput;
  XboxControllerInput xboxControllerInput;
  MobileInput mobileInput;
  bool dontDestroyOnLoad = false;  // survive scene loads

  void Awake() override;
  void Update() override;

  // Any controller button held or any controller axis off its rest this frame.
  static bool ControllerActive();
  // The camera bindings of the active device, for the player camera.
  bool SwitchCameraPressed() const;
  bool LookLeftHeld() const;
  bool LookRightHeld() const;
  bool LookBackHeld() const;
  float OrbitX() const;
  float OrbitY() const;
};

}  // namespace dm
