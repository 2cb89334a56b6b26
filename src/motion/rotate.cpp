// Rotate's turn as a value tween on the pitch.
#include "motion/rotate.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace dm {
namespace {
constexpr float kTurnTime = 15;  // seconds for the full turn
}  // namespace

void Rotate::Start() {
  angle = transform()->eulerAngles();
  Tween::ValueTo(gameObject(), angle.x, angle.x - 360, [this](float v) { RotateAmount(v); },
                 {.time = kTurnTime, .ease = Ease::Linear});
}

void Rotate::RotateAmount(float currentVal) { transform()->SetEulerAngles({currentVal, angle.y, angle.z}); }

}  // namespace dm
