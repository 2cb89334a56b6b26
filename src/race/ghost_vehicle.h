// GhostVehicle: a vehicle's ghost recorder. It records the vehicle's pose every physics step
// while `record` is on, keeps the best lap's recording aside, and on a ghost copy plays a
// recording back as a see-through vehicle that touches nothing.
#pragma once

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
  size_t playIndex = 0;

  void CacheValues() { cached = frames; }
  void UseCachedValues() { frames = cached; }
  void ClearValues() { frames.clear(); }
  // Plays FRAMES back from the start on this object, which becomes kinematic.
  void StartGhost();

  void FixedUpdate() override;
};

}  // namespace dm
