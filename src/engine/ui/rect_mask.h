// RectMask: clips everything drawn below this element to its screen box (list views,
// the dropdown's option list). Clips nest by intersection; hits outside are ignored.
#pragma once

#include "engine/core/component.h"

namespace dm {

class RectMask : public Component {};

}  // namespace dm
