// TrackManager: the record of one track in its race scene: the containers of its racing
// line, grid, checkpoints and camera spots, and its minimap view. No behaviour of its own;
// the level set-up hands these to the race director.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace dm {

class GameObject;

class TrackManager : public Component {
 public:
  TrackManager() = default;
  TrackManager(const TrackManager&) = default;

  Ref<GameObject> SpeedTrapObj;          // speed-trap gates; shown only in speed-trap races
  Ref<GameObject> CheckPointObj;         // time-checkpoint gates; shown in the other races
  Ref<GameObject> mPathContainer;        // racing-line nodes in race order, with the route
  Ref<GameObject> SpawnPointObj;         // grid slots, pole first
  Ref<GameObject> MainChecpointkParent;  // parent of both gate sets (every Checkpoint marker)
  Ref<GameObject> CinematicCamParent;    // cinematic camera spots
  int MiniMapCameraSize = 100;           // orthographic half height of the minimap (m)
  Vector3 MiniCamPos{0};                 // minimap camera position, looking straight down

  // Scene data the race director takes from the track as well.
  Ref<GameObject> timeTrialStartPoint;  // where a time trial's rolling start begins
  float initialCheckpointTime = 10;     // race clock at the start of a checkpoint race (s)
  float estimatedLapTime = 60;          // a quick truck driven cleanly (s)
  float lapLength = 0;                  // centre line (m)
  Color skyColor, horizonColor;         // the environment's sky, for the sky materials
};

}  // namespace dm
