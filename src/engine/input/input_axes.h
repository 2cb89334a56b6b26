// The named axes: which keys and which analog source drive each, and how keys are smoothed
// (gravity back to rest, sensitivity towards the pressed side, snap on reversal).
#pragma once

#include <array>
#include <string_view>

#include "engine/input/key_code.h"

namespace dm {

// Controller axes as the state keeps them: sticks -1..1 with up and right positive,
// triggers 0..1, before the dead zone.
enum class ControllerAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int kControllerAxisCount = static_cast<int>(ControllerAxis::Count);

enum class AnalogSource { None, LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Triggers, MouseX, MouseY };

struct AxisDef {
  std::string_view name;
  std::array<KeyCode, 2> negative{KeyCode::None, KeyCode::None};
  std::array<KeyCode, 2> positive{KeyCode::None, KeyCode::None};
  float gravity = 3;      // units per second back towards 0 once the keys are let go
  float sensitivity = 3;  // units per second towards the pressed direction
  bool snap = true;       // pressing the opposite direction starts from 0 at once
  AnalogSource analog = AnalogSource::None;
};

// Every named axis; the index is the axis's slot in the state.
const std::array<AxisDef, 12>& AxisDefs();
// Slot of NAME (exact, case-sensitive as the game writes them), or -1.
int AxisIndex(std::string_view name);

// Multiplier from mouse movement in pixels to the "Mouse X" / "Mouse Y" axes.
inline constexpr float kMouseAxisScale = 0.1f;
// Stick readings inside this radius read 0 (worn sticks rest a little off centre); the
// rest of the travel is stretched back to 0..1.
inline constexpr float kStickDeadZone = 0.19f;
inline constexpr float kTriggerDeadZone = 0.05f;

float ApplyDeadZone(float value, float deadZone);
// One frame of key smoothing: VALUE moves towards TARGET (-1, 0 or 1) over DT seconds.
float SmoothAxis(float value, float target, const AxisDef& def, float dt);

// Controller buttons by the names the game's bindings use, as joystick button numbers.
// -1 for an unknown name.
int ControllerButtonIndex(std::string_view name);

}  // namespace dm
