// InputState: the input as of this frame, built from events. Events (from the window or
// a script) arrive at any time between frames; Latch turns what came since the last frame
// into this frame's presses, releases, axes and touch phases, so an edge lasts one frame
// and a press and release between two frames is still seen.
#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_axes.h"
#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace dm {

class InputState {
 public:
  // ---- events ----
  void KeyEvent(KeyCode key, bool down);
  // Raw stick or trigger reading (see ControllerAxis), before the dead zone.
  void ControllerAxisEvent(ControllerAxis axis, float value);
  // POSITION in bottom-left pixels; DELTA in pixels with y up.
  void MouseMove(Vector2 position, Vector2 delta);
  // FROMTOUCH: the platform made this mouse event out of a finger; it moves the pointer
  // but does not become a touch a second time.
  void MouseButton(int button, bool down, bool fromTouch = false);
  // Whether the left mouse button stands in for a finger on a screen nobody touches.
  bool simulateTouchWithMouse = true;
  void MouseScroll(Vector2 delta);
  // FINGER: a small id, 0 for the first finger down.
  void FingerDown(int finger, Vector2 position);
  void FingerMove(int finger, Vector2 position);
  void FingerUp(int finger, bool canceled = false);
  void SetAcceleration(Vector3 g) { acceleration_ = g; }
  // A script holding an axis (0 lets go of it). Unknown names are ignored.
  void SetScriptedAxis(std::string_view name, float value);
  // Everything held is let go (focus lost, a script resets).
  void ReleaseAll();

  // ---- once per frame, before the game reads it ----
  void Latch(float realDeltaTime);

  // ---- this frame ----
  bool Key(KeyCode key) const { return frameHeld_.test(Slot(key)); }
  bool KeyDown(KeyCode key) const { return frameDown_.test(Slot(key)); }
  bool KeyUp(KeyCode key) const { return frameUp_.test(Slot(key)); }
  bool AnyKeyDown() const { return frameDown_.any(); }
  bool AnyKey() const { return frameHeld_.any(); }
  // False when NAME is not an axis.
  bool Axis(std::string_view name, bool raw, float& value) const;
  const std::vector<Touch>& touches() const { return frameTouches_; }
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 mouseDelta() const { return frameMouseDelta_; }
  Vector2 scrollDelta() const { return frameScroll_; }
  Vector3 acceleration() const { return frameAcceleration_; }

  // ---- now, between frames (for forwarding events) ----
  // Where FINGER is while it is down.
  std::optional<Vector2> FingerPosition(int finger) const;
  bool MouseHeld(int button) const {
    return button >= 0 && button <= 2 && held_.test(Slot(KeyCode::Mouse0) + static_cast<size_t>(button));
  }

 private:
  using Keys = std::bitset<kKeyCodeCount>;
  struct Finger {
    int id;  // as given to the events; kMouseFinger for the mouse acting as a finger
    Vector2 position;
    Vector2 reportedPosition;  // at the last latch
    bool reported = false;     // its Began has been seen
    bool ended = false;
    bool canceled = false;
    bool gone = false;  // its Ended or Canceled has been seen
  };
  static constexpr int kMouseFinger = -1;

  static size_t Slot(KeyCode key) { return static_cast<size_t>(key); }
  Finger* FindFinger(int id);
  bool RealFingerDown() const;
  float Analog(AnalogSource source) const;
  // -1, 0 or 1 from the axis's keys held this frame.
  float KeyTarget(const AxisDef& def) const;

  Keys held_, pendingDown_, pendingUp_;
  Keys frameHeld_, frameDown_, frameUp_;
  float controllerAxes_[kControllerAxisCount] = {};
  std::vector<float> smoothed_ = std::vector<float>(AxisDefs().size(), 0.0f);
  std::vector<float> scripted_ = std::vector<float>(AxisDefs().size(), 0.0f);
  std::vector<Finger> fingers_;  // in touch-down order
  std::vector<Touch> frameTouches_;
  Vector2 mousePosition_{0, 0};
  Vector2 pendingMouseDelta_{0, 0}, frameMouseDelta_{0, 0};
  Vector2 pendingScroll_{0, 0}, frameScroll_{0, 0};
  Vector3 acceleration_{0, 0, 0}, frameAcceleration_{0, 0, 0};
};

}  // namespace dm
