// RaceManager: the race director of a race scene, published in `instance`.
// Only what the vehicle controller reads is here; the rest of the class comes with the race director.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/game_types.h"

namespace dm {

class RaceManager : public Component {
 public:
  // The director of the current race scene; empty outside a race.
  static inline Ref<RaceManager> instance;

  RaceType _raceType = RaceType::Circuit;  // race kind

  void Awake() override { instance = this; }
};

}  // namespace dm
