// The drift scorer's rules: scoring while sliding, banking after the cool-down, failing on a
// hard knock, and banking the slide in progress at the finish.
#include "race/drift_point_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "frontend/player_data.h"
#include "race/race_display.h"
#include "race/car_controller.h"
#include "race/race_manager.h"
#include "race/statistics.h"

namespace dm {
namespace {

// Turns sliding time into points, frame by frame, and moves them to the race total once the slide
// has stayed over for the cool-down. Update drives this through a pending flag and a cool-down
// counter, while collisions can wipe the running slide in between. Banking and failing both end in
// the same reset, so the next slide starts at multiplier 1 with no points.
constexpr float kMphPerMetrePerSecond = 2.237f;
constexpr float kPointsPerSecond = 500.0f;
constexpr float kHardHitSpeed = 5.0f;       // m/s of relative speed that fails a drift
constexpr float kCollisionGuard = 1.0f;     // seconds during which further hits are ignored

}  // namespace

void DriftPointController::Start() {
  controller = GetComponent<Car_Controller>();
  stats = GetComponent<Statistics>();
  rigid = GetComponent<Rigidbody>();
  countedLastDrift = true;
  driftMultiplier = 1;
  lastMultiply = multiplyRate;
}

void DriftPointController::Update() {
  if (!RaceManager::instance || RaceManager::instance->_raceState != RaceState::Racing) return;
  const float dt = Time::deltaTime();
  const float speed = rigid ? Vec3::Magnitude(rigid->velocity()) : 0.0f;
  const bool wrongWay = stats && stats->goingWrongway;
  // Speed is converted to mph first: with the default minimum of 10, a slide scores above about
  // 4.47 m/s.
  if (drifting && speed * kMphPerMetrePerSecond > minDriftSpeed && !wrongWay) {
    if (controller && controller->onPenaltySurface) return;
    countedLastDrift = false;
    currentDriftPoints += kPointsPerSecond * dt;
    currentDriftTime += dt;
    // Each scoring frame restarts the cool-down, so slides linked by gaps shorter than
    // driftSuccessTime add up to one drift.
    driftSuccessCounter = 0;
    CountDriftMultiplier();
  } else if (driftSuccessCounter < driftSuccessTime) {
    driftSuccessCounter += dt;
  } else if (!countedLastDrift) {
    // Cleared before banking, so one drift is banked once and later idle frames take the early
    // return.
    countedLastDrift = true;
    SuccessfulDrift();
  } else {
    return;
  }
  FinishCheck();
}

void DriftPointController::FinishCheck() {
  if (stats && stats->finishedRace && currentDriftPoints > 0 && !countedFinalDrift) {
    countedFinalDrift = true;
    SuccessfulDrift();
  }
}

void DriftPointController::CountDriftMultiplier() {
  // With a rate of 5, the multiplier becomes 2 once the slide passes 5 s and 3 once it passes 10
  // s, up to maxMultiply.
  if (driftMultiplier < maxMultiply && currentDriftTime > lastMultiply) {
    ++driftMultiplier;
    lastMultiply += multiplyRate;
  }
}

void DriftPointController::SuccessfulDrift() {
  // A failed drift leaves the pending flag set, so the cool-down still ends here with zero points
  // and must show nothing.
  if (currentDriftPoints <= 0) return;
  if (currentDriftTime > longestDrift) longestDrift = currentDriftTime;
  const float shown = currentDriftPoints * static_cast<float>(driftMultiplier);
  // The best drift is compared before its multiplier, as the game always has.
  if (bestDrift < currentDriftPoints) bestDrift = shown;
  ShowInfo("+" + BalanceText(static_cast<int>(std::lround(shown))), true);
  // Fractions are dropped before multiplying: 1234.6 points at multiplier 3 bank 3702, while the
  // message rounds the full product to 3704.
  totalDriftPoints += static_cast<float>(driftMultiplier) * std::floor(currentDriftPoints);
  ResetDrift();
}

void DriftPointController::FailedDrift() {
  ShowInfo("Drift Failed!", false);
  ResetDrift();
}

void DriftPointController::ResetDrift() {
  driftMultiplier = 1;
  currentDriftPoints = 0;
  currentDriftTime = 0;
  lastMultiply = multiplyRate;
}

void DriftPointController::OnCollisionEnter(const Collision& collision) {
  if (Time::time() <= lastcrash) return;
  // A soft knock opens the guard time too, so a hard one within the next second is ignored.
  lastcrash = Time::time() + kCollisionGuard;
  // Drift time stays above zero through the cool-down, so a hard hit after the slide but before
  // banking still loses it.
  if (currentDriftTime > 0 && Vec3::Magnitude(collision.relativeVelocity) >= kHardHitSpeed) FailedDrift();
}

void DriftPointController::ShowInfo(const std::string& text, bool good) {
  if (!RaceDisplay::instance) return;
  StartRoutine(RaceDisplay::instance->ShowDriftRaceInfo(text, good ? Color::Green() : Color::Red()));
}

}  // namespace dm
