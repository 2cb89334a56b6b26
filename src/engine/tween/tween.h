// The tweening interface the game uses: move, scale and rotate an object "from" a value to
// its own (or "to" a value), tween a number with a per-step callback, move an object along
// a path part by part, and stop, pause or resume every tween of an object.
//   Tween::MoveFrom(go, Axes::Y(500), {.time = 0.5f, .delay = 1.0f, .relative = true});
//   Tween::ValueTo(owner, 0.1f, 1.0f, [this](float v) { ChangeVal(v); }, {.time = 0.5f});
//   TweenHandle path = Tween::Path(go, points, {.duration = 5});
//   co_await path.PlayPart(0, 1);
// A new move, scale or rotate tween replaces the object's running tween of the same kind;
// a "from" tween then ends where the replaced one would have left the object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/tween_options.h"

namespace dm {

// What a routine awaits after PlayPart: done when the part has been played to its end, when
// another part was started in its place, or when the tween is gone.
class TweenWait {
 public:
  TweenWait(std::int64_t tween, int serial) : tween_(tween), serial_(serial) {}
  bool IsDone() const;

 private:
  std::int64_t tween_;
  int serial_;
};

// Handle of a tween; reads as invalid once the tween has ended or was destroyed.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::int64_t id) : id_(id) {}

  std::int64_t id() const { return id_; }
  bool Valid() const;
  explicit operator bool() const { return Valid(); }

  void Play();
  void Pause();
  void Destroy();
  // Pace multiplier on top of the clock (2 = twice as fast); negative counts as 0.
  void SetTimeScale(float scale);
  float timeScale() const;  // 0 for an invalid handle
  bool IsPlaying() const;
  bool IsComplete() const;

  // Path tweens: plays from point FROM to point TO (-1: the path's start as FROM, its end
  // as TO) and returns what a routine can await. Other tweens: done at once, with a warning.
  std::shared_ptr<TweenWait> PlayPart(int from, int to);
  // Path tweens: seconds for the whole path at time scale 1 (0 for others).
  float duration() const;

 private:
  std::int64_t id_ = 0;
};

class Tween {
 public:
  static TweenHandle MoveFrom(GameObject* target, const Axes& from, const TweenOptions& options = {});
  static TweenHandle MoveTo(GameObject* target, const Axes& to, const TweenOptions& options = {});
  static TweenHandle ScaleFrom(GameObject* target, const Axes& from, const TweenOptions& options = {});
  static TweenHandle ScaleTo(GameObject* target, const Axes& to, const TweenOptions& options = {});
  // Euler angles in degrees; each angle turns the short way round.
  static TweenHandle RotateFrom(GameObject* target, const Axes& from, const TweenOptions& options = {});
  static TweenHandle RotateTo(GameObject* target, const Axes& to, const TweenOptions& options = {});

  // ON_UPDATE gets the value at every step after the delay, and TO exactly on the last.
  // The tween belongs to OWNER (it ends with it and holds while it is switched off);
  // without an owner it runs until it ends.
  static TweenHandle ValueTo(GameObject* owner, float from, float to, std::function<void(float)> onUpdate,
                             const TweenOptions& options = {});

  // A path tween of TARGET's position through POINTS, created paused.
  static TweenHandle Path(GameObject* target, std::vector<Vector3> points, const PathTweenOptions& options = {});

  // Every tween of TARGET.
  static void Stop(GameObject* target);
  static void Pause(GameObject* target);
  static void Resume(GameObject* target);
  static int Count(GameObject* target);

  // Objects whose Transform is written lazily (UI elements laid out from their anchors) must
  // be brought up to date before a tween reads their own value. The UI registers this.
  static void SetLayoutSync(std::function<void(GameObject&)> sync);
};

}  // namespace dm
