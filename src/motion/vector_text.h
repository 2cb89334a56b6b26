// Vectors as the game's log lines print them: "(1.00, 2.50, -3.00)".
#pragma once

#include <string>

#include "engine/math/vector.h"

namespace dm {

std::string VectorText(const Vector3& v);

}  // namespace dm
