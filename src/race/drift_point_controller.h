// DriftPointController: a vehicle's drift scorer.
// Only the flag the vehicle controller writes is here; the rest of the class comes with drift scoring.
#pragma once

#include "engine/core/component.h"

namespace dm {

class DriftPointController : public Component {
 public:
  bool drifting = false;  // set every frame by the vehicle controller
};

}  // namespace dm
