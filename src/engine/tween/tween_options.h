// What a caller sets on a tween: timing, easing, looping, space and clock, plus the per-axis
// values of move, scale and rotate tweens and the settings of path tweens.
#pragma once

#include <functional>
#include <optional>

#include "engine/math/vector.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_path.h"

namespace dm {

struct TweenOptions {
  enum class LoopType { None, Loop, PingPong };

  float time = 1;   // seconds for one run
  float delay = 0;  // seconds before the first run; the object already shows a "from" value
  // Unset: kDefaultEase for move, scale and rotate tweens, linear for value tweens.
  std::optional<Ease> ease;
  LoopType loop = LoopType::None;
  bool local = false;            // move and rotate in the parent's space (scale is always local)
  bool ignoreTimeScale = false;  // run on real time, also while the game is frozen
  // The axes' values are offsets from the object's own value (its value at rest when the
  // tween replaces a running one), as in "drop in from 500 above where it stands".
  bool relative = false;
  std::function<void()> onComplete;  // after the last step of a tween that ends
};

// A per-axis value: an axis left empty keeps the object's own value.
struct Axes {
  std::optional<float> x, y, z;

  static Axes X(float v) { return {v, {}, {}}; }
  static Axes Y(float v) { return {{}, v, {}}; }
  static Axes Z(float v) { return {{}, {}, v}; }
  static Axes XY(float vx, float vy) { return {vx, vy, {}}; }
  static Axes All(const Vector3& v) { return {v.x, v.y, v.z}; }
  Vector3 Over(const Vector3& own) const { return {x.value_or(own.x), y.value_or(own.y), z.value_or(own.z)}; }
  Vector3 Plus(const Vector3& own) const { return own + Vector3(x.value_or(0), y.value_or(0), z.value_or(0)); }
};

// Axes held at their value from the moment a path tween starts moving.
struct AxisLock {
  bool x = false, y = false, z = false;
  bool any() const { return x || y || z; }
};

// A path tween is created paused, stays after it completes, and runs once.
struct PathTweenOptions {
  TweenPath::Type type = TweenPath::Type::Curved;
  bool closed = false;
  // Translate the path so that where the first move begins lies where the object stands.
  bool relative = true;
  bool local = false;  // move the local position
  bool orientToPath = false;
  float lookAhead = 0;  // share of the path (0..1) ahead of the object that it faces
  AxisLock lockRotation;
  AxisLock lockPosition;
  // Time-based: DURATION is seconds for the whole path, eased by EASE. Speed-based:
  // DURATION is units per second, and the pace is even (no easing).
  bool speedBased = false;
  float duration = 1;
  Ease ease = Ease::Linear;
  bool ignoreTimeScale = false;
};

}  // namespace dm
