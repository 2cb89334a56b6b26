// RaceLink: what the player's controls and the cameras need of the race above them (the
// vehicle controller, the race director, the replay and the race display). The race installs
// the one implementation in each race scene; it is published in `instance`.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/game_types.h"

namespace dm {

class GameObject;

// The five driving inputs as the vehicle controller takes them (braking already cancels
// the throttle here).
struct DriveInputs {
  float motorInput = 0;      // throttle, 0..1
  float brakeInput = 0;      // brake, 0..1
  float steerInput = 0;      // steering, -1 (left) to 1 (right)
  float handbrakeInput = 0;  // handbrake, 0..1
  bool usingNitro = false;

  bool operator==(const DriveInputs&) const = default;
};

// The controls sit below the race in the library order, so they call it through this
// interface instead of naming the race's classes.
class RaceLink : public Component {
 public:
  static inline Ref<RaceLink> instance;

  void Awake() override { instance = this; }

  // Hands the inputs to the vehicle controller on VEHICLE; false when it has none.
  virtual bool SendInputs(GameObject& vehicle, const DriveInputs& inputs) = 0;
  virtual bool HasVehicleController(GameObject& vehicle) = 0;
  // The race director's pause; nothing without a director.
  virtual void PauseRace() = 0;
  // Puts VEHICLE back at the last racing-line node it passed, ignoring collisions for a while.
  virtual void Respawn(GameObject& vehicle) = 0;
  // The race director's state; false when there is no director.
  virtual bool RaceStateIs(RaceState state) = 0;
  virtual bool HasRaceDirector() = 0;
  // A replay is being played back.
  virtual bool ReplayPlaying() = 0;
  virtual bool HasRaceDisplay() = 0;
  // The cinematic camera spots of the track being raced; null when unknown.
  virtual GameObject* CinematicCameraParent() = 0;
  // The race display's pause toggle.
  virtual void PauseResume() = 0;
};

}  // namespace dm
