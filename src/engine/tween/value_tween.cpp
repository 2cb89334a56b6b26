// Value tweens.
#include "engine/tween/value_tween.h"

namespace dm {

ValueTween::ValueTween(GameObject* owner, float from, float to, std::function<void(float)> onUpdate,
                       const TweenOptions& options)
    : TweenState(Kind::Value, owner, options, Ease::Linear), from_(from), to_(to), onUpdate_(std::move(onUpdate)) {}

void ValueTween::Apply(float e, bool last) {
  // from + (to - from) * 1 need not equal TO in floats; callers test the end value exactly.
  const float v = last ? to_ : from_ + (to_ - from_) * e;
  if (onUpdate_) onUpdate_(v);
}

}  // namespace dm
