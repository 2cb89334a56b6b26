// The race director's spawning, names and labels, countdown and race start.
#include <algorithm>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "race/race_display.h"
#include "race/car_controller.h"
#include "race/drift_handling.h"
#include "race/drift_point_controller.h"
#include "race/ghost_vehicle.h"
#include "race/opponent_control.h"
#include "race/race_manager.h"
#include "race/racer_name.h"
#include "race/racer_pointer.h"
#include "race/rank_manager.h"
#include "race/replay_manager.h"
#include "race/scene_nodes.h"
#include "race/statistics.h"
#include "race/time_trial_config.h"
#include "vehicle/camera_manager.h"
#include "vehicle/sound_manager.h"

namespace dm {

// Fills the grid with copies of the vehicle templates, gives the racers their names and markers,
// then counts down and releases the cars. SpawnRacers places the vehicles, refreshes ranking and
// standings, calls SetRacerPreferences, and then either shows the starting grid or starts
// Countdown, which ends in StartRace. Naming, markers and release find the racers by their
// Statistics component, so a vehicle without one is passed over by those steps.
GameObject* RaceManager::SpawnVehicle(GameObject* templ, GameObject* at) {
  GameObject* v = Instantiate(templ, at->transform()->position(), at->transform()->rotation());
  // Templates wait inactive in the scene; their copies race.
  if (v) v->SetActive(true);
  return v;
}

// Works through the grid slot by slot: the player's copy goes to slot playerStartRank and opponent
// templates go to the others. Without a player template nothing is spawned and no countdown
// begins.
void RaceManager::SpawnRacers() {
  if (!playerCar) {
    Log::Error("Please add a player vehicle!");
    return;
  }
  spawnpoints.clear();
  Log::Info("spwn point.....");
  spawnpoints = Descendants(spawnpointContainer.Get());
  totalRacers = SetValue(totalRacers, static_cast<int>(spawnpoints.size()));
  playerStartRank = SetValue(playerStartRank, totalRacers);
  totalLaps = SetValue(totalLaps, 1000);
  if (_playerSpawnPosition == PlayerSpawnPosition::Randomized) {
    // A grid under six slots has no slot 5: the player takes the last one there, so it
    // is always on the grid.
    playerStartRank = std::min(Random::Range(5, std::min(9, totalRacers)), totalRacers);
  }
  // Too few templates for one each forces random picks with repeats. With 6 slots and 4 templates,
  // 5 opponents are needed, so the configured spawn type is overridden.
  if (totalRacers - 1 > static_cast<int>(opponentCars.size())) {
    _aiSpawnType = AISpawnType::Randomized;
    allowDuplicateRacers = true;
  }
  // Slots count from 1, as playerStartRank does, so slot 3 reads spawnpoints[2]. The second bound
  // matters when totalRacers is larger than the number of spawn points.
  for (int slot = 1; slot <= totalRacers && slot <= static_cast<int>(spawnpoints.size()); ++slot) {
    GameObject* point = spawnpoints[slot - 1].Get();
    if (!point) continue;
    if (slot != playerStartRank) {
      // With the templates used up, the slot stays empty but the loop goes on, because the
      // player's slot may still lie ahead.
      if (opponentCars.empty()) continue;
      size_t pick = 0;
      if (_aiSpawnType == AISpawnType::Randomized) pick = static_cast<size_t>(Random::Range(0, static_cast<int>(opponentCars.size())));
      GameObject* templ = opponentCars[pick].Get();
      // In Order mode pick is 0, so erasing the front entry makes the next slot take the next
      // template. In random mode without duplicates, erasing keeps a template from being drawn
      // twice. This consumes opponentCars itself, not a copy.
      if (_aiSpawnType == AISpawnType::Order || !allowDuplicateRacers) opponentCars.erase(opponentCars.begin() + static_cast<long>(pick));
      if (templ) SpawnVehicle(templ, point);
      continue;
    }
    GameObject* start = point;
    if (_raceType == RaceType::TimeTrial) {
      if (timeTrialStartPoint) {
        start = timeTrialStartPoint.Get();
      } else {
        Log::Warning("No time-trial start point in the scene; the player starts on the grid.");
      }
    }
    Log::Info("spawn " + playerCar->name());
    GameObject* player = SpawnVehicle(playerCar.Get(), start);
    mainplayer = player;
    if (!player) continue;
    if (_raceType == RaceType::TimeTrial) {
      player->AddComponent<TimeTrialConfig>();
      // The component test keeps a template that already carries a GhostVehicle from getting a
      // second one.
      if (enableGhostVehicle && !player->GetComponent<GhostVehicle>()) player->AddComponent<GhostVehicle>();
    }
    if (_raceType == RaceType::Drift && !player->GetComponent<DriftPointController>()) {
      player->AddComponent<DriftPointController>();
    }
    if (_raceType == RaceType::Drift && !player->GetComponent<DriftHandling>()) player->AddComponent<DriftHandling>();
  }
  // These refreshes come after the loop so that they see the vehicles just spawned; the ranking is
  // recounted before the standings are redrawn.
  if (RankManager::instance) RankManager::instance->RefreshRacerCount();
  if (RaceDisplay::instance) RaceDisplay::instance->RefreshInRaceStandings();
  SetRacerPreferences();
  // When the starting grid is shown, the countdown is not started here and has to be started
  // separately.
  if (showStartingGrid) {
    if (CameraManager::instance) CameraManager::instance->ActivateStartingGridCamera();
  } else {
    StartRoutine(Countdown(countdownDelay));
  }
}

// Sets up every object that has Statistics. The player branch ends in continue, so the name list,
// name labels and AI difficulty below apply to opponents only.
void RaceManager::SetRacerPreferences() {
  std::vector<Statistics*> racers = GameObject::FindObjectsOfType<Statistics>();
  // The list is read only when empty, so names left from an earlier call are used up first.
  if (opponentNamesList.empty()) LoadRacerNames();
  for (Statistics* racer : racers) {
    GameObject* go = racer->gameObject();
    // Copies made by Instantiate carry a "(Clone)" suffix, which would otherwise show wherever the
    // object name is used, such as in a saved replay.
    go->SetName(ReplaceString(go->name(), "(Clone)"));
    if (go->CompareTag("Player")) {
      if (assignPlayerName) racer->racerDetails.racerName = playerName;
      if (showRacerPointers && playerPointer) {
        GameObject* marker = Instantiate(playerPointer.Get());
        marker->SetActive(true);
        if (auto* p = marker->GetComponent<RacerPointer>()) p->target = go;
      }
      continue;
    }
    // An opponent keeps its own name once the list has run out.
    if (assignAiRacerNames && !opponentNamesList.empty()) {
      int pick = Random::Range(0, static_cast<int>(opponentNamesList.size()));
      racer->racerDetails.racerName = opponentNamesList[static_cast<size_t>(pick)];
      // Removing the drawn entry means no two opponents get the same line of the list.
      opponentNamesList.erase(opponentNamesList.begin() + pick);
    }
    if (showRacerNames && racerName) {
      GameObject* label = Instantiate(racerName.Get());
      label->SetActive(true);
      if (auto* l = label->GetComponent<RacerName>()) {
        // The target has to be set before Initialize, which reads the name through it. For the
        // same reason racerName is assigned further up, before the label is made.
        l->target = go;
        l->Initialize();
      }
    }
    if (showRacerPointers && opponentPointer) {
      GameObject* marker = Instantiate(opponentPointer.Get());
      marker->SetActive(true);
      if (auto* p = marker->GetComponent<RacerPointer>()) p->target = go;
    }
    if (auto* ai = go->GetComponent<OpponentControl>()) ai->SetDifficulty(aiDifficulty);
  }
}

// Adds one entry per line to opponentNamesList and keeps the raw text in opponentNames. If the
// resource is missing, both stay as they were and opponents keep their own names.
void RaceManager::LoadRacerNames() {
  std::optional<std::string> text = Resources::LoadText("RacerNames");
  if (!text) {
    Log::Warning("Names not found! Please add a .txt file named 'RacerNames' with a list of names to /Resources folder.");
    return;
  }
  opponentNames = *text;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    // getline removes only the '\n', so a file with Windows line endings would leave a '\r' at the
    // end of each name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Log::Info("RacerName" + line);
    opponentNamesList.push_back(line);
  }
}

