// KeepAcrossScenes: marks the object it sits on to survive scene loads when it is created.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace dm {

class KeepAcrossScenes : public Component {
 public:
  void Awake() override { DontDestroyOnLoad(gameObject()); }
};

}  // namespace dm
