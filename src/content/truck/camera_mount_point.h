// CameraMountPoint: marks an object below a truck as a fixed camera view (bonnet, roof,
// cab, high rear); the player camera collects them in hierarchy order.
#pragma once

#include "engine/core/component.h"

namespace dm::content {

class CameraMountPoint : public Component {};

}  // namespace dm::content