// Runs as a coroutine: it waits for the delay, counts down once per frame step, then starts the
// race. A time trial leaves before anything changes, and countdownRequested_ turns away a second
// call even while the first is still waiting.
Routine RaceManager::Countdown(float delay) {
  if (_raceType == RaceType::TimeTrial) co_return;
  if (countdownRequested_) {
    Log::Info("The countdown has already been started; a race counts down once.");
    co_return;
  }
  countdownRequested_ = true;
  Ref<RaceManager> self = this;  // the routine may be owned by the display
  Log::Info("mainplayer " + (mainplayer ? mainplayer->name() : std::string("none")));
  // The state becomes Racing before the delay and the count; the cars get control and raceStarted
  // is set only in StartRace.
  SwitchRaceState(RaceState::Racing);
  if (SoundManager::instance && SoundManager::instance->musicStart == SoundManager::MusicStart::BeforeCountdown) {
    SoundManager::instance->StartMusic();
  }
  co_await Seconds(delay);
  // The manager may have been destroyed during the wait, so self is tested before members are
  // touched again; the wait inside the loop needs the same test.
  if (!self) co_return;
  startCountdown = true;
  // One is added because the first tick subtracts before it displays. With countdownFrom = 3 the
  // value starts at 4, the ticks show 3, 2 and 1, and the tick that reaches 0 shows "GO!".
  currentCountdownTime = countdownFrom + 1;
  while (startCountdown) {
    countdownTimer -= Time::deltaTime();
    if (currentCountdownTime >= 1 && countdownTimer < 0.01f) {
      --currentCountdownTime;
      countdownTimer = 1.0f;
      if (currentCountdownTime >= 1) {
        if (RaceDisplay::instance) RaceDisplay::instance->SetCountDownText(std::to_string(currentCountdownTime));
        if (SoundManager::instance) SoundManager::instance->PlayDefaultSound(SoundManager::instance->defaultSounds.countdownSound);
      }
    }
    if (currentCountdownTime <= 0) {
      startCountdown = false;
      if (RaceDisplay::instance) RaceDisplay::instance->SetCountDownText("GO!");
      StartRace();
      if (CameraManager::instance) CameraManager::instance->ActivatePlayerCamera();
      // After this wait only RaceDisplay::instance is used, which is why self is not tested again.
      co_await Seconds(1.0f);
      if (RaceDisplay::instance) RaceDisplay::instance->SetCountDownText("");
      co_return;
    }
    co_await NextFrame{};
    if (!self) co_return;
  }
}

// Gives control to every car and hands the same racer list to the recorder, so the recorded tracks
// follow the order of this search.
void RaceManager::StartRace() {
  std::vector<Statistics*> racers = GameObject::FindObjectsOfType<Statistics>();
  for (Statistics* racer : racers) {
    if (auto* car = racer->GetComponent<Car_Controller>()) car->controllable = true;
    if (_raceType == RaceType::Elimination) eliminationList.emplace_back(racer);
  }
  if (enableReplay) {
    // The recorder is looked up on this manager's own object; without one there, the race runs
    // unrecorded.
    if (auto* recorder = GetComponent<ReplayManager>()) recorder->GetRacersAndStartRecording(racers);
  }
  if (SoundManager::instance && SoundManager::instance->musicStart == SoundManager::MusicStart::AfterCountdown) {
    SoundManager::instance->StartMusic();
  }
  raceStarted = true;
}

}  // namespace dm
