// SetPopUp: shows its pop-up each time its object is enabled, while "ShowPop" holds 1
// (stored as 1 the first time; nothing else writes it).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"

namespace dm {

class SetPopUp : public Component {
 public:
  Ref<GameObject> popup;

  void OnEnable() override {
    if (!Prefs::HasKey(PrefKeys::kShowPop)) Prefs::SetInt(PrefKeys::kShowPop, 1);
    if (Prefs::GetInt(PrefKeys::kShowPop) == 1 && popup) popup->SetActive(true);
  }
};

}  // namespace dm
