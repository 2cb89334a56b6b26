// Statistics: the racer statistics every racer's root object carries.
// The vehicle controller only tests for its presence (slipstream); the rest of the class comes
// with the racer statistics.
#pragma once

#include "engine/core/component.h"

namespace dm {

class Statistics : public Component {};

}  // namespace dm
