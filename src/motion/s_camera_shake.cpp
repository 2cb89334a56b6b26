// Camera shake: random offsets inside a sphere each frame, then back to rest.
#include "motion/s_camera_shake.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "motion/vector_text.h"

namespace dm {
namespace {
// Shakes a transform through one named routine. Awake records the rest position and registers the
// instance that the static Shake works on. Each offset is added to the rest position, not to the
// current one, so offsets do not build up.
const char* const kShakeRoutine = "Shaking";
}  // namespace

void S_CameraShake::Awake() {
  _originalPos = transform()->localPosition();
  Log::Info(Str("Original poisition::", VectorText(_originalPos)));
  _instance = this;
}

void S_CameraShake::Shake(float duration, float amount) {
  if (!_instance) {
    Log::Warning("Shake was asked for, but no S_CameraShake is in the scene.");
    return;
  }
  S_CameraShake* shake = _instance.Get();
  // Without this, two routines would write the position in the same frames.
  shake->StopRoutine(kShakeRoutine);
  shake->StartRoutine(shake->Shaking(duration, amount), kShakeRoutine);
}

Routine S_CameraShake::Shaking(float duration, float amount) {
  const double end = Time::timeAsDouble() + duration;
  while (Time::timeAsDouble() < end) {
    transform()->SetLocalPosition(_originalPos + Random::insideUnitSphere() * amount);
    co_await NextFrame{};
  }
  // Reached at once when the duration is zero or negative.
  transform()->SetLocalPosition(_originalPos);
}

}  // namespace dm
