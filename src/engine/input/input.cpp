// Input's queries: this frame's latched state, and one warning per unknown name.
#include "engine/input/input.h"

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input_axes.h"
#include "engine/input/input_system.h"

namespace dm {
namespace {

// Answers the game's static input queries from the state owned by the running InputSystem, which
// is fetched again on every call. Queries by name first turn the name into a key code, button
// number or axis; a name that isn't found goes to WarnOnce and reads as at rest. The only thing
// kept here is the set of names already warned about.
const InputState& State() { return InputSystem::Get().state(); }

void WarnOnce(std::string_view what, std::string_view name) {
  static std::set<std::string, std::less<>> warned;
  // The kind is part of the entry, so the same unknown name used as a key and as an axis warns
  // once for each.
  std::string key = std::string(what) + ":" + std::string(name);
  if (!warned.insert(key).second) return;
  Log::Warning(Str("Input: no ", what, " named '", name, "'; it reads as not pressed."));
}

std::optional<KeyCode> Named(std::string_view name) {
  auto key = KeyCodeFromName(name);
  if (!key) WarnOnce("key", name);
  return key;
}

// Controller button names, plus "Jump" as a button: space or the pad's A.
template <class Query>
bool Button(std::string_view name, Query query) {
  // Tested before the lookup, because "Jump" isn't in the controller table and would be warned
  // about as unknown.
  if (name == "Jump") return query(KeyCode::Space) || query(KeyCode::JoystickButton0);
  int b = ControllerButtonIndex(name);
  if (b < 0) {
    WarnOnce("button", name);
    return false;
  }
  return query(JoystickButton(b));
}

}  // namespace

bool Input::GetKey(KeyCode key) { return State().Key(key); }
bool Input::GetKeyDown(KeyCode key) { return State().KeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().KeyUp(key); }

bool Input::GetKey(std::string_view name) {
  auto k = Named(name);
  // An unknown name stops at the first test, so the empty optional is never dereferenced.
  return k && GetKey(*k);
}
bool Input::GetKeyDown(std::string_view name) {
  auto k = Named(name);
  return k && GetKeyDown(*k);
}
bool Input::GetKeyUp(std::string_view name) {
  auto k = Named(name);
  return k && GetKeyUp(*k);
}

float Input::GetAxis(std::string_view name) {
  float v = 0;
  // Axis leaves v alone when the name is unknown, so the 0 set above is returned.
  if (!State().Axis(name, false, v)) WarnOnce("axis", name);
  return v;
}

float Input::GetAxisRaw(std::string_view name) {
  float v = 0;
  if (!State().Axis(name, true, v)) WarnOnce("axis", name);
  return v;
}

bool Input::GetButton(std::string_view name) {
  return Button(name, [](KeyCode k) { return State().Key(k); });
}
bool Input::GetButtonDown(std::string_view name) {
  return Button(name, [](KeyCode k) { return State().KeyDown(k); });
}
bool Input::GetButtonUp(std::string_view name) {
  return Button(name, [](KeyCode k) { return State().KeyUp(k); });
}

int Input::touchCount() { return static_cast<int>(State().touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& t = State().touches();
  // Compared as signed numbers, so a negative index is caught before the cast to size_t.
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return State().touches(); }

bool Input::simulateTouchWithMouse() { return State().simulateTouchWithMouse; }
// Takes effect at the next left press; a simulated touch already down still ends with its release.
void Input::SetSimulateTouchWithMouse(bool simulate) { InputSystem::Get().state().simulateTouchWithMouse = simulate; }

Vector3 Input::mousePosition() {
  Vector2 p = State().mousePosition();
  return {p.x, p.y, 0};
}

Vector2 Input::mouseScrollDelta() { return State().scrollDelta(); }

bool Input::GetMouseButton(int button) {
  // Counts on the three mouse codes being consecutive from Mouse0. The range check comes first, so
  // button 3 reads false instead of reaching another key's code.
  return button >= 0 && button <= 2 && GetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button));
}
bool Input::GetMouseButtonDown(int button) {
  return button >= 0 && button <= 2 && GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button));
}
bool Input::GetMouseButtonUp(int button) {
  return button >= 0 && button <= 2 && GetKeyUp(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button));
}

Vector3 Input::acceleration() { return State().acceleration(); }

bool Input::anyKeyDown() { return State().AnyKeyDown(); }
bool Input::anyKey() { return State().AnyKey(); }

}  // namespace dm
