// The race director's set-up, state, pause, respawn, layer and ghost steps, and time formats.
#include "race/race_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "race/race_display.h"
#include "race/car_controller.h"
#include "race/data_loader.h"
#include "race/ghost_vehicle.h"
#include "race/opponent_control.h"
#include "race/scene_nodes.h"
#include "race/statistics.h"
#include "vehicle/player_control.h"
#include "vehicle/sound_manager.h"

namespace dm {

namespace {

// A coroutine that finishes at once, so the countdown hook still has a Routine to return when the
// director is gone.
Routine NoCountdown() { co_return; }

// The display starts the countdown through this hook (it cannot name the director).
void InstallCountdown(RaceManager* director) {
  if (!RaceDisplay::instance) return;
  // The hook holds a Ref rather than the raw pointer because the display may call it after the
  // director has been destroyed; the test on self then picks the empty routine.
  RaceDisplay::instance->countdown = [self = Ref<RaceManager>(director)](float delay) {
    return self ? self->Countdown(delay) : NoCountdown();
  };
}

}  // namespace

void RaceManager::Awake() {
  instance = this;
  Bind("AfterDelayFail", [this] { AfterDelayFail(); });
  InstallCountdown(this);
  if (loadRacePreferences) {
    if (DataLoader* loader = GameObject::FindObjectOfType<DataLoader>()) {
      // Loaded in Awake so that the preferences are in place before Start adjusts the settings to
      // the race kind.
      loader->LoadRacePreferences();
    } else {
      Log::Warning("Add a DataLoader component to your scene to load race preferences!");
    }
  }
}

void RaceManager::Start() {
  // Installed a second time because the display publishes itself in its own Awake: if that ran
  // after the director's, the first attempt found no display and did nothing.
  InstallCountdown(this);
  // The race kind may override the racer count, lap count and clock direction, so this has to come
  // before SpawnRacers.
  switch (_raceType) {
    case RaceType::Circuit:
      timerType = TimerType::CountUp;
      break;
    case RaceType::LapKnockout:
      if (totalRacers <= 1) totalRacers = 2;
      // One lap fewer than there are racers: 4 racers run 3 laps. The minimum of 2 racers above
      // keeps this at 1 lap or more.
      totalLaps = totalRacers - 1;
      timerType = TimerType::CountUp;
      break;
    case RaceType::TimeTrial:
      enableReplay = false;
      showStartingGrid = false;
      timerType = TimerType::CountUp;
      totalRacers = 1;
      if (SoundManager::instance && SoundManager::instance->musicStart == SoundManager::MusicStart::BeforeCountdown) {
        SoundManager::instance->musicStart = SoundManager::MusicStart::AfterCountdown;
      }
      break;
    case RaceType::SpeedTrap:
      break;
    case RaceType::Checkpoints:
      timerType = TimerType::CountDown;
      break;
    case RaceType::Elimination:
      if (totalRacers <= 1) totalRacers = 2;
      timerType = TimerType::CountDown;
      // Starts with a full interval, so the first elimination is not due as soon as the race
      // begins.
      eliminationCounter = eliminationTime;
      break;
    case RaceType::Drift:
      totalRacers = 1;
      showStartingGrid = false;
      timerType = timeLimit ? TimerType::CountDown : TimerType::CountUp;
      break;
  }
  ConfigureNodes();
  SpawnRacers();
}

void RaceManager::Update() {
  if (_raceType == RaceType::Elimination) CalculateEliminationTime();
}

void RaceManager::ConfigureNodes() {
  std::vector<Ref<GameObject>> nodes = Descendants(pathContainer.Get());
  const size_t n = nodes.size();
  for (size_t k = 0; k < n; ++k) {
    // The modulo closes the loop: with 5 nodes, node 4 turns to face node 0.
    nodes[k]->transform()->LookAt(nodes[(k + 1) % n]->transform()->position());
  }
}

int RaceManager::SetValue(int value, int max) {
  // The upper bound is tested first. With a max of 8, 12 gives 8, 0 gives 1 and 5 stays 5.
  int result = value > max ? max : (value <= 0 ? 1 : value);
  Log::Info(Str(max, " total ", result, " : ", value));
  return result;
}

std::string RaceManager::ReplaceString(std::string text, const std::string& part) {
  // An empty part is found at every position and erases nothing, so the loop below would never
  // end.
  if (part.empty()) return text;
  // The search resumes at the cut, not before it, so a match formed across the cut stays: taking
  // "ab" out of "aabb" leaves "ab".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
  return text;
}

void RaceManager::SwitchRaceState(RaceState state) {
  // Set before the panels are updated, so a display that reads the state there sees the new one.
  _raceState = state;
  if (RaceDisplay::instance) RaceDisplay::instance->UpdateUIPanels();
}

void RaceManager::PauseRace() {
  // One call pauses and the next resumes; on the starting grid and after the race is completed,
  // calls are ignored.
  if (raceCompleted || _raceState == RaceState::StartingGrid) return;
  if (_raceState == RaceState::Paused) {
    SwitchRaceState(RaceState::Racing);
    Time::SetTimeScale(1);
    if (SoundManager::instance) SoundManager::instance->SetVolume();
  } else {
    SwitchRaceState(RaceState::Paused);
    Time::SetTimeScale(0);
    AudioListener::SetVolume(0);
  }
}

void RaceManager::RespawnRacer(GameObject* racer, GameObject* target, float ignoreCollisionTime) {
  if (!raceStarted || !racer || !target) return;
  Transform* t = racer->transform();
  // Upright with the heading kept; a racer standing on its nose keeps the node's heading.
  Vector3 forward = t->forward();
  forward.y = 0;
  if (Vec3::SqrMagnitude(forward) > 1e-6f) t->SetRotation(Quat::LookRotation(Vec3::Normalized(forward), Vec3::up));
  // Both velocities are cleared so the racer does not carry its old motion or spin into the new
  // place.
  if (auto* rb = racer->GetComponent<Rigidbody>()) {
    rb->SetVelocity(Vector3(0));
    rb->SetAngularVelocity(Vector3(0));
  }
  // The racer takes the target's rotation and starts 10 units above its position.
  t->SetPositionAndRotation(target->transform()->position() + Vector3(0, 10, 0), target->transform()->rotation());
  if (!racer->CompareTag("Player")) ChangeLayer(racer, "IgnoreCollision");
  StartRoutine(RespawnRoutine(racer, ignoreCollisionTime));
}

Routine RaceManager::RespawnRoutine(Ref<GameObject> racer, float ignoreCollisionTime) {
  // The racer is held by Ref because it may be destroyed during this wait. Afterwards its
  // descendants all go to Default, whatever layers they had before the respawn.
  co_await Seconds(ignoreCollisionTime);
  if (racer) ChangeLayer(racer.Get(), "Default");
}

void RaceManager::ChangeLayer(GameObject* root, const std::string& layerName) {
  if (!root) return;
  int layer = LayerMask::NameToLayer(layerName);
  if (layer < 0) {
    Log::Warning("No collision layer named '" + layerName + "'; the racer keeps its layers.");
    return;
  }
  for (Transform* child : root->transform()->children()) child->gameObject()->SetLayerRecursively(layer);
}

void RaceManager::ChangeMaterial(GameObject* root) {
  if (!root) return;
  for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
    // Taken by reference so that the assignments below replace the renderer's own slot.
    for (MaterialPtr& m : r->materials) {
      if (useGhostMaterial && ghostMaterial) {
        m = ghostMaterial;
        continue;
      }
      if (!m) continue;
      // The fade goes on a clone, since changing the material in place would also fade anything
      // else that shares it.
      MaterialPtr see = m->Clone();
      see->blend = Material::Blend::Transparent;
      see->color.a = ghostAlpha;
      m = see;
    }
  }
}

