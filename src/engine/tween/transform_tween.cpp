// Move, scale and rotate tweens.
#include "engine/tween/transform_tween.h"

#include "engine/core/engine.h"
#include "engine/math/maths.h"
#include "engine/tween/tween_system.h"

namespace dm {

// Blends one transform property between a start and an end value. A From tween fixes both here,
// while a To tween leaves them to Begin and so starts from where the object is then. Read and
// Write choose the property by kind and the local flag, and Apply writes through them except for
// the last step of a rotation.
TransformTween::TransformTween(Kind kind, Direction direction, GameObject* target, const Axes& value,
                               const TweenOptions& options, std::optional<Vector3> rest)
    : TweenState(kind, target, options, kDefaultEase), direction_(direction), value_(value), relative_(options.relative) {
  if (direction_ != Direction::From) return;
  // A "from" tween shows its start value at once, so nothing flashes at rest during the delay.
  const Vector3 own = rest ? *rest : Read();
  end_ = own;
  // A handed-over rest value exists only as angles and has to be converted; otherwise the rotation
  // comes straight from the transform.
  endRotation_ = (rest || kind != Kind::Rotate) ? Quat::Euler(own)
                 : local_                       ? target->transform()->localRotation()
                                                : target->transform()->rotation();
  start_ = Target(own);
  Write(start_);
}

Vector3 TransformTween::RestValue() const {
  // Before Begin a To tween has no end_ yet, so its goal is worked out from the object's present
  // value.
  if (direction_ == Direction::From || begun_) return end_;
  return Target(Read());
}

void TransformTween::Begin() {
  if (direction_ != Direction::To) return;
  start_ = Read();
  end_ = Target(start_);
  endRotation_ = Quat::Euler(end_);
}

void TransformTween::Apply(float e, bool last) {
  GameObject* go = target();
  if (!go) return;
  Transform* t = go->transform();
  if (kind_ == Kind::Rotate) {
    if (last) {
      local_ ? t->SetLocalRotation(endRotation_) : t->SetRotation(endRotation_);
      return;
    }
    // Each angle goes the short way round, as a turn "from 90 degrees" is meant.
    Vector3 angles(start_.x + Maths::DeltaAngle(start_.x, end_.x) * e,
                   start_.y + Maths::DeltaAngle(start_.y, end_.y) * e,
                   start_.z + Maths::DeltaAngle(start_.z, end_.z) * e);
    // From 350 to 10 degrees the difference is +20, so halfway writes 360, where a plain blend
    // would swing back through 180.
    Write(angles);
    return;
  }
  // The last step writes end_ itself, which keeps rounding in the blend out of the final value.
  Write(last ? end_ : start_ + (end_ - start_) * e);
}

Vector3 TransformTween::Read() const {
  GameObject* go = target_.Get();
  if (TweenSystem* tweens = Engine::Current<TweenSystem>(); tweens && tweens->layoutSync) tweens->layoutSync(*go);
  const Transform* t = go->transform();
  switch (kind_) {
    case Kind::Scale: return t->localScale();
    case Kind::Rotate: return local_ ? t->localEulerAngles() : t->eulerAngles();
    default: return local_ ? t->localPosition() : t->position();
  }
}

void TransformTween::Write(const Vector3& v) {
  Transform* t = target_.Get()->transform();
  switch (kind_) {
    case Kind::Scale: t->SetLocalScale(v); break;
    case Kind::Rotate: local_ ? t->SetLocalEulerAngles(v) : t->SetEulerAngles(v); break;
    default: local_ ? t->SetLocalPosition(v) : t->SetPosition(v); break;
  }
}

}  // namespace dm
