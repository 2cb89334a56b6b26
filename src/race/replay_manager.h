// ReplayManager: the race replay recorder, published in `instance`.
// Only what the vehicle controller reads is here; the rest of the class comes with the race replay.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class ReplayManager : public Component {
 public:
  enum class ReplayState { Recording = 0, Playing = 1, NONE = 2 };

  static inline Ref<ReplayManager> instance;

  ReplayState replayState = ReplayState::NONE;

  void Awake() override { instance = this; }
};

}  // namespace dm
