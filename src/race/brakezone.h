// Brakezone: marks a trigger volume before a sharp bend; a computer driver holds its target
// speed while it stays inside, or what it can still brake down to it from.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"

namespace dm {

class Brakezone final : public Component {
 public:
  Brakezone() = default;
  Brakezone(const Brakezone&) = default;

  float targetSpeed = 50;  // top speed inside the zone, in the trucks' display unit (mph)
  // Metres still to go to where the target speed applies (0: from the zone's first metre). Up
  // to there a driver may hold the speed it can brake down from at kApproachBraking.
  float runUp = 0;
  static constexpr float kApproachBraking = 5.0f;  // m/s², well inside what every truck's brakes give

  // The most a driver should carry in this zone, in mph.
  float AllowedSpeed() const {
    constexpr float kMph = 2.237f;  // per m/s
    const float bend = targetSpeed / kMph;
    return std::sqrt(bend * bend + 2 * kApproachBraking * std::max(0.0f, runUp)) * kMph;
  }
};

}  // namespace dm
