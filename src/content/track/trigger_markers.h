// Markers on the track's trigger volumes that tell a racer what it has driven into: a time
// checkpoint or speed trap, or a brake zone before a sharp bend. Plain data, read by the race.
#pragma once

#include "content/track/track_geometry.h"
#include "engine/core/component.h"

namespace dm::content {

// On each gate below the track's checkpoint parent.
class CheckpointMarker : public Component {
 public:
  CheckpointKind checkpointType = CheckpointKind::TimeCheckpoint;  // Speedtrap 0, TimeCheckpoint 1
  float timeToAdd = 0;  // seconds added to the race clock at a time checkpoint
};

// On each brake-zone trigger: the computer drivers hold this top speed inside it.
class BrakezoneMarker : public Component {
 public:
  float targetSpeed = 50;  // in the trucks' display unit (mph)
};

}  // namespace dm::content
