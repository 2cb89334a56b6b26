// VehicleSelectionScript: the pages of the vehicle picker ("season1" to "season4").
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace dm {

class VehicleSelectionScript : public Component {
 public:
  std::vector<Ref<GameObject>> allPages;

  void Start() override;
  // Hides every page, then shows the one named; an unknown name leaves them all hidden.
  void ShowPage(const std::string& page);
};

}  // namespace dm
