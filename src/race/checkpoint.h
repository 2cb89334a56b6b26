// Checkpoint: marks a trigger gate below the track's checkpoint parent as a time checkpoint
// or a speed trap; a racer that drives through it counts it once per lap.
#pragma once

#include "engine/core/component.h"

namespace dm {

class Checkpoint final : public Component {
 public:
  enum class CheckpointType { Speedtrap = 0, TimeCheckpoint = 1 };

  Checkpoint() = default;
  Checkpoint(const Checkpoint&) = default;

  CheckpointType checkpointType = CheckpointType::TimeCheckpoint;
  float timeToAdd = 0;  // seconds added to the race clock at a time checkpoint
};

}  // namespace dm
