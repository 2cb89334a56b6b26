// The race's answers to the player's controls and cameras.
#include "race/player_race_link.h"

#include "engine/core/game_object.h"
#include "frontend/menu_manager.h"
#include "race/race_display.h"
#include "race/car_controller.h"
#include "race/levelmanager.h"
#include "race/race_manager.h"
#include "race/replay_manager.h"
#include "race/statistics.h"
#include "race/track_manager.h"

namespace dm {
namespace {
// Collisions ignored after a respawn by the player (s).
constexpr float kRespawnIgnoreCollisionTime = 3.0f;
}  // namespace

// Copies the five inputs into the vehicle's controller fields, where they stay until something
// writes them again. False means the vehicle carries no Car_Controller and nothing was sent.
bool PlayerRaceLink::SendInputs(GameObject& vehicle, const DriveInputs& inputs) {
  auto* car = vehicle.GetComponent<Car_Controller>();
  if (!car) return false;
  car->motorInput = inputs.motorInput;
  car->brakeInput = inputs.brakeInput;
  car->steerInput = inputs.steerInput;
  car->handbrakeInput = inputs.handbrakeInput;
  car->usingNitro = inputs.usingNitro;
  return true;
}

bool PlayerRaceLink::HasVehicleController(GameObject& vehicle) { return vehicle.GetComponent<Car_Controller>() != nullptr; }

void PlayerRaceLink::PauseRace() {
  if (RaceManager::instance) RaceManager::instance->PauseRace();
}

// The respawn point is the last node the vehicle's statistics recorded. Without statistics or a
// passed node the pointer is null, and RespawnRacer then returns without moving the vehicle.
void PlayerRaceLink::Respawn(GameObject& vehicle) {
  if (!RaceManager::instance) return;
  auto* stats = vehicle.GetComponent<Statistics>();
  GameObject* node = stats ? stats->lastPassedNode.Get() : nullptr;
  RaceManager::instance->RespawnRacer(&vehicle, node, kRespawnIgnoreCollisionTime);
}

// Without a director this is false whatever state is asked for, so false alone does not prove that
// a race is in another state.
bool PlayerRaceLink::RaceStateIs(RaceState state) { return RaceManager::instance && RaceManager::instance->_raceState == state; }

bool PlayerRaceLink::HasRaceDirector() { return static_cast<bool>(RaceManager::instance); }

bool PlayerRaceLink::ReplayPlaying() {
  return ReplayManager::instance && ReplayManager::instance->replayState == ReplayManager::ReplayState::Playing;
}

bool PlayerRaceLink::HasRaceDisplay() { return static_cast<bool>(RaceDisplay::instance); }

void PlayerRaceLink::PauseResume() {
  // The display binds its pause toggle by name; while it has none, the director pauses.
  if (RaceDisplay::instance && RaceDisplay::instance->gameObject()->SendMessage("PauseResume") > 0) return;
  // PauseRace is a toggle, so just one of the two paths may act: pausing a second time would
  // resume the race.
  PauseRace();
}

GameObject* PlayerRaceLink::CinematicCameraParent() {
  Levelmanager* setup = Levelmanager::mee.Get();
  if (!setup) return nullptr;
  const int level = MenuManager::CurrentLevel;
  // Levels count from 1 and tracks from 0, so level 3 reads AllMyTracks[2]. Level 0 has to be
  // ruled out here, since its index of -1 would wrap to a huge one in the cast.
  if (level < 1 || static_cast<size_t>(level) > setup->AllMyTracks.size()) return nullptr;
  const Ref<TrackManager>& track = setup->AllMyTracks[static_cast<size_t>(level - 1)];
  return track ? track->CinematicCamParent.Get() : nullptr;
}

}  // namespace dm