void RaceManager::DisableRacerInput(GameObject* racer, bool finished) {
  if (!racer) return;
  if (auto* player = racer->GetComponent<PlayerControl>()) player->SetEnabled(false);
  if (auto* ai = racer->GetComponent<OpponentControl>()) ai->SetEnabled(false);
  // With no driver left the last input would hold for ever: let go and hold the handbrake.
  if (auto* car = racer->GetComponent<Car_Controller>()) {
    VehicleInput stop;
    stop.handbrakeInput = 1;
    car->SetInput(stop);
  }
  if (auto* stats = racer->GetComponent<Statistics>()) {
    // The two flags act differently in ProgressTracker: finishedRace sets the completion to 100,
    // while heldOutOfRace leaves it at its last value.
    if (finished) {
      stats->finishedRace = true;
    } else {
      stats->heldOutOfRace = true;
    }
  }
}

void RaceManager::CreateGhostVehicle(GameObject* vehicle) {
  if (!vehicle) return;
  // Only one ghost is kept, so the previous one goes before the new copy is made.
  if (activeGhostCar) Destroy(activeGhostCar.Get());
  GameObject* ghost = Instantiate(vehicle, Vector3(0), Quat::identity);
  if (!ghost) return;
  ghost->SetName("Ghost");
  // The copy must not keep the vehicle's tag, or checks for "Player" would match the ghost too.
  ghost->SetTag("Untagged");
  activeGhostCar = ghost;
  ChangeLayer(ghost, "IgnoreCollision");
  ChangeMaterial(ghost);
  // Uses the default for finished, so the ghost's statistics count its race as finished.
  DisableRacerInput(ghost);
  if (auto* recorder = ghost->GetComponent<GhostVehicle>()) recorder->StartGhost();
}

