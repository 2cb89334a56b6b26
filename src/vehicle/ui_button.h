// UIButton: an on-screen press-and-hold control whose value ramps towards 1 while held and
// back to 0 when let go (accelerate, brake, steer ...). The mouse presses it like a finger.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_event.h"

namespace dm {

class UIButton : public Component, public PointerHandler {
 public:
  enum class ButtonAction {
    Accelerate = 0,
    Brake = 1,
    Handbrake = 2,
    SteerLeft = 3,
    SteerRight = 4,
    Nitro = 5,
    SwitchCamera = 6,
    Respawn = 7,
    Pause = 8,
    SteeringWheel = 9,
  };

  static inline Ref<UIButton> mee;  // the last button created

  UIButton() = default;
  UIButton(const UIButton&) = default;

  ButtonAction buttonAction = ButtonAction::Accelerate;
  float inputValue = 0;           // 0..1
  float inputSensitivity = 1.5f;  // value change per second
  bool buttonPressed = false;
  float SteeringRotation = 0;     // not read by the input path

  void Awake() override { mee = this; }
  void Update() override;

  unsigned HandledPointerEvents() const override { return kDown | kUp; }
  void OnPointerDown(const PointerEventData&) override { buttonPressed = true; }
  void OnPointerUp(const PointerEventData&) override { buttonPressed = false; }
};

}  // namespace dm
