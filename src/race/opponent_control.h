// OpponentControl: the computer driver of a vehicle; it writes the vehicle's input record.
// Only what the race director hands it is here (the switch and the difficulty); the driving
// comes with the computer drivers.
#pragma once

#include "engine/core/component.h"
#include "game/game_types.h"

namespace dm {

class OpponentControl : public Component {
 public:
  OpponentControl() = default;
  OpponentControl(const OpponentControl&) = default;

  AiDifficulty difficulty = AiDifficulty::Custom;

  // Custom leaves the driver's own settings as they are.
  void SetDifficulty(AiDifficulty d) { difficulty = d; }
};

}  // namespace dm