Statistics* RaceManager::PlayerStatistics() const {
  return mainplayer ? mainplayer->GetComponent<Statistics>() : nullptr;
}

namespace {

// A count-down clock can run past zero (elimination races): it reads 00:00:00 there rather
// than a string of negative fields.
std::string TwoDigitTime(float t) {
  t = std::max(t, 0.0f);
  // The fields are cut, not rounded: 83.5 s gives 1, 23 and 50, written "01:23:50". Minutes do not
  // roll over into hours, so 6000 s reads "100:00:00".
  int minutes = static_cast<int>(std::floor(t / 60.0f));
  int seconds = static_cast<int>(t) % 60;
  int hundredths = static_cast<int>(t * 100.0f) % 100;
  // Written digit by digit as "%02d:%02d:%02d" would: every racer's clocks are written
  // every frame, and the formatted print was a sizeable share of a race's time.
  char buf[40];
  char* out = buf;
  const auto field = [&out](int v) {
    if (v >= 0 && v < 10) *out++ = '0';
    // An int needs at most 11 characters, so the bound of 12 always suffices, and three fields
    // with two colons fit in the 40 bytes.
    out = std::to_chars(out, out + 12, v).ptr;
  };
  field(minutes);
  *out++ = ':';
  field(seconds);
  *out++ = ':';
  field(hundredths);
  // Built from the two pointers because to_chars writes no terminating zero.
  return std::string(buf, out);
}

}  // namespace

std::string RaceManager::FormatTime(float seconds) { return TwoDigitTime(seconds); }

std::string RaceManager::AI_FormatTime(float seconds) {
  // Negative times read 00:00:00 here as well; the fields are split as in TwoDigitTime, so both
  // give the same text.
  seconds = std::max(seconds, 0.0f);
  int minutes = static_cast<int>(std::floor(seconds / 60.0f));
  int secs = static_cast<int>(seconds) % 60;
  int hundredths = static_cast<int>(seconds * 100.0f) % 100;
  char m[16], s[16], h[16];
  std::snprintf(m, sizeof m, "%02d", minutes);
  std::snprintf(s, sizeof s, "%02d", secs);
  std::snprintf(h, sizeof h, "%02d", hundredths);
  return std::string(m) + ":" + s + ":" + h;
}

}  // namespace dm
