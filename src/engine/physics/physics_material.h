// PhysicsMaterial: surface friction and bounciness shared by colliders. A ground collider
// that carries one also tells the wheels they are on a marked (penalty) surface.
#pragma once

#include <string>

namespace dm {

struct PhysicsMaterial {
  // How two touching surfaces combine a value; of the two modes the later one here wins.
  enum class Combine { Average, Minimum, Multiply, Maximum };

  std::string name;
  float dynamicFriction = 0.6f;  // friction coefficient while sliding, 0..1+
  float staticFriction = 0.6f;   // friction coefficient at rest (the solver uses the larger)
  float bounciness = 0;          // 0 = no bounce, 1 = no energy lost
  Combine frictionCombine = Combine::Average;
  Combine bounceCombine = Combine::Average;
};

}  // namespace dm
