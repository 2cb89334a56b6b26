// DriftPointController: a vehicle's drift scorer.
// Only what the vehicle controller writes and the ranking reads is here; the scoring comes
// with drift scoring.
#pragma once

#include "engine/core/component.h"

namespace dm {

class DriftPointController : public Component {
 public:
  DriftPointController() = default;
  DriftPointController(const DriftPointController&) = default;

  bool drifting = false;       // set every frame by the vehicle controller
  float totalDriftPoints = 0;  // the race's banked drift points; the ranking grades them
};

}  // namespace dm
