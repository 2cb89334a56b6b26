// PlayerControl: the player's driver of a vehicle; it writes the vehicle's input record.
// Only the component the race director switches on and off is here; the controls come with
// the player input.
#pragma once

#include "engine/core/component.h"

namespace dm {

class PlayerControl : public Component {
 public:
  PlayerControl() = default;
  PlayerControl(const PlayerControl&) = default;
};

}  // namespace dm
