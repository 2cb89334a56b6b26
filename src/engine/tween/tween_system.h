// TweenSystem: owns every running tween and advances them once per frame, before Update,
// on game time (or real time for tweens that ignore the time scale). The running engine makes
// it on first use and destroys it, with every tween, when it shuts down.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/tween/tween_state.h"

namespace dm {

class TweenSystem final : public EngineSystem {
 public:
  static TweenSystem& Get();

  std::int64_t Add(std::unique_ptr<TweenState> tween);
  // A live (not killed) tween by id, or null.
  TweenState* Find(std::int64_t id) const;
  // Calls FN on every live tween of TARGET.
  void ForEachOf(const GameObject* target, const std::function<void(TweenState&)>& fn) const;
  int CountOf(const GameObject* target) const;
  int count() const;

  // Set by the UI: brings a lazily laid-out object's Transform up to date (may be empty).
  std::function<void(GameObject&)> layoutSync;

  void OnFrameStart() override;
  void OnShutdown() override;

 private:
  friend class Engine;
  TweenSystem() = default;
  void RemoveKilled();

  std::vector<std::unique_ptr<TweenState>> tweens_;
  std::int64_t nextId_ = 1;  // never reused, so a stale handle finds nothing
  bool ticking_ = false;
};

}  // namespace dm
