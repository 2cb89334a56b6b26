// Turning input events into the frame's state.
#include "engine/input/input_state.h"

#include <algorithm>
#include <cmath>

namespace dm {

// Collects input events as they arrive and turns them into one steady picture per frame. Key,
// mouse and finger events change the live state and the pending sets; Latch then copies these into
// the frame's values, clears what was pending, smooths the key axes and builds the touch list.
// Axis finally merges keys, analog sources and scripted values for a name. Events must come before
// the Latch of the frame that is to show them.
void InputState::KeyEvent(KeyCode key, bool down) {
  size_t k = Slot(key);
  // An event that repeats the current state is dropped, so a key repeating while held gives no
  // second press.
  if (key == KeyCode::None || k >= held_.size() || held_.test(k) == down) return;
  held_.set(k, down);
  (down ? pendingDown_ : pendingUp_).set(k);
}

void InputState::ControllerAxisEvent(ControllerAxis axis, float value) {
  int i = static_cast<int>(axis);
  // The finite test is needed because clamp would let a NaN through.
  if (i < 0 || i >= kControllerAxisCount || !std::isfinite(value)) return;
  controllerAxes_[i] = std::clamp(value, -1.0f, 1.0f);
}

void InputState::MouseMove(Vector2 position, Vector2 delta) {
  mousePosition_ = position;
  // Adds up over all events until the next Latch: moves of 3 and 4 pixels read as 7.
  pendingMouseDelta_ += delta;
  if (Finger* f = FindFinger(kMouseFinger); f && !f->ended) f->position = position;
}

void InputState::MouseButton(int button, bool down, bool fromTouch) {
  if (button < 0 || button > 2) return;
  KeyEvent(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), down);
  // The button's key state is set in either case, but a press that came from a touch must not add
  // a second, simulated finger.
  if (button != 0 || fromTouch) return;
  // The mouse stands in for a finger only on a screen nobody is touching.
  if (down && simulateTouchWithMouse && !RealFingerDown()) {
    FingerDown(kMouseFinger, mousePosition_);
  } else if (!down) {
    // Doesn't look at simulateTouchWithMouse, so switching it off in mid-press can't leave the
    // finger down.
    if (Finger* f = FindFinger(kMouseFinger); f && !f->ended) FingerUp(kMouseFinger);
  }
}

void InputState::MouseScroll(Vector2 delta) { pendingScroll_ += delta; }

InputState::Finger* InputState::FindFinger(int id) {
  // The newest first: an id may be reused while its old touch still waits to report Ended.
  for (auto it = fingers_.rbegin(); it != fingers_.rend(); ++it) {
    if (it->id == id) return &*it;
  }
  return nullptr;
}

std::optional<Vector2> InputState::FingerPosition(int finger) const {
  for (auto it = fingers_.rbegin(); it != fingers_.rend(); ++it) {
    // Skips ended fingers, unlike FindFinger, which returns the newest entry whatever its state.
    if (it->id == finger && !it->ended) return it->position;
  }
  return std::nullopt;
}

bool InputState::RealFingerDown() const {
  return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.id != kMouseFinger && !f.ended; });
}

void InputState::FingerDown(int finger, Vector2 position) {
  // If the entry found has already ended, a new one is added beside it, so the old touch can still
  // report its end.
  if (Finger* f = FindFinger(finger); f && !f->ended) {
    f->position = position;  // a second down without an up: the finger moved
    return;
  }
  fingers_.push_back(Finger{finger, position, position});
}

void InputState::FingerMove(int finger, Vector2 position) {
  if (Finger* f = FindFinger(finger); f && !f->ended) f->position = position;
}

void InputState::FingerUp(int finger, bool canceled) {
  Finger* f = FindFinger(finger);
  // A second up is ignored, so the first one decides between Ended and Canceled.
  if (!f || f->ended) return;
  f->ended = true;
  f->canceled = canceled;
}

void InputState::SetScriptedAxis(std::string_view name, float value) {
  int i = AxisIndex(name);
  // The value holds over later frames until it is set again or ReleaseAll clears it.
  if (i >= 0 && std::isfinite(value)) scripted_[static_cast<size_t>(i)] = std::clamp(value, -1.0f, 1.0f);
}

void InputState::ReleaseAll() {
  for (size_t k = 0; k < held_.size(); ++k) {
    // Goes through KeyEvent so that the next Latch reports each key as released.
    if (held_.test(k)) KeyEvent(static_cast<KeyCode>(k), false);
  }
  for (Finger& f : fingers_) {
    // The entries stay in the list, since Latch still has to report them as canceled.
    if (!f.ended) f.ended = f.canceled = true;
  }
  std::fill(std::begin(controllerAxes_), std::end(controllerAxes_), 0.0f);
  std::fill(scripted_.begin(), scripted_.end(), 0.0f);
}

