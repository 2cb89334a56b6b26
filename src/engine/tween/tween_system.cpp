// Ticking, lookup and removal of tweens.
#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace dm {

TweenSystem& TweenSystem::Get() { return Engine::Get().System<TweenSystem>(); }

std::int64_t TweenSystem::Add(std::unique_ptr<TweenState> tween) {
  tween->SetId(nextId_++);
  std::int64_t id = tween->id();
  tweens_.push_back(std::move(tween));
  return id;
}

TweenState* TweenSystem::Find(std::int64_t id) const {
  for (const auto& t : tweens_) {
    if (t->id() == id) return t->killed() ? nullptr : t.get();
  }
  return nullptr;
}

void TweenSystem::ForEachOf(const GameObject* target, const std::function<void(TweenState&)>& fn) const {
  if (!target) return;
  // By index: FN may start tweens, which append.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenState& t = *tweens_[i];
    if (!t.killed() && t.target() == target) fn(t);
  }
}

int TweenSystem::CountOf(const GameObject* target) const {
  int n = 0;
  ForEachOf(target, [&n](TweenState&) { ++n; });
  return n;
}

int TweenSystem::count() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed(); }));
}

void TweenSystem::OnFrameStart() {
  ticking_ = true;
  // Tweens started by a callback during this pass wait for the next frame.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenState& t = *tweens_[i];
    if (t.killed()) continue;
    if (t.TargetLost()) {
      t.Kill();
      continue;
    }
    // A tween holds still while it is paused or its object is switched off.
    GameObject* go = t.target();
    if (t.paused() || (go && !go->activeInHierarchy())) continue;
    const float dt = (t.ignoreTimeScale() ? Time::unscaledDeltaTime() : Time::deltaTime()) * t.timeScale();
    if (t.Advance(dt)) t.Kill();
  }
  ticking_ = false;
  RemoveKilled();
}

void TweenSystem::RemoveKilled() {
  if (ticking_) return;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->killed(); }),
                tweens_.end());
}

void TweenSystem::OnShutdown() { tweens_.clear(); }

}  // namespace dm
