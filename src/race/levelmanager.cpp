// The level set-up's start-up and level-start step.
#include "race/levelmanager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "frontend/menu_manager.h"
#include "frontend/pref_keys.h"
#include "race/race_display.h"
#include "race/race_manager.h"
#include "race/track_manager.h"

namespace dm {

// Prepares the scene for the chosen level: it picks a track, switches it on, and passes its
// containers and minimap settings to the race manager and camera. The sky and the checkpoint or
// speed-trap objects follow, and the main container is activated last. That order means whatever
// wakes with the container finds the track data already in place. With no usable track, the track
// steps are skipped but the container still comes on.
void Levelmanager::Start() {
  mee = this;
  const int level = MenuManager::CurrentLevel;
  const std::string raceType = Prefs::GetString(PrefKeys::kRaceType);
  Log::Info(Str(level, " race type  : ", raceType));

  TrackManager* track = nullptr;
  // Levels count from 1 and the list from 0, so level 1 takes entry 0. Level 0, a level past the
  // end or an empty entry leaves the pointer null for the fallback.
  if (level >= 1 && level <= static_cast<int>(AllMyTracks.size())) track = AllMyTracks[static_cast<size_t>(level - 1)].Get();
  if (!track) {
    // A level raced on another scene (or a scene opened directly): the scene's own track.
    for (const Ref<TrackManager>& t : AllMyTracks) {
      if (t) {
        track = t.Get();
        break;
      }
    }
    Log::Warning(Str("Level ", level, " has no track in this scene; racing on ", track ? track->gameObject()->name() : "nothing", "."));
  }
  if (track) track->gameObject()->SetActive(true);

  RetryLevelNum = level;
  Log::Error(Str("Ttrack index before clicking on retry btn::", RetryLevelNum));
  Log::Info(Str("Level No::", level));

  if (track && RaceMObj) {
    RaceMObj->pathContainer = track->mPathContainer;
    RaceMObj->spawnpointContainer = track->SpawnPointObj;
    RaceMObj->checkpointContainer = track->MainChecpointkParent;
  }
  if (track && MiniCamera) {
    MiniCamera->orthographicSize = static_cast<float>(track->MiniMapCameraSize);
    MiniCamera->transform()->SetLocalPosition(track->MiniCamPos);
  }
  // An empty list keeps the current sky colours and avoids picking from an empty range.
  if (!skyBoxes.empty()) {
    const SkyBox& sky = skyBoxes[static_cast<size_t>(Random::Range(0, static_cast<int>(skyBoxes.size())))];
    RenderSettings::Current().skyTopColor = sky.top;
    RenderSettings::Current().skyHorizonColor = sky.horizon;
    RenderSettings::Current().skyGroundColor = sky.ground;
  }
  if (track) {
    // The match is exact, so any other text, including a missing preference, shows the time
    // checkpoints and hides the traps.
    const bool traps = raceType == "SpeedTrap";
    if (track->SpeedTrapObj) track->SpeedTrapObj->SetActive(traps);
    if (track->CheckPointObj) track->CheckPointObj->SetActive(!traps);
  }
  Enablelevelengine();
}

void Levelmanager::Enablelevelengine() {
  Log::Info("-----------------------> spwn point.....");
  if (MainContainer) MainContainer->SetActive(true);
}

// Level 1 freezes scaled time, and every other level sets it back to normal speed. From level 6 up
// the countdown also starts here; levels 2 to 5 get neither popup nor countdown from this call.
void Levelmanager::EnableHelpPopups() {
  if (MenuManager::CurrentLevel == 1) {
    Time::SetTimeScale(0);
    if (RaceDisplay::instance && RaceDisplay::instance->HelpPopups) RaceDisplay::instance->HelpPopups->SetActive(true);
  } else {
    Time::SetTimeScale(1);
  }
  if (MenuManager::CurrentLevel >= 6 && RaceDisplay::instance) RaceDisplay::instance->StartCountDown(1.0f);
}

void Levelmanager::AdsCalling() {
  // The ad adapter comes with the promotion layer; until then there is nothing to ask.
  Log::Info("Levelmanager: no ad adapter in this build to show an interstitial.");
}

}  // namespace dm
