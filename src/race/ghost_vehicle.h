// GhostVehicle: a vehicle's ghost recorder and playback.
// Only the flag the vehicle controller reads is here; the rest of the class comes with ghost playback.
#pragma once

#include "engine/core/component.h"

namespace dm {

class GhostVehicle : public Component {
 public:
  bool play = false;  // the vehicle is a ghost being played back
};

}  // namespace dm
