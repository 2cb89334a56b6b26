// The axis table and the smoothing rule.
#include "engine/input/input_axes.h"

#include <cmath>
#include <string>

#include "engine/math/maths.h"

namespace dm {

// Holds the table that ties each axis name to its keys and analog source, and the stateless
// functions that shape axis values. AxisIndex turns a name into a row number, which InputState
// also uses as the slot for its smoothed and scripted values. Its Latch then feeds key targets
// through SmoothAxis, while stick and trigger readings go through ApplyDeadZone.
const std::array<AxisDef, 12>& AxisDefs() {
  using K = KeyCode;
  using A = AnalogSource;
  // Jump is a button read as an axis: it goes to 1 and back within a frame.
  static const std::array<AxisDef, 12> defs = {{
      {"Horizontal", {K::LeftArrow, K::A}, {K::RightArrow, K::D}, 3, 3, true, A::LeftX},
      {"Vertical", {K::DownArrow, K::S}, {K::UpArrow, K::W}, 3, 3, true, A::LeftY},
      {"Jump", {K::None, K::None}, {K::Space, K::JoystickButton0}, 1000, 1000, false, A::None},
      {"Mouse X", {}, {}, 0, 0, false, A::MouseX},
      {"Mouse Y", {}, {}, 0, 0, false, A::MouseY},
      {"LeftAnalogHorizontal", {}, {}, 0, 0, false, A::LeftX},
      {"LeftAnalogVertical", {}, {}, 0, 0, false, A::LeftY},
      {"RightAnalogHorizontal", {}, {}, 0, 0, false, A::RightX},
      {"RightAnalogVertical", {}, {}, 0, 0, false, A::RightY},
      {"RT", {}, {}, 0, 0, false, A::RightTrigger},
      {"LT", {}, {}, 0, 0, false, A::LeftTrigger},
      {"Triggers", {}, {}, 0, 0, false, A::Triggers},
  }};
  return defs;
}

int AxisIndex(std::string_view name) {
  const auto& defs = AxisDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    if (defs[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

float ApplyDeadZone(float value, float deadZone) {
  float a = std::fabs(value);
  if (a <= deadZone) return 0;
  // Stretching avoids a jump at the zone's edge: 0.595 with a zone of 0.19 gives 0.405 / 0.81 =
  // 0.5.
  float stretched = std::fmin(1.0f, (a - deadZone) / (1.0f - deadZone));
  return value < 0 ? -stretched : stretched;
}

float SmoothAxis(float value, float target, const AxisDef& def, float dt) {
  if (target == 0) return Maths::MoveTowards(value, 0, def.gravity * dt);
  // From -0.6 towards 1 at 3 per second, a 0.1 s frame gives 0.3; without the snap it would give
  // -0.3.
  if (def.snap && value * target < 0) value = 0;
  return Maths::MoveTowards(value, target, def.sensitivity * dt);
}

int ControllerButtonIndex(std::string_view name) {
  // The classic pad numbering (see key_code.h).
  static constexpr std::string_view kNames[] = {
      "A", "B", "X", "Y", "LB", "RB", "Back", "Start", "LeftAnalogueClick", "RightAnalogueClick",
      "Guide", "DPadUp", "DPadDown", "DPadLeft", "DPadRight", "Misc", "Paddle1", "Paddle2", "Paddle3", "Paddle4"};
  for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
    // The position in the list is the button number, so "LB" gives 4 and reordering the names
    // would rebind buttons.
    if (kNames[i] == name) return i;
  }
  return -1;
}

}  // namespace dm
