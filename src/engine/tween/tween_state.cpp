// Delay, run time, loop modes and completion of timed tweens.
#include "engine/tween/tween_state.h"

#include <cmath>

namespace dm {
namespace {
// Run times are sums of float frame steps: 60 steps of 1/60 s fall just short of 1 s.
constexpr float kEndSlack = 1e-5f;
}  // namespace

TweenState::TweenState(Kind kind, GameObject* target, const TweenOptions& options, Ease defaultEase)
    : kind_(kind),
      target_(target),
      hasTarget_(target != nullptr),
      time_(options.time),
      delayLeft_(options.delay > 0 ? options.delay : 0),
      ease_(options.ease.value_or(defaultEase)),
      loop_(options.loop),
      local_(options.local),
      ignoreTimeScale_(options.ignoreTimeScale),
      onComplete_(options.onComplete) {}

bool TweenState::IsPlaying() const { return !paused_ && !killed_ && !complete_; }

bool TweenState::Advance(float dt) {
  if (complete_) return true;
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return false;
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  elapsed_ += dt;
  const bool once = loop_ == TweenOptions::LoopType::None;
  if (time_ <= 0 || (once && elapsed_ + kEndSlack >= time_)) {
    // A zero-length looping tween would spin in place: it ends like a single run.
    Apply(1, true);
    complete_ = true;
    if (onComplete_) onComplete_();
    return true;
  }
  float linear;
  if (loop_ == TweenOptions::LoopType::Loop) {
    elapsed_ = std::fmod(elapsed_, time_);
    linear = elapsed_ / time_;
  } else if (loop_ == TweenOptions::LoopType::PingPong) {
    // One run forth, one run back; the way back retraces the same curve.
    elapsed_ = std::fmod(elapsed_, 2 * time_);
    linear = elapsed_ <= time_ ? elapsed_ / time_ : 2 - elapsed_ / time_;
  } else {
    linear = elapsed_ / time_;
  }
  Apply(Evaluate(ease_, linear), false);
  return false;
}

}  // namespace dm
