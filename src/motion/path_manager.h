// PathManager: a path container, the ordered scene points whose world positions make up a
// waypoint path for hoMove.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace dm {

class PathManager : public Component {
 public:
  std::vector<Ref<GameObject>> waypoints;
};

}  // namespace dm
