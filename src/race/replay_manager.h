// ReplayManager: the race replay recorder, published in `instance`.
// Only what the vehicle controller and the race director call is here: the state, the racers
// handed over at the start and a count of the recorded steps. Recording the frames and
// playing them back come with the race replay.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace dm {

class Statistics;

class ReplayManager : public Component {
 public:
  enum class ReplayState { Recording = 0, Playing = 1, NONE = 2 };

  static inline Ref<ReplayManager> instance;

  ReplayState replayState = ReplayState::NONE;
  std::vector<Ref<GameObject>> racers;  // the racers being recorded

  void Awake() override { instance = this; }
  void FixedUpdate() override {
    if (replayState == ReplayState::Recording) ++totalFrames_;
  }

  // Takes every racer of the scene and starts recording.
  void GetRacersAndStartRecording();
  void StopRecording() {
    if (replayState == ReplayState::Recording) replayState = ReplayState::NONE;
  }
  int TotalFrames() const { return totalFrames_; }

 private:
  int totalFrames_ = 0;
};

}  // namespace dm
