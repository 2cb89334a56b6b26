// PlayerRaceLink: the race's side of RaceLink, the interface through which the player's
// controls and the cameras (below the race in the library order) reach the vehicle
// controller, the race director, the replay, the level's track and the race display.
#pragma once

#include "vehicle/race_link.h"

namespace dm {

class PlayerRaceLink : public RaceLink {
 public:
  PlayerRaceLink() = default;

  bool SendInputs(GameObject& vehicle, const DriveInputs& inputs) override;
  bool HasVehicleController(GameObject& vehicle) override;
  void PauseRace() override;
  void Respawn(GameObject& vehicle) override;
  bool RaceStateIs(RaceState state) override;
  bool HasRaceDirector() override;
  bool ReplayPlaying() override;
  bool HasRaceDisplay() override;
  void PauseResume() override;
  GameObject* CinematicCameraParent() override;
};

}  // namespace dm
