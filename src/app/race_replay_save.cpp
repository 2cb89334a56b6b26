// The race's replay saved with what rebuilding the race needs, and the racers' positions at
// the replay's last frame shown, taken from the live race so a playback can be checked on it.
#include "app/race_replay_save.h"

#include <algorithm>
#include <utility>

#include "content/truck/truck_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"
#include "frontend/truck_looks.h"
#include "game/game_names.h"
#include "race/race_manager.h"
#include "race/replay_file.h"
#include "race/replay_manager.h"
#include "race/statistics.h"

namespace dm::app {

void ReplayCapture::AfterFrame() {
  ReplayManager* recorder = ReplayManager::instance.Get();
  if (!recorder || recorder->replayState != ReplayManager::ReplayState::Recording || recorder->racers.empty()) return;
  const int frames = static_cast<int>(recorder->racers.front().vehicleState.size());
  if (frames == last_.frames) return;
  std::swap(previous_, last_);  // keeps both buffers: no allocation per frame
  last_.frames = frames;
  last_.at.clear();
  for (const Racer& record : recorder->racers) {
    const GameObject* node = record.racer.Get();
    const Vector3 p = node ? node->transform()->position() : Vector3(0);
    last_.at.push_back({p.x, p.y, p.z});
  }
}

void ReplayCapture::Finish(RaceResult& result) {
  ReplayManager* recorder = ReplayManager::instance.Get();
  if (!recorder) return;
  if (recorder->replayState == ReplayManager::ReplayState::Recording) recorder->StopRecording();
  // A playback shows frames up to the count minus two; after the step that played that
  // frame each racer stands where it stood after the step that recorded it.
  const int shown = recorder->TotalFrames - 2;
  const Snapshot* snap = last_.frames == shown + 1 ? &last_ : (previous_.frames == shown + 1 ? &previous_ : nullptr);
  if (!snap) return;
  std::vector<bool> taken(recorder->racers.size(), false);
  for (RacerResult& racer : result.racers) {
    for (size_t i = 0; i < recorder->racers.size() && i < snap->at.size(); ++i) {
      const GameObject* node = recorder->racers[i].racer.Get();
      const auto* stats = node ? node->GetComponent<Statistics>() : nullptr;
      if (taken[i] || !stats || stats->racerDetails.racerName != racer.name || stats->IsPlayer() != racer.player) continue;
      taken[i] = true;
      racer.replayEndPosition = snap->at[i];
      break;
    }
  }
}

bool SaveRaceReplay(const std::string& path, const RaceResult& result, std::string& error) {
  ReplayManager* recorder = ReplayManager::instance.Get();
  if (!recorder || recorder->TotalFrames < 1) {
    const char* why = result.raceType == "TimeTrial" ? "a time trial records none" : "no frames";
    error = Str("--save-replay: the race recorded no replay (", why, "); nothing was written to ", path, ".");
    return false;
  }
  ReplayRecording recording = ReplayFile::FromRecorder(*recorder, result.scene);
  ReplayRecording::Setup& race = recording.race;
  race.level = result.level;
  race.raceType = result.raceType;
  race.laps = result.laps;
  race.seed = result.seed;
  race.stepSeconds = Time::fixedDeltaTime();
  if (const RaceManager* director = RaceManager::instance.Get()) race.difficulty = std::string(AiDifficultyName(director->aiDifficulty));
  const std::vector<content::TruckSettings> trucks = content::LoadTruckTable();
  race.playerVehicle = std::clamp(Prefs::GetInt(PrefKeys::kSelectedVehicle, 0), 0, std::max(0, static_cast<int>(trucks.size()) - 1));
  if (!trucks.empty()) {
    const TruckLooks looks = TruckLooks::Load(trucks[static_cast<size_t>(race.playerVehicle)].resourceName);
    race.bodyColor = looks.bodyColor;
    race.rims = looks.rims;
    race.upgrade = looks.upgrade;
  }
  std::string why;
  if (!ReplayFile::Save(path, recording, why)) {
    error = Str("--save-replay: ", why, ".");
    return false;
  }
  return true;
}

}  // namespace dm::app
