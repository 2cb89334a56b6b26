// Ghost recording and playback, one pose per physics step, and the best lap kept on disk.
#include "race/ghost_vehicle.h"

#include <system_error>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "race/car_controller.h"
#include "race/ghost_file.h"
#include "race/race_manager.h"
#include "race/time_trial_config.h"

namespace dm {

void GhostVehicle::Start() {
  if (play) return;  // a ghost copy plays; only the recorder keeps laps
  if (track.empty()) track = SceneManager::GetActiveScene().name;
  if (ghostFile.empty() && Prefs::IsPersistent()) ghostFile = GhostFile::PathFor(Prefs::File().parent_path(), track);
}

void GhostVehicle::StartGhost() {
  record = false;
  play = true;
  playIndex = 0;
  // The copy is no time-trial starter: it must not start the race or take the player's controls.
  if (auto* starter = GetComponent<TimeTrialConfig>()) {
    starter->SetEnabled(false);
    Destroy(starter);
  }
  if (auto* rb = GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
  if (auto* car = GetComponent<Car_Controller>()) car->controllable = false;
  if (!frames.empty()) transform()->SetPositionAndRotation(frames.front().position, frames.front().rotation);
}

bool GhostVehicle::KeepIfBest(float lapTime) {
  if (frames.empty() || lapTime <= 0 || (cachedLapTime > 0 && lapTime >= cachedLapTime)) return false;
  CacheValues();
  cachedLapTime = lapTime;
  if (ghostFile.empty()) return true;
  GhostLap lap;
  lap.track = track;
  lap.lapTime = lapTime;
  lap.step = Time::fixedDeltaTime();
  lap.poses = cached;
  std::string error;
  if (GhostFile::Save(ghostFile, lap, error)) {
    Log::Info(Str("Ghost of the best lap on ", track, " saved (", RaceManager::FormatTime(lapTime), ")."));
  } else {
    Log::Warning(Str("The best lap's ghost was not saved: ", error, ". It races on for this visit only."));
  }
  return true;
}

bool GhostVehicle::LoadSavedLap() {
  if (ghostFile.empty()) return false;
  std::error_code ec;
  if (!std::filesystem::exists(ghostFile, ec)) return false;  // no lap kept for this track yet
  GhostLap lap;
  std::string error;
  if (!GhostFile::Load(ghostFile, track, Time::fixedDeltaTime(), lap, error)) {
    Log::Warning(Str("Ghost file ", ghostFile.string(), " ignored: ", error, ". The next best lap replaces it."));
    return false;
  }
  if (cachedLapTime > 0 && cachedLapTime <= lap.lapTime) return false;  // this visit has a better one
  cached = std::move(lap.poses);
  cachedLapTime = lap.lapTime;
  Log::Info(Str("Ghost of the best lap on ", track, " loaded (", RaceManager::FormatTime(cachedLapTime), ")."));
  return true;
}

void GhostVehicle::RaceSavedLap() {
  RaceManager* director = RaceManager::instance.Get();
  if (play || !director || !director->enableGhostVehicle || !LoadSavedLap()) return;
  UseCachedValues();
  director->CreateGhostVehicle(gameObject());
  ClearValues();
}

void GhostVehicle::FixedUpdate() {
  if (play) {
    // The ghost rests on the last pose once its lap is over.
    if (playIndex < frames.size()) {
      const Pose& p = frames[playIndex++];
      transform()->SetPositionAndRotation(p.position, p.rotation);
    }
    return;
  }
  if (record) frames.push_back({transform()->position(), transform()->rotation()});
}

}  // namespace dm
