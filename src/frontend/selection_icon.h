// SelectionIcon: one picker icon of the vehicle page. It shows a lock over a vehicle not yet
// owned, and when pressed shows that vehicle and moves the highlight onto itself.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace dm {

class SelectionIcon : public Component {
 public:
  Ref<GameObject> Lock;
  Ref<GameObject> Highlite;
  int LevelNum = 0;  // index of the vehicle in the showroom, despite the name
  std::vector<Ref<SelectionIcon>> AllIcons;

  void Awake() override;
  void Start() override;
  // The press: the live menu shows the vehicle; the highlight moves here.
  void OnClick();
  // The lock follows the vehicle's ownership (a vehicle bought in the meantime).
  void RefreshLock();
};

}  // namespace dm
