// ExitPopUp: the back key (escape) asks whether to leave the game; Yes quits, No stays.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace dm {

class ExitPopUp : public Component {
 public:
  static inline Ref<ExitPopUp> instance;

  Ref<GameObject> ExitInNoNet;  // the confirmation panel
  bool isNativeExtiOpened = false;

  void NoClick();
  void YesClick();

  void Awake() override;
  void Update() override;
};

}  // namespace dm
