// Brakezone: marks a trigger volume before a sharp bend; a computer driver holds its target
// speed while it stays inside.
#pragma once

#include "engine/core/component.h"

namespace dm {

class Brakezone : public Component {
 public:
  Brakezone() = default;
  Brakezone(const Brakezone&) = default;

  float targetSpeed = 50;  // top speed inside the zone, in the trucks' display unit (mph)
};

}  // namespace dm
