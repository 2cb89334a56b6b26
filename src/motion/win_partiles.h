// WinPartiles: switches the victory particles on one by one, 0.3 s of game time apart.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace dm {

class WinPartiles : public Component {
 public:
  std::vector<Ref<GameObject>> AllParticles;

  void Start() override { StartRoutine(SwitchOn()); }

 private:
  Routine SwitchOn() {
    for (size_t i = 0; i < AllParticles.size(); ++i) {
      if (GameObject* go = AllParticles[i].Get()) go->SetActive(true);
      co_await Seconds(0.3f);
    }
  }
};

}  // namespace dm
