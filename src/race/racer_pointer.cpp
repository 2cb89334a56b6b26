// Marker placement.
#include "race/racer_pointer.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"

namespace dm {

// Keeps a marker at a world-space offset from its target, so a tilted racer does not tilt it, and
// removes it once the target is gone.
void RacerPointer::LateUpdate() {
  if (!target) {
    Destroy(gameObject());  // its racer has gone
    return;
  }
  spin_ += spinSpeed * Time::deltaTime();
  transform()->SetPositionAndRotation(target->transform()->position() + offset, Quat::Euler(0, spin_, 0));
}

}  // namespace dm
