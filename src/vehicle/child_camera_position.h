// ChildCameraPosition: marks an object below a vehicle as a fixed camera view (bonnet, roof,
// cab, high rear); the player camera collects them in hierarchy order.
#pragma once

#include "engine/core/component.h"

namespace dm {

class ChildCameraPosition : public Component {
 public:
  ChildCameraPosition() = default;
  ChildCameraPosition(const ChildCameraPosition&) = default;
};

}  // namespace dm
