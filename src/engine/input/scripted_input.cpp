// ScriptedInput: events into the same state the window feeds.
#include "engine/input/scripted_input.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input_axes.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer_feed.h"

namespace dm {
namespace {
// Turns scripted actions into the InputState calls that window events also make, and mirrors
// touches, pointer moves and the left button to PointerFeed. Edges in the state wait for the next
// latch, while the feed passes its calls on at once. Timed presses also use InputSystem's release
// schedule.
InputState& State() { return InputSystem::Get().state(); }
}  // namespace

void ScriptedInput::Press(KeyCode key) { State().KeyEvent(key, true); }
void ScriptedInput::Release(KeyCode key) { State().KeyEvent(key, false); }

void ScriptedInput::Tap(KeyCode key) { Hold(key, 0); }

void ScriptedInput::Hold(KeyCode key, float seconds) {
  InputSystem& sys = InputSystem::Get();
  sys.state().KeyEvent(key, true);
  // Only the release is scheduled, and its clock starts at the latch that shows the press.
  // Negative times count as 0, which is how Tap lasts one frame.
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

// Fingers and the left mouse button also press the UI, as the window's would.
void ScriptedInput::TouchBegin(int fingerId, Vector2 position) {
  State().FingerDown(fingerId, position);
  PointerFeed::Down(fingerId, position);
}

void ScriptedInput::TouchMove(int fingerId, Vector2 position) {
  State().FingerMove(fingerId, position);
  PointerFeed::Move(fingerId, position);
}

void ScriptedInput::TouchEnd(int fingerId) {
  InputState& s = State();
  // Read before FingerUp, because a position is given only while the finger is down. A finger that
  // is not down sends the UI no release.
  auto at = s.FingerPosition(fingerId);
  s.FingerUp(fingerId, false);
  if (at) PointerFeed::Up(fingerId, *at);
}

void ScriptedInput::TouchCancel(int fingerId) {
  State().FingerUp(fingerId, true);
  PointerFeed::Cancel(fingerId);
}

void ScriptedInput::MoveMouse(Vector2 position) {
  InputState& s = State();
  // The delta is taken from the pointer's current place: from (10, 10) to (15, 10) it is (5, 0).
  s.MouseMove(position, position - s.mousePosition());
  PointerFeed::Move(PointerFeed::kMouse, position);
}

void ScriptedInput::SetMouseButton(int button, bool down) {
  InputState& s = State();
  // Read before the state changes, so that repeating a press or release does not reach the UI
  // twice.
  bool was = s.MouseHeld(button);
  s.MouseButton(button, down);
  if (button != 0 || was == down) return;
  if (down) PointerFeed::Down(PointerFeed::kMouse, s.mousePosition());
  else PointerFeed::Up(PointerFeed::kMouse, s.mousePosition());
}
void ScriptedInput::Scroll(Vector2 delta) { State().MouseScroll(delta); }
void ScriptedInput::SetAcceleration(Vector3 g) { State().SetAcceleration(g); }

void ScriptedInput::ReleaseAll() {
  InputSystem& sys = InputSystem::Get();
  // A release left in the schedule could otherwise let go of a key that is pressed again later.
  sys.CancelScheduledReleases();
  sys.state().ReleaseAll();
}

}  // namespace dm
