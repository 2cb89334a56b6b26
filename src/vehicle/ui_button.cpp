// The hold button's ramp.
#include "vehicle/ui_button.h"

#include <algorithm>

#include "engine/core/time.h"

namespace dm {

void UIButton::Update() {
  const float direction = buttonPressed ? 1.0f : -1.0f;
  inputValue = std::clamp(inputValue + direction * Time::deltaTime() * inputSensitivity, 0.0f, 1.0f);
}

}  // namespace dm
