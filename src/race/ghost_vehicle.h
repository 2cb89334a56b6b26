// GhostVehicle: a vehicle's ghost recorder. It records the vehicle's pose every physics step
// while `record` is on, keeps the best lap's recording aside (and, with a ghost file, on disk
// for the next visit to the track), and on a ghost copy plays a recording back as a
// see-through vehicle that touches nothing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace dm {

class GhostVehicle : public Component {
 public:
  struct Pose {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
  };

  GhostVehicle() = default;
  GhostVehicle(const GhostVehicle&) = default;

  bool record = false;  // recording the vehicle's poses
  bool play = false;    // the vehicle is a ghost being played back
  std::vector<Pose> frames;  // the recording in progress (or being played)
  std::vector<Pose> cached;  // the best lap's recording
  float cachedLapTime = 0;   // s of the lap in `cached`; 0 while none is kept
  size_t playIndex = 0;
  // Where this track's best lap is kept; empty: in memory only. Set at start from the
  // preference store's folder when the store is on disk.
  std::filesystem::path ghostFile;
  std::string track;  // the race scene the laps are driven on

  void CacheValues() { cached = frames; }
  void UseCachedValues() { frames = cached; }
  void ClearValues() { frames.clear(); }
  // Plays FRAMES back from the start on this object, which becomes kinematic.
  void StartGhost();

  // Takes the lap just recorded (FRAMES, LAPTIME s) as the best when it beats the one kept,
  // and then writes it to the ghost file. True when it was taken.
  bool KeepIfBest(float lapTime);
  // Loads the ghost file's lap as the one to beat. A missing file is no ghost yet; a broken,
  // foreign or newer one is logged and left alone. True when a lap was loaded.
  bool LoadSavedLap();
  // At the time trial's start: the saved lap, if there is one, goes out as a ghost at once.
  void RaceSavedLap();

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace dm
