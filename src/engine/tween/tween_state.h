// TweenState: one running tween inside the tween system: its target, clock, pause flag and,
// for timed tweens, the delay, run time, easing and loop. Kinds override how a step shows.
#pragma once

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_options.h"

namespace dm {

class TweenState {
 public:
  enum class Kind { Move, Scale, Rotate, Value, Path };

  TweenState(Kind kind, GameObject* target, const TweenOptions& options, Ease defaultEase);
  virtual ~TweenState() = default;
  TweenState(const TweenState&) = delete;
  TweenState& operator=(const TweenState&) = delete;

  Kind kind() const { return kind_; }
  std::int64_t id() const { return id_; }
  void SetId(std::int64_t id) { id_ = id; }
  // The object the tween animates or belongs to; null for a value tween without owner.
  GameObject* target() const { return target_.Get(); }
  bool HasTarget() const { return hasTarget_; }
  bool TargetLost() const { return hasTarget_ && !target_; }
  bool local() const { return local_; }
  bool ignoreTimeScale() const { return ignoreTimeScale_; }

  bool killed() const { return killed_; }
  void Kill() { killed_ = true; }
  bool paused() const { return paused_; }
  virtual void Pause() { paused_ = true; }
  virtual void Resume() { paused_ = false; }
  virtual void Play() { paused_ = false; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
  virtual bool IsPlaying() const;
  virtual bool IsComplete() const { return complete_; }

  // Advances by DT seconds of the tween's own clock; true once it has ended.
  virtual bool Advance(float dt);

 protected:
  // First step after the delay: "to" tweens read where they start.
  virtual void Begin() {}
  // Shows eased progress E (0 at the start value, 1 at the end; overshoots beyond).
  // LAST is the final step of a tween that ends: show the exact end value.
  virtual void Apply(float e, bool last) = 0;

  Kind kind_;
  std::int64_t id_ = 0;
  Ref<GameObject> target_;
  bool hasTarget_;
  float time_;
  float delayLeft_;
  Ease ease_;
  TweenOptions::LoopType loop_;
  bool local_;
  bool ignoreTimeScale_;
  std::function<void()> onComplete_;

  float elapsed_ = 0;
  float timeScale_ = 1;
  bool begun_ = false;
  bool paused_ = false;
  bool killed_ = false;
  bool complete_ = false;
};

}  // namespace dm
