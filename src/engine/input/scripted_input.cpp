// ScriptedInput: events into the same state the window feeds.
#include "engine/input/scripted_input.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input_axes.h"
#include "engine/input/input_system.h"

namespace dm {
namespace {
InputState& State() { return InputSystem::Get().state(); }
}  // namespace

void ScriptedInput::Press(KeyCode key) { State().KeyEvent(key, true); }
void ScriptedInput::Release(KeyCode key) { State().KeyEvent(key, false); }

void ScriptedInput::Tap(KeyCode key) { Hold(key, 0); }

void ScriptedInput::Hold(KeyCode key, float seconds) {
  InputSystem& sys = InputSystem::Get();
  sys.state().KeyEvent(key, true);
  sys.ScheduleRelease(key, std::max(0.0f, seconds));
}

void ScriptedInput::SetAxis(std::string_view name, float value) {
  if (AxisIndex(name) < 0) {
    Log::Warning(Str("ScriptedInput: no axis named '", name, "'."));
    return;
  }
  State().SetScriptedAxis(name, value);
}

void ScriptedInput::SetButton(std::string_view name, bool down) {
  int b = ControllerButtonIndex(name);
  if (b < 0) {
    Log::Warning(Str("ScriptedInput: no controller button named '", name, "'."));
    return;
  }
  State().KeyEvent(JoystickButton(b), down);
}

void ScriptedInput::TouchBegin(int fingerId, Vector2 position) { State().FingerDown(fingerId, position); }
void ScriptedInput::TouchMove(int fingerId, Vector2 position) { State().FingerMove(fingerId, position); }
void ScriptedInput::TouchEnd(int fingerId) { State().FingerUp(fingerId, false); }
void ScriptedInput::TouchCancel(int fingerId) { State().FingerUp(fingerId, true); }

void ScriptedInput::MoveMouse(Vector2 position) {
  InputState& s = State();
  s.MouseMove(position, position - s.mousePosition());
}

void ScriptedInput::SetMouseButton(int button, bool down) { State().MouseButton(button, down); }
void ScriptedInput::Scroll(Vector2 delta) { State().MouseScroll(delta); }
void ScriptedInput::SetAcceleration(Vector3 g) { State().SetAcceleration(g); }

void ScriptedInput::ReleaseAll() {
  InputSystem& sys = InputSystem::Get();
  sys.CancelScheduledReleases();
  sys.state().ReleaseAll();
}

}  // namespace dm
