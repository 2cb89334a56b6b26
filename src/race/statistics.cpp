// Racer statistics: node passing, clocks, wrong way, flipped respawn, laps, checkpoints,
// best laps and the finish.
#include "race/statistics.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"
#include "race/race_display.h"
#include "race/car_controller.h"
#include "race/ghost_vehicle.h"
#include "race/opponent_control.h"
#include "race/progress_tracker.h"
#include "race/race_manager.h"
#include "race/rank_manager.h"
#include "race/scene_nodes.h"
#include "vehicle/player_control.h"
#include "vehicle/sound_manager.h"

namespace dm {
namespace {

// Without a race display the message is dropped, so callers need no check of their own.
void Info(const std::string& text, float seconds) {
  if (RaceDisplay::instance) RaceDisplay::instance->ShowRaceInfo(text, seconds, Color::White());
}

}  // namespace

bool Statistics::IsPlayer() const { return gameObject()->CompareTag("Player"); }

// Sets up route, gates and clock from the race director's settings. Without a director the
// component switches itself off, since the race kind and containers all come from there.
void Statistics::Start() {
  RaceManager* director = RaceManager::instance.Get();
  if (!director) {
    SetEnabled(false);
    return;
  }
  path = Descendants(director->pathContainer.Get());
  // Runs parallel to path, index for index. With an empty path PassNodes returns at once,
  // passedAllNodes stays false and the finish line counts no lap.
  passednodes.assign(path.size(), false);
  if (!path.empty()) lastPassedNode = path.front();

  checkpoints.clear();
  const RaceType kind = director->_raceType;
  // In the other race kinds the list stays empty, so OnTriggerEnter finds no match and gates have
  // no effect.
  if (director->checkpointContainer && (kind == RaceType::SpeedTrap || kind == RaceType::Checkpoints)) {
    const auto wanted = kind == RaceType::SpeedTrap ? Checkpoint::CheckpointType::Speedtrap : Checkpoint::CheckpointType::TimeCheckpoint;
    for (Checkpoint* c : director->checkpointContainer->GetComponentsInChildren<Checkpoint>(true)) {
      if (c->checkpointType == wanted) checkpoints.emplace_back(c);
    }
  }
  passedcheckpoints.assign(checkpoints.size(), false);

  // The lap clock starts at zero for counting up; the kinds below with a time limit overwrite it
  // with the seconds allowed.
  lap = 1;
  lapTimeCounter = 0;
  if (kind == RaceType::Checkpoints) {
    lapTimeCounter = director->initialCheckpointTime;
  } else if (kind == RaceType::Elimination) {
    lapTimeCounter = director->eliminationTime;
  } else if (kind == RaceType::Drift && director->timeLimit) {
    lapTimeCounter = director->driftTimeLimit;
  }
  // A time trial has no last lap: NewLap skips both the final-lap message and the finish.
  infiniteLaps = kind == RaceType::TimeTrial;
}

// The order matters: CheckRespawn uses the lastPassedNode that PassNodes may just have moved and
// the goingWrongway flag that CheckWrongWay has just set.
void Statistics::Update() {
  PassNodes();
  RunClocks();
  CheckWrongWay();
  CheckRespawn();
}

// Tests one node per frame, the next one due, against the look-ahead point. Nodes therefore count
// strictly in order, and a missed node holds up all later ones until the racer comes back within
// registerDistance.
void Statistics::PassNodes() {
  if (path.empty() || !target) return;
  GameObject* node = path[static_cast<size_t>(currentNodeNumber)].Get();
  if (!node) return;
  if (Vec3::Distance(target->transform()->position(), node->transform()->position()) > registerDistance) return;
  passednodes[static_cast<size_t>(currentNodeNumber)] = true;
  // Keeps the node before the one just reached: reaching node 3 stores node 2, and reaching node 0
  // stores the last of the path. CheckRespawn puts the racer back there.
  lastPassedNode = currentNodeNumber == 0 ? path.back() : path[static_cast<size_t>(currentNodeNumber - 1)];
  ++currentNodeNumber;
  // Nodes are marked in sequence, so the last mark stands for the whole route. It stays set after
  // the index wraps to 0, until NewLap clears it.
  passedAllNodes = passednodes.back();
  if (currentNodeNumber >= static_cast<int>(path.size())) currentNodeNumber = 0;
}

// Clocks run while the race is on and this racer still counts; the texts are rebuilt regardless,
// so they hold valid times before the start too. totalTimeCounter counts up even when the lap
// clock counts down.
void Statistics::RunClocks() {
  RaceManager* director = RaceManager::instance.Get();
  const float dt = Time::deltaTime();
  if (director && director->raceStarted && Racing()) {
    if (director->timerType == TimerType::CountUp) {
      lapTimeCounter += dt;
    } else {
      lapTimeCounter -= dt;
      if (director->_raceType == RaceType::Checkpoints && lapTimeCounter <= 0) {
        // Setting the flag makes Racing() false, so the clock stops and this knockout is not
        // repeated next frame.
        knockedOut = true;
        director->KnockoutRacer(this);
      }
    }
    totalTimeCounter += dt;
  }
  currentLapTime = RaceManager::FormatTime(lapTimeCounter);
  totalRaceTime = RaceManager::FormatTime(totalTimeCounter);
}

// The flag needs a full second of driving against the route, and it is read from the timer before
// this frame's time is added. Without a target the wanted heading equals the racer's own, so the
// difference is 0 and the timer stays at zero.
void Statistics::CheckWrongWay() {
  float heading = Quat::Yaw(transform()->rotation());
  float wanted = target ? Quat::Yaw(target->transform()->rotation()) : heading;
  goingWrongway = wrongwayTimer >= 1.0f;
  const auto speed = [this] {
    if (auto* rb = GetComponent<Rigidbody>()) return Vec3::Magnitude(rb->velocity());
    if (auto* tracker = GetComponent<ProgressTracker>()) return tracker->speed;  // a racer without a body
    return 0.0f;
  };
  // A plain difference, not wrapped: yaws of 10 and 200 give 190, inside the band below, while 10
  // and 350 give 340, outside it although the headings are just 20 degrees apart.
  float diff = std::fabs(heading - wanted);
  // The speed is asked for only when the racer faces back along the route: finding the body
  // by type tries each of the truck's components, every frame for every racer.
  if (diff >= 120 && diff <= 230 && speed() >= 5) {
    wrongwayTimer += Time::deltaTime();
  } else {
    wrongwayTimer = 0;
  }
}

void Statistics::CheckRespawn() {
  if (finishedRace && knockedOut) return;
  RaceManager* director = RaceManager::instance.Get();
  float roll = Quat::Roll(transform()->localRotation());
  // Leaning up to 80 degrees to either side counts as upright, 280 being 80 the other way.
  bool flipped = roll > 80 && roll < 280;
  if (flipped || (director && director->forceWrongwayRespawn && goingWrongway)) {
    reviveTimer += Time::deltaTime();
    if (reviveTimer >= 5.0f) {
      if (director) director->RespawnRacer(gameObject(), lastPassedNode.Get(), 3.0f);
      // Starting again from zero gives the racer another full five seconds before a further
      // respawn.
      reviveTimer = 0;
    }
  } else {
    reviveTimer = 0;
  }
}

// A finish crossing makes a lap once the last node is marked, which stops laps from being gained
// by driving back and forth over the line.
void Statistics::OnTriggerEnter(Collider* other) {
  if (!other) return;
  GameObject* go = other->gameObject();
  if ((go->CompareTag("FinishLine") || go->CompareTag("Finish")) && passedAllNodes) NewLap();
  if (auto* marker = go->GetComponent<Checkpoint>()) {
    for (size_t k = 0; k < checkpoints.size(); ++k) {
      // Each gate counts once per lap, so a truck's second collider entering it adds nothing;
      // NewLap clears the marks.
      if (checkpoints[k].Get() != marker || passedcheckpoints[k]) continue;
      passedcheckpoints[k] = true;
      RegisterCheckpoint(marker->checkpointType, marker->timeToAdd);
    }
  }
}

// Closes the lap in a fixed order: the clock is copied and compared with the best before it is
// reset, and the marks are cleared before the lap number rises.
void Statistics::NewLap() {
  if (!Racing()) return;
  RaceManager* director = RaceManager::instance.Get();
  prevLapTime = currentLapTime;
  prevLapCounter = lapTimeCounter;
  CheckForBestTime();
  passednodes.assign(passednodes.size(), false);
  passedcheckpoints.assign(passedcheckpoints.size(), false);
  // The last node's mark is gone with the others: a second crossing needs a lap of its own
  // (a truck's colliders can meet the line one after the other).
  passedAllNodes = false;
  ++lap;
  if (!infiniteLaps && director) {
    // lap has already been raised here: with totalLaps at 3, reaching 3 announces the final lap
    // and reaching 4 finishes the race.
    if (lap == director->totalLaps && director->showRaceInfoMessages && IsPlayer()) Info("Final Lap!", 2.0f);
    if (lap > director->totalLaps) FinishRace();
  }
  // A count-down clock carries its remaining time into the next lap.
  if (director && director->timerType == TimerType::CountUp) lapTimeCounter = 0;
  // The last racer goes out when the one ahead of it completes a lap: with currentRacers at 6, the
  // racer ranked 5 triggers it.
  if (director && director->_raceType == RaceType::LapKnockout && RankManager::instance &&
      rank == RankManager::instance->currentRacers - 1) {
    director->KnockoutRacer(director->GetLastPlace());
  }
}

// Relies on NewLap having copied lapTimeCounter into prevLapCounter. Keeps this race's best in the
// fields and, for the player, a separate best per scene in the preferences. A lap equal to the
// best changes neither the best nor the ghost.
void Statistics::CheckForBestTime() {
  if (bestLapCounter == 0) {
    bestLapCounter = lapTimeCounter;
    bestLapTime = RaceManager::FormatTime(bestLapCounter);
    GhostVehicleLogic(true, false);
  } else if (prevLapCounter < bestLapCounter) {
    bestLapCounter = prevLapCounter;
    bestLapTime = RaceManager::FormatTime(bestLapCounter);
    GhostVehicleLogic(false, true);
  } else if (prevLapCounter > bestLapCounter) {
    GhostVehicleLogic(false, false);
  }
  RaceManager* director = RaceManager::instance.Get();
  // A count-down clock holds the time left, not a lap time: only timed laps are stored.
  if (!IsPlayer() || !director || director->timerType != TimerType::CountUp) return;
  const std::string scene = SceneManager::GetActiveScene().name;
  const std::string textKey = PrefKeys::BestTimeKey(scene), floatKey = PrefKeys::BestTimeFloatKey(scene);
  const bool messages = director->showRaceInfoMessages;
  if (!Prefs::HasKey(floatKey)) {
    Prefs::SetString(textKey, RaceManager::FormatTime(lapTimeCounter));
    Prefs::SetFloat(floatKey, std::fabs(lapTimeCounter));
    if (messages) Info("New best time!", 2.0f);
  }
  if (Prefs::GetFloat(floatKey) > lapTimeCounter) {
    Prefs::SetString(textKey, RaceManager::FormatTime(lapTimeCounter));
    Prefs::SetFloat(floatKey, std::fabs(lapTimeCounter));
    if (messages) Info("New best time!", 2.0f);
  }
}

// Runs after slower laps as well, so the ghost is created anew for the next lap. The recorder is
// cleared last, once the ghost has been made, so that the next lap records from empty.
void Statistics::GhostVehicleLogic(bool firstLap, bool newBest) {
  RaceManager* director = RaceManager::instance.Get();
  GhostVehicle* recorder = GetComponent<GhostVehicle>();
  if (!director || !director->enableGhostVehicle || !recorder) return;
  // The lap just done is held against the best kept, which may be a saved lap of an earlier visit.
  if (firstLap || newBest) recorder->KeepIfBest(prevLapCounter);
  recorder->UseCachedValues();
  director->CreateGhostVehicle(gameObject());
  recorder->ClearValues();
}

// Time gates add to the lap clock in whatever race lists them: 4 seconds left and a gate worth 10
// give 14. Speed traps add the current speed to a running sum, so 120 and 135 make 255.
void Statistics::RegisterCheckpoint(Checkpoint::CheckpointType type, float timeToAdd) {
  if (!Racing()) return;
  RaceManager* director = RaceManager::instance.Get();
  const bool messages = director && director->showRaceInfoMessages;
  SoundManager* sounds = SoundManager::instance.Get();
  if (type == Checkpoint::CheckpointType::TimeCheckpoint) {
    ++checkpoint;
    lapTimeCounter += timeToAdd;
    if (IsPlayer()) {
      if (sounds) sounds->PlayDefaultSound(sounds->defaultSounds.checkpointSound);
      if (messages) Info("+ " + RaceManager::FormatTime(timeToAdd), 1.0f);
    }
    return;
  }
  if (!director || director->_raceType != RaceType::SpeedTrap) return;
  float speed = 0;
  if (auto* car = GetComponent<Car_Controller>()) speed = car->currentSpeed;
  // The sum keeps the exact speed; the message alone is rounded. A racer without a controller adds
  // 0.
  speedRecord += speed;
  if (IsPlayer()) {
    if (sounds) sounds->PlayDefaultSound(sounds->defaultSounds.speedTrapSound);
    if (messages) Info(Str("+ ", static_cast<int>(std::lround(speed)), " "), 1.0f);  // a whole number already
  }
}

// finishedRace is set before the director is called, so a repeated call returns at once and
// Racing() is already false during EndRace.
void Statistics::FinishRace() {
  if (finishedRace || heldOutOfRace) return;
  finishedRace = true;
  Log::Info("-----fimished race " + gameObject()->name());
  RaceManager* director = RaceManager::instance.Get();
  if (IsPlayer() && director) director->EndRace(rank);
  Log::Info("fimished race " + gameObject()->name());
  if (!director) return;
  if (director->continueAfterFinish) {
    AIMode();
  } else {
    director->DisableRacerInput(gameObject());
  }
}

// Hands the player's vehicle to the computer driver. Racers without a PlayerControl are left as
// they are, and the player's control is disabled first so that two drivers do not steer at once.
void Statistics::AIMode() {
  auto* player = GetComponent<PlayerControl>();
  if (!player) return;
  player->SetEnabled(false);
  auto* ai = GetComponent<OpponentControl>();
  if (!ai) ai = gameObject()->AddComponent<OpponentControl>();
  ai->SetEnabled(true);
}

// The reverse of AIMode, and without effect on a racer that has no OpponentControl. Controls are
// disabled rather than removed, so switching again reuses them.
void Statistics::PlayerMode() {
  auto* ai = GetComponent<OpponentControl>();
  if (!ai) return;
  ai->SetEnabled(false);
  auto* player = GetComponent<PlayerControl>();
  if (!player) player = gameObject()->AddComponent<PlayerControl>();
  player->SetEnabled(true);
}

// Takes the racer's input away without marking it finished, so its clocks and laps go on counting.
void Statistics::StopBike() {
  if (RaceManager::instance) RaceManager::instance->DisableRacerInput(gameObject());
}

}  // namespace dm
