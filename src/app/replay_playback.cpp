// The replay playback: the race preferences the recording was made with, the scene's own
// spawning steered to the recorded trucks, then the recorded frames handed to the scene's
// replay recorder in place of the race.
#include "app/replay_playback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/headless_runner.h"
#include "content/levels/level_table.h"
#include "content/truck/truck_settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "frontend/menu_manager.h"
#include "frontend/pref_keys.h"
#include "frontend/truck_looks.h"
#include "game/game_names.h"
#include "hud/race_ui.h"
#include "race/car_controller.h"
#include "race/race_manager.h"
#include "race/replay_manager.h"
#include "race/statistics.h"

namespace dm::app {
namespace {

constexpr long kSetUpFrames = 1200;  // frames the scene may take to put its racers on the grid

struct Playback {
  ReplayRecording recording;
  std::string sceneName;
  bool begun = false;
  std::vector<Ref<Statistics>> racers;  // by the recording's racer order; empty where none matched
};

std::shared_ptr<Playback>& Current() {
  static std::shared_ptr<Playback> playback;
  return playback;
}

// Nobody wants the nitro offer or the first level's help over a replay: both are answered as
// soon as they show.
void AnswerStartPopUps() {
  RaceUI* display = RaceUI::instance.Get();
  if (!display) return;
  if (display->WatchVideoPanel && display->WatchVideoPanel->activeSelf()) display->WatchVideoToGetFullNitro_NoBtnClicked();
  if (display->HelpPopups && display->HelpPopups->activeSelf()) display->HelpPopup_ContinueBtnClicked();
}

// The recorded trucks, in the order the grid was filled, become the director's opponent list
// (taken in order): the scene spawns the same trucks on the same slots as in the race.
void SteerSpawning(const Playback& playback) {
  auto* director = GameObject::FindObjectOfType<RaceManager>(true);
  if (!director) return;
  std::vector<Ref<GameObject>> order;
  for (const ReplayRecording::Track& track : playback.recording.racers) {
    if (track.player) continue;
    auto templ = std::find_if(director->opponentCars.begin(), director->opponentCars.end(),
                              [&](const Ref<GameObject>& t) { return t && t->name() == track.name; });
    if (templ == director->opponentCars.end()) {
      Log::Warning(Str("Replay: no truck '", track.name, "' in this game; ", track.racerName, " is left out."));
      continue;
    }
    order.push_back(*templ);
  }
  director->opponentCars = order;
  director->_aiSpawnType = RaceManager::AISpawnType::Order;
  director->allowDuplicateRacers = true;
  director->enableReplay = false;  // the race is not run again, so nothing is recorded
}

// Pairs every recorded racer with a spawned one: the same truck and the same role, taken in
// the order both were listed.
std::vector<Ref<Statistics>> MatchRacers(const ReplayRecording& recording) {
  std::vector<Statistics*> spawned = GameObject::FindObjectsOfType<Statistics>();
  std::vector<bool> taken(spawned.size(), false);
  std::vector<Ref<Statistics>> out;
  for (const ReplayRecording::Track& track : recording.racers) {
    Statistics* match = nullptr;
    for (size_t i = 0; i < spawned.size() && !match; ++i) {
      if (!taken[i] && spawned[i]->IsPlayer() == track.player && spawned[i]->gameObject()->name() == track.name) {
        taken[i] = true;
        match = spawned[i];
      }
    }
    if (!match) Log::Warning(Str("Replay: ", track.racerName, " (", track.name, ") has no truck in the rebuilt race."));
    out.emplace_back(match);
  }
  // A spawned truck the recording does not know would only stand in the way.
  for (size_t i = 0; i < spawned.size(); ++i) {
    if (!taken[i]) spawned[i]->gameObject()->SetActive(false);
  }
  return out;
}

void Begin(Playback& playback, RaceManager& director) {
  // The race is not run again: no countdown, no start.
  director.StopAllRoutines();
  auto* recorder = director.GetComponent<ReplayManager>();
  if (!recorder) {
    Log::Error("Replay: the race scene has no replay recorder; nothing is played.");
    playback.begun = true;
    return;
  }
  playback.racers = MatchRacers(playback.recording);
  std::vector<Statistics*> stats;
  for (size_t i = 0; i < playback.racers.size(); ++i) {
    Statistics* s = playback.racers[i].Get();
    stats.push_back(s);
    if (!s) continue;
    s->racerDetails.racerName = playback.recording.racers[i].racerName;
    // The recorded inputs turn the wheels and sound the engines as in the race.
    if (auto* car = s->GetComponent<Car_Controller>()) car->controllable = true;
  }
  recorder->GetRacersAndStartRecording(stats);
  for (size_t i = 0; i < recorder->racers.size(); ++i) recorder->racers[i].vehicleState = playback.recording.racers[i].frames;
  recorder->StopRecording();
  recorder->CurrentFrame = 0;
  recorder->loopAtEnd = false;
  recorder->ViewReplay();
  playback.begun = true;
  const ReplayRecording::Setup& race = playback.recording.race;
  Log::Info(Str("Replay: level ", race.level, " on ", playback.sceneName, ", ", race.raceType, ", ", race.laps, " laps, ",
                playback.recording.racers.size(), " racers, ", recorder->TotalFrames, " frames."));
}

// Lives in the replay's race scene: takes over once the racers are on the grid.
class ReplayPlayback : public Component {
 public:
  ReplayPlayback() = default;
  ReplayPlayback(const ReplayPlayback&) = default;

