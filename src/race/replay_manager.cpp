// The replay recorder's racer hand-over.
#include "race/replay_manager.h"

#include "race/statistics.h"

namespace dm {

void ReplayManager::GetRacersAndStartRecording() {
  racers.clear();
  for (Statistics* s : GameObject::FindObjectsOfType<Statistics>()) racers.emplace_back(s->gameObject());
  replayState = ReplayState::Recording;
}

}  // namespace dm