void InputState::Latch(float dt) {
  // Copied before the smoothing below, because KeyTarget reads frameHeld_.
  frameHeld_ = held_;
  frameDown_ = pendingDown_;
  frameUp_ = pendingUp_;
  // Cleared once copied, so a press or release shows in one frame only. A key tapped between two
  // latches reads down and up, but not held.
  pendingDown_.reset();
  pendingUp_.reset();
  frameMouseDelta_ = pendingMouseDelta_;
  frameScroll_ = pendingScroll_;
  pendingMouseDelta_ = pendingScroll_ = Vector2{0, 0};
  frameAcceleration_ = acceleration_;

  const auto& defs = AxisDefs();
  for (size_t i = 0; i < defs.size(); ++i) {
    const AxisDef& d = defs[i];
    // Runs for each axis on every latch, read or not, so smoothing doesn't depend on how often the
    // game asks.
    smoothed_[i] = SmoothAxis(smoothed_[i], KeyTarget(d), d, dt);
  }

  frameTouches_.clear();
  for (Finger& f : fingers_) {
    Touch t;
    // The simulated finger is shown to the game as finger 0; inside this class it keeps its own
    // id.
    t.fingerId = f.id == kMouseFinger ? 0 : f.id;
    t.position = f.position;
    t.deltaTime = dt;
    if (!f.reported) {
      t.phase = TouchPhase::Began;
      f.reported = true;
    } else {
      t.deltaPosition = f.position - f.reportedPosition;
      if (f.ended) {
        t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        // Set only once the end has been reported; a finger new this frame takes the branch above
        // and stays for another latch.
        f.gone = true;
      } else {
        t.phase = t.deltaPosition == Vector2{0, 0} ? TouchPhase::Stationary : TouchPhase::Moved;
      }
      f.reportedPosition = f.position;
    }
    frameTouches_.push_back(t);
  }
  // A touch that has reported Ended is gone; one that began and ended since the last frame
  // shows Began now and Ended next frame.
  std::erase_if(fingers_, [](const Finger& f) { return f.gone; });
}

float InputState::KeyTarget(const AxisDef& d) const {
  auto any = [this](const std::array<KeyCode, 2>& keys) {
    // None fills unused key places in the table and must not count as a key.
    return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return k != KeyCode::None && frameHeld_.test(Slot(k)); });
  };
  // Both directions held cancel out, and the axis falls back as if neither were.
  return (any(d.positive) ? 1.0f : 0.0f) - (any(d.negative) ? 1.0f : 0.0f);
}

float InputState::Analog(AnalogSource source) const {
  auto axis = [this](ControllerAxis a) { return controllerAxes_[static_cast<int>(a)]; };
  switch (source) {
    case AnalogSource::None: return 0;
    case AnalogSource::LeftX: return ApplyDeadZone(axis(ControllerAxis::LeftX), kStickDeadZone);
    case AnalogSource::LeftY: return ApplyDeadZone(axis(ControllerAxis::LeftY), kStickDeadZone);
    case AnalogSource::RightX: return ApplyDeadZone(axis(ControllerAxis::RightX), kStickDeadZone);
    case AnalogSource::RightY: return ApplyDeadZone(axis(ControllerAxis::RightY), kStickDeadZone);
    case AnalogSource::LeftTrigger: return ApplyDeadZone(axis(ControllerAxis::LeftTrigger), kTriggerDeadZone);
    case AnalogSource::RightTrigger: return ApplyDeadZone(axis(ControllerAxis::RightTrigger), kTriggerDeadZone);
    // Each trigger passes its own dead zone before the subtraction: RT 1 with LT resting at 0.04
    // gives exactly 1.
    case AnalogSource::Triggers: return Analog(AnalogSource::RightTrigger) - Analog(AnalogSource::LeftTrigger);
    case AnalogSource::MouseX: return frameMouseDelta_.x * kMouseAxisScale;
    case AnalogSource::MouseY: return frameMouseDelta_.y * kMouseAxisScale;
  }
  return 0;
}

bool InputState::Axis(std::string_view name, bool raw, float& value) const {
  int i = AxisIndex(name);
  // The caller's value is left untouched for an unknown name.
  if (i < 0) return false;
  const AxisDef& d = AxisDefs()[static_cast<size_t>(i)];
  float keys = smoothed_[static_cast<size_t>(i)];
  if (raw) keys = KeyTarget(d);
  // Several devices may drive one axis: the one pushed furthest wins, as with two sticks.
  value = keys;
  for (float v : {Analog(d.analog), scripted_[static_cast<size_t>(i)]}) {
    // Compares sizes but keeps the sign: keys 0.3 and stick -0.8 give -0.8. On a tie the earlier
    // source stays, so keys 1 against stick -1 give 1.
    if (std::fabs(v) > std::fabs(value)) value = v;
  }
  return true;
}

}  // namespace dm