  void Update() override {
    AnswerStartPopUps();
    const std::shared_ptr<Playback>& playback = Current();
    RaceManager* director = RaceManager::instance.Get();
    if (!playback || playback->begun || !director || !director->mainplayer) return;
    Begin(*playback, *director);
  }
};

const content::LevelRow* FindLevel(const std::vector<content::LevelRow>& levels, int level) {
  auto row = std::find_if(levels.begin(), levels.end(), [&](const content::LevelRow& r) { return r.level == level; });
  return row == levels.end() ? nullptr : &*row;
}

}  // namespace

bool StartReplay(const ReplayRecording& recording, std::string& error) {
  const ReplayRecording::Setup& race = recording.race;
  const std::vector<content::LevelRow> levels = content::LoadLevelTable();
  const content::LevelRow* row = FindLevel(levels, race.level);
  const std::vector<content::TruckSettings> trucks = content::LoadTruckTable();
  const std::optional<RaceType> kind = RaceTypeFromName(race.raceType);
  const std::optional<AiDifficulty> difficulty = AiDifficultyFromName(race.difficulty);
  const int players = static_cast<int>(std::count_if(recording.racers.begin(), recording.racers.end(),
                                                     [](const ReplayRecording::Track& t) { return t.player; }));
  if (!row || row->sceneName != recording.scene) {
    error = Str("the recorded race (level ", race.level, " on '", recording.scene, "') is not a level of this game");
  } else if (!kind) {
    error = Str("the recorded race kind '", race.raceType, "' is not one this game knows");
  } else if (race.playerVehicle < 0 || race.playerVehicle >= static_cast<int>(trucks.size())) {
    error = Str("the player's truck (number ", race.playerVehicle, ") is not in this game's truck table");
  } else if (players != 1 || recording.racers.size() > 10) {
    error = Str("a race has one player and at most ten racers; the file has ", recording.racers.size(), " racers and ",
                players, " players");
  } else if (recording.racers.front().frames.empty()) {
    error = "the recording holds no frames";
  }
  if (!error.empty()) return false;
  if (std::abs(race.stepSeconds - Time::fixedDeltaTime()) > 1e-4f) {
    // One frame a physics step: another step length plays the race faster or slower.
    Log::Warning(Str("Replay: recorded at ", race.stepSeconds, " s a frame, played at ", Time::fixedDeltaTime(),
                     " s a step; it runs at another speed than the race did."));
  }

  const content::TruckSettings& truck = trucks[static_cast<size_t>(race.playerVehicle)];
  MenuManager::vehicleIndex = race.playerVehicle;
  MenuManager::CurrentLevel = row->level;
  MenuManager::CurrentLevelReward = row->price;
  Prefs::SetInt(PrefKeys::kSelectedVehicle, race.playerVehicle);
  Prefs::SetString(PrefKeys::kPlayerVehicle, truck.resourceName);
  Prefs::SetString(PrefKeys::kRaceType, race.raceType);
  Prefs::SetString(PrefKeys::kAiDifficulty, difficulty ? race.difficulty : std::string(AiDifficultyName(row->aiDifficulty)));
  Prefs::SetInt(PrefKeys::kOpponents, static_cast<int>(recording.racers.size()) - 1);
  Prefs::SetInt(PrefKeys::kLaps, std::max(race.laps, 1));
  Prefs::SetInt(PrefKeys::kMVehicleIndex, race.playerVehicle);
  TruckLooks looks;
  looks.bodyColor = race.bodyColor;
  looks.rims = race.rims;
  looks.upgrade = race.upgrade;
  looks.Save(truck.resourceName);

  auto playback = std::make_shared<Playback>();
  playback->recording = recording;
  playback->sceneName = row->sceneName;
  Current() = playback;
  static int listener = 0;
  if (listener) SceneManager::RemoveSceneLoadedListener(listener);
  listener = SceneManager::AddSceneLoadedListener([](const Scene& scene) {
    const std::shared_ptr<Playback>& p = Current();
    if (!p || scene.name != p->sceneName || p->begun) return;
    SteerSpawning(*p);
    GameObject::Create("ReplayPlayback")->AddComponent<ReplayPlayback>();
  });
  if (!SceneManager::LoadScene(row->sceneName)) {
    error = Str("the level's scene '", row->sceneName, "' is not registered");
    return false;
  }
  return true;
}

int RunHeadlessReplay(const RunOptions& options) {
  Engine& engine = Engine::Get();
  const double dt = engine.config().frameTime;
  const std::shared_ptr<Playback> playback = Current();
  if (!playback) return 2;
  long frame = 0;
  long limit = kSetUpFrames;
  while (!StopRequested()) {
    engine.Frame(dt);
    ++frame;
    ReplayManager* recorder = ReplayManager::instance.Get();
    if (playback->begun && recorder && recorder->TotalFrames > 0) {
      limit = std::max(limit, frame + 4L * recorder->TotalFrames);  // paused or slowed by nothing but a pop-up
      // Normal speed shows every frame: the last one shown is the count minus two.
      if (recorder->CurrentFrame >= recorder->TotalFrames - 2 && recorder->PlaybackSpeed == 1) {
        const ReplayRecording::Setup& race = playback->recording.race;
        std::printf("Replay of level %d on %s, %s, %d laps: %zu racers, %d frames (%.2f s) played to the end\n",
                    race.level, playback->sceneName.c_str(), race.raceType.c_str(), race.laps,
                    playback->recording.racers.size(), recorder->TotalFrames,
                    recorder->TotalFrames * static_cast<double>(Time::fixedDeltaTime()));
        for (size_t i = 0; i < playback->racers.size(); ++i) {
          const Statistics* s = playback->racers[i].Get();
          if (!s) continue;
          const Vector3 at = s->transform()->position();
          std::printf("  %s%s at %.3f %.3f %.3f\n", s->racerDetails.racerName.c_str(), s->IsPlayer() ? " *" : "", at.x,
                      at.y, at.z);
        }
        std::fflush(stdout);
        return 0;
      }
    }
    if (options.frames >= 0 && frame >= options.frames) break;
    if (options.seconds >= 0 && (static_cast<double>(frame) + 0.5) * dt >= options.seconds) break;
    if (frame >= limit) {
      Log::Error(playback->begun ? "Replay: the playback did not reach its last frame."
                                 : "Replay: the race scene never put its racers on the grid; nothing was played.");
      return 1;
    }
  }
  Log::Info(Str("Replay stopped after ", frame, " frames, before its end."));
  return 0;
}

}  // namespace dm::app
