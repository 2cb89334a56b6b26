// The time trial's rolling start.
#include "race/time_trial_config.h"

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/physics/collider.h"
#include "race/race_display.h"
#include "race/car_controller.h"
#include "race/ghost_vehicle.h"
#include "race/race_manager.h"
#include "race/statistics.h"
#include "vehicle/camera_manager.h"

namespace dm {

void TimeTrialConfig::Start() {
  RaceManager* director = RaceManager::instance.Get();
  if (director) director->SwitchRaceState(RaceState::Racing);
  if (CameraManager::instance) CameraManager::instance->ActivatePlayerCamera();
  if (auto* stats = GetComponent<Statistics>()) {
    // Auto drive lasts only for the run up to the line; RollingStart calls PlayerMode to hand the
    // vehicle back.
    if (director && director->timeTrialAutoDrive) {
      stats->AIMode();
      if (RaceDisplay::instance) RaceDisplay::instance->ShowRaceInfo("Auto Drive...", 5.0f, Color::White());
    } else {
      stats->PlayerMode();
    }
  }
  if (auto* car = GetComponent<Car_Controller>()) car->controllable = true;
}

void TimeTrialConfig::OnTriggerEnter(Collider* other) {
  if (started || !other) return;
  GameObject* go = other->gameObject();
  if (!go->CompareTag("FinishLine") && !go->CompareTag("Finish")) return;
  // Set before the routine starts, so another trigger contact during its one-second wait cannot
  // start the race twice.
  started = true;
  StartRoutine(RollingStart());
}

Routine TimeTrialConfig::RollingStart() {
  if (RaceDisplay::instance) RaceDisplay::instance->SetCountDownText("GO!");
  if (RaceManager::instance) RaceManager::instance->StartRace();
  // The record flag is raised only at the line, after RaceSavedLap, so this class does not ask for
  // the approach to be recorded.
  if (auto* ghost = GetComponent<GhostVehicle>()) {
    ghost->RaceSavedLap();
    ghost->record = true;
  }
  if (auto* stats = GetComponent<Statistics>()) stats->PlayerMode();
  // Keeps the text on screen for a second. The component must outlive this wait, which is why it
  // destroys itself only at the very end.
  co_await Seconds(1.0f);
  if (RaceDisplay::instance) RaceDisplay::instance->SetCountDownText("");
  Destroy(this);
}

}  // namespace dm
