// A headless race: the race preferences written as the menu writes them, the level's scene
// run frame by frame to the race's end, and what each racer did.
#include "app/race_runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "app/headless_runner.h"
#include "app/race_replay_save.h"
#include "content/levels/level_table.h"
#include "content/truck/truck_settings.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "frontend/menu_manager.h"
#include "frontend/pref_keys.h"
#include "game/game_names.h"
#include "hud/race_ui.h"
#include "race/autopilot.h"
#include "race/drift_point_controller.h"
#include "race/opponent_control.h"
#include "race/progress_tracker.h"
#include "race/race_manager.h"
#include "race/statistics.h"
#include "vehicle/player_control.h"

namespace dm::app {
namespace {

constexpr float kStuckMph = 3.0f;          // the computer driver's own stuck speed
constexpr float kRespawnJump = 5.0f;       // m in one frame: the racer was put back on the line
constexpr double kCapBase = 120, kCapPerLap = 180;  // game seconds a race may take at most
constexpr long kFrozenFrames = 600;        // frames without game time before giving up
constexpr long kRacerSearchFrames = 30;
constexpr double kPassHold = 1.0;          // s a place must be held to count as a pass
constexpr float kAlongsideAhead = 3.0f;    // m along the heading: overlapping trucks
constexpr float kAlongsideSide = 5.0f;     // m across it: close enough to touch mirrors

const char* RaceStateName(RaceState s) {
  switch (s) {
    case RaceState::StartingGrid: return "StartingGrid";
    case RaceState::Racing: return "Racing";
    case RaceState::Paused: return "Paused";
    case RaceState::Complete: return "Complete";
    case RaceState::KnockedOut: return "KnockedOut";
    case RaceState::Replay: return "Replay";
  }
  return "Racing";
}

// What the runner notes of one racer as the race goes.
struct Watch {
  Ref<Statistics> stats;
  long finishedAt = -1, knockedOutAt = -1;  // frame numbers
  Vector3 lastPosition{0};
  bool seen = false;
  int respawns = 0;
  double stuck = 0, longestStuck = 0;
  int spins = 0;
  bool sliding = false;
  float bestProgress = -1e9f;
  double noProgress = 0;
  int heldRank = 0, pendingRank = 0;  // the place last counted, and one waiting to hold
  double pendingFor = 0;
};

// The field as a pack: passes that hold, and time spent with another truck alongside.
struct PackWatch {
  int passes = 0;
  double sideBySide = 0;
};

// True when the transform and every parent have a scale of exactly one, so its world matrix
// only turns and moves.
bool KeepsDistances(const Transform* t) {
  for (; t; t = t->parent()) {
    if (t->localScale() != Vector3(1)) return false;
  }
  return true;
}

void ObservePack(PackWatch& pack, std::map<std::int64_t, Watch>& watches, float dt) {
  std::vector<const Statistics*> running;
  for (auto& [id, w] : watches) {
    const Statistics* s = w.stats.Get();
    if (!s || s->finishedRace || s->knockedOut || !s->gameObject()->activeInHierarchy()) continue;
    running.push_back(s);
    if (s->rank <= 0) continue;
    if (w.heldRank == 0) w.heldRank = s->rank;
    if (s->rank != w.pendingRank) {
      w.pendingRank = s->rank;
      w.pendingFor = 0;
    }
    w.pendingFor += dt;
    if (w.pendingFor >= kPassHold && w.pendingRank != w.heldRank) {
      if (w.pendingRank < w.heldRank) pack.passes += w.heldRank - w.pendingRank;
      w.heldRank = w.pendingRank;
    }
  }
  // Positions once per truck, and a truck's inverse matrix only when another is near it: a
  // truck with no stretching anywhere up its parents keeps distances, so one farther than the
  // alongside box's diagonal (with room for rounding) cannot be in it.
  std::vector<Vector3> at;
  std::vector<bool> rigid;
  at.reserve(running.size());
  rigid.reserve(running.size());
  for (const Statistics* s : running) {
    at.push_back(s->transform()->position());
    rigid.push_back(KeepsDistances(s->transform()));
  }
  constexpr float kFar2 = 1.05f * (kAlongsideAhead * kAlongsideAhead + kAlongsideSide * kAlongsideSide);
  for (size_t i = 0; i < running.size(); ++i) {
    const Transform* self = running[i]->transform();
    for (size_t j = 0; j < running.size(); ++j) {
      if (j == i) continue;
      if (rigid[i] && glm::dot(at[j] - at[i], at[j] - at[i]) > kFar2) continue;
      const Vector3 local = self->InverseTransformPoint(at[j]);
      if (std::fabs(local.z) < kAlongsideAhead && std::fabs(local.x) < kAlongsideSide) {
        pack.sideBySide += dt;
        break;
      }
    }
  }
}


bool IsGhost(const Statistics* s, const RaceManager* director) {
  return director && director->activeGhostCar && s->gameObject() == director->activeGhostCar.Get();
}

void WriteRacePreferences(const content::LevelRow& row, const content::TruckSettings& truck, int vehicle,
                          RaceType kind, AiDifficulty difficulty, int opponents, int laps) {
  MenuManager::vehicleIndex = vehicle;
  MenuManager::CurrentLevel = row.level;
  MenuManager::CurrentLevelReward = row.price;
  Prefs::SetInt(PrefKeys::kSelectedVehicle, vehicle);
  Prefs::SetString(PrefKeys::kPlayerVehicle, truck.resourceName);
  Prefs::SetString(PrefKeys::kRaceType, std::string(RaceTypeName(kind)));
  Prefs::SetString(PrefKeys::kAiDifficulty, std::string(AiDifficultyName(difficulty)));
  Prefs::SetInt(PrefKeys::kOpponents, opponents);
  Prefs::SetInt(PrefKeys::kLaps, laps);
  Prefs::SetInt(PrefKeys::kMVehicleIndex, vehicle);
}

void Observe(std::map<std::int64_t, Watch>& watches, std::vector<Ref<Statistics>>& racers, RaceManager* director,
             long frame, float dt) {
  // A search of the whole scene is dear at every frame; racers only come at the start (and
  // a time trial's ghost), so the list is looked up again twice a second.
  if (frame % kRacerSearchFrames == 0 || racers.empty()) {
    racers.clear();
    for (Statistics* s : GameObject::FindObjectsOfType<Statistics>()) racers.emplace_back(s);
  }
  for (const Ref<Statistics>& racer : racers) {
    Statistics* s = racer.Get();
    if (!s || !s->gameObject()->activeInHierarchy() || IsGhost(s, director)) continue;
    Watch& w = watches[s->GetInstanceID()];
    w.stats = s;
    const Vector3 at = s->transform()->position();
    if (w.seen && Vec3::Distance(at, w.lastPosition) > kRespawnJump) {
      ++w.respawns;
      w.stuck = 0;
      w.noProgress = 0;
    }
    w.seen = true;
    w.lastPosition = at;
    if (s->finishedRace && w.finishedAt < 0 && !s->knockedOut) w.finishedAt = frame;
    if (s->knockedOut && w.knockedOutAt < 0) w.knockedOutAt = frame;
    if (!director->raceStarted || s->finishedRace || s->knockedOut) continue;
    const auto* body = s->GetComponent<Rigidbody>();
    const Vector3 velocity = body ? body->velocity() : Vector3(0);
    const float mph = Vec3::Magnitude(velocity) * 2.237f;
    const bool sliding = Vec3::Magnitude(velocity) > 5 && Vec3::Angle(velocity, s->transform()->forward()) > 60;
    if (sliding && !w.sliding) ++w.spins;
    w.sliding = sliding;
    w.stuck = mph <= kStuckMph ? w.stuck + dt : 0.0;
    // Getting nowhere counts too: round and round in one spot, or the wrong way.
    const auto* tracker = s->GetComponent<ProgressTracker>();
    if (tracker && tracker->progressDistance > w.bestProgress + 5) {
      w.bestProgress = tracker->progressDistance;
      w.noProgress = 0;
    } else if (tracker) {
      w.noProgress += dt;
    }
    w.longestStuck = std::max({w.longestStuck, w.stuck, w.noProgress});
  }
}

bool AllHome(const std::map<std::int64_t, Watch>& watches) {
  if (watches.empty()) return false;
  for (const auto& [id, w] : watches) {
    const Statistics* s = w.stats.Get();
    if (s && !s->finishedRace && !s->knockedOut) return false;
  }
  return true;
}

std::vector<RacerResult> Standings(const std::map<std::int64_t, Watch>& watches) {
  std::vector<const Watch*> order;
  for (const auto& [id, w] : watches) {
    if (w.stats) order.push_back(&w);
  }
  // Finished in the order they crossed the line, then those still running by rank, then the
  // knocked out, the last to go first.
  auto group = [](const Watch* w) { return w->finishedAt >= 0 ? 0 : (w->knockedOutAt >= 0 ? 2 : 1); };
  std::stable_sort(order.begin(), order.end(), [&](const Watch* a, const Watch* b) {
    if (group(a) != group(b)) return group(a) < group(b);
    if (group(a) == 0 && a->finishedAt != b->finishedAt) return a->finishedAt < b->finishedAt;
    if (group(a) == 2 && a->knockedOutAt != b->knockedOutAt) return a->knockedOutAt > b->knockedOutAt;
    return a->stats->rank < b->stats->rank;
  });
  std::vector<RacerResult> out;
  for (const Watch* w : order) {
    const Statistics* s = w->stats.Get();
    RacerResult r;
    r.position = static_cast<int>(out.size()) + 1;
    r.name = s->racerDetails.racerName;
    r.vehicle = s->racerDetails.vehicleName;
    r.player = s->IsPlayer();
    r.bestLap = s->bestLapCounter;
    r.totalTime = s->totalTimeCounter;
    r.status = group(w) == 0 ? "finished" : (group(w) == 2 ? "knocked out" : "running");
    r.respawns = w->respawns;
    r.longestStuck = w->longestStuck;
    r.spins = w->spins;
    if (const auto* drifter = s->GetComponent<DriftPointController>()) r.driftPoints = drifter->totalDriftPoints;
    out.push_back(r);
  }
  return out;
}

// Nobody answers the display's start pop-ups in an unattended race: it declines the nitro
// video and closes the first level's help, as a player in a hurry would.
void AnswerStartPopUps() {
  RaceUI* display = RaceUI::instance.Get();
  if (!display) return;
  if (display->WatchVideoPanel && display->WatchVideoPanel->activeSelf()) display->WatchVideoToGetFullNitro_NoBtnClicked();
  if (display->HelpPopups && display->HelpPopups->activeSelf()) display->HelpPopup_ContinueBtnClicked();
}

}  // namespace

RaceResult RunRace(const RaceRequest& request) {
  RaceResult result;
  const auto wallStart = std::chrono::steady_clock::now();
  const std::vector<content::LevelRow> levels = content::LoadLevelTable();
  auto row = std::find_if(levels.begin(), levels.end(), [&](const content::LevelRow& r) { return r.level == request.level; });
  if (row == levels.end()) {
    int top = 0;
    for (const auto& r : levels) top = std::max(top, r.level);
    result.error = Str("--race ", request.level, ": no such level (the level table has levels 1 to ", top, ").");
    return result;
  }
  const std::vector<content::TruckSettings> trucks = content::LoadTruckTable();
  if (trucks.empty()) {
    result.error = "--race: the truck table has no trucks to race with.";
    return result;
  }
  const int vehicle = std::clamp(Prefs::GetInt(PrefKeys::kSelectedVehicle, 0), 0, static_cast<int>(trucks.size()) - 1);
  const RaceType kind = request.raceType.value_or(row->raceType);
  const AiDifficulty difficulty = request.difficulty.value_or(row->aiDifficulty);
  const int opponents = request.racers > 0 ? request.racers - 1 : row->aiCount;
  const int laps = request.laps > 0 ? request.laps : row->laps;
  WriteRacePreferences(*row, trucks[static_cast<size_t>(vehicle)], vehicle, kind, difficulty, opponents, laps);
  if (!SceneManager::LoadScene(row->sceneName)) {
    result.error = Str("--race ", request.level, ": the level's scene '", row->sceneName, "' is not registered.");
    return result;
  }
  Log::Info(Str("Headless race: level ", row->level, " on ", row->sceneName, ", ", RaceTypeName(kind), ", ",
                AiDifficultyName(difficulty), ", ", opponents + 1, " racers, ", laps, " laps",
                request.autopilot ? ", autopilot" : "", "."));

  Engine& engine = Engine::Get();
  const double dt = engine.config().frameTime;
  const double cap = request.seconds >= 0 ? request.seconds : kCapBase + kCapPerLap * laps;
  std::map<std::int64_t, Watch> watches;
  std::vector<Ref<Statistics>> racers;
  PackWatch pack;
  bool inScene = false;
  double sceneStart = 0;
  long frame = 0, frozen = 0;
  RaceManager* director = nullptr;
  ReplayCapture replay;
  while (!StopRequested()) {
    const double before = Time::timeAsDouble();
    engine.Frame(dt);
    ++frame;
    replay.AfterFrame();
    AnswerStartPopUps();
    frozen = Time::timeAsDouble() > before ? 0 : frozen + 1;
    if (!inScene) {
      if (SceneManager::GetActiveScene().name != row->sceneName) continue;
      inScene = true;
      sceneStart = Time::timeAsDouble();
    }
    director = RaceManager::instance.Get();
    if (!director) continue;
    Statistics* player = director->PlayerStatistics();
    if (request.autopilot && player && !player->finishedRace && !player->knockedOut) {
      // Handed over again whenever the race gives the truck back (a time trial's start line).
      auto* controls = player->GetComponent<PlayerControl>();
      if (controls && controls->enabled()) {
        if (auto refusal = Autopilot::Set(true)) Log::Warning(*refusal);
      }
    }
    Observe(watches, racers, director, frame, static_cast<float>(dt));
    if (director->raceStarted) ObservePack(pack, watches, static_cast<float>(dt));
    const double elapsed = Time::timeAsDouble() - sceneStart;
    if (elapsed + dt * 0.5 >= cap) {
      if (request.seconds < 0) Log::Warning(Str("Headless race stopped after ", cap, " s of game time without an end."));
      break;
    }
    if (frozen >= kFrozenFrames) {
      Log::Warning("Headless race stopped: the game clock stands still (paused?).");
      break;
    }
    const bool over = director->_raceState == RaceState::Complete || director->_raceState == RaceState::KnockedOut;
    if (request.untilAllFinished ? AllHome(watches) : over) break;
    // A time trial has no end of its own: the laps asked for end it.
    if (kind == RaceType::TimeTrial && player && player->lap > laps) break;
  }
  result.ran = true;
  result.level = row->level;
  result.scene = row->sceneName;
  result.raceType = std::string(RaceTypeName(director ? director->_raceType : kind));
  result.laps = director ? director->totalLaps : laps;
  result.seed = Random::seed();
  result.state = director ? RaceStateName(director->_raceState) : "StartingGrid";
  result.simulatedSeconds = inScene ? Time::timeAsDouble() - sceneStart : 0;
  result.racers = Standings(watches);
  replay.Finish(result);
  result.passes = pack.passes;
  result.sideBySideSeconds = pack.sideBySide;
  double first = -1, last = -1;
  for (const RacerResult& r : result.racers) {
    if (r.status != "finished") continue;
    first = first < 0 ? r.totalTime : std::min(first, r.totalTime);
    last = std::max(last, r.totalTime);
  }
  result.finishSpread = first < 0 ? 0 : last - first;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return result;
}

}  // namespace dm::app
