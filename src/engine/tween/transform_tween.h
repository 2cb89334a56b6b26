// TransformTween: moves, scales or rotates an object from one value to another; a "from"
// tween ends on the object's own value, a "to" tween starts where the object is.
#pragma once

#include <optional>

#include "engine/math/quaternion.h"
#include "engine/tween/tween_state.h"

namespace dm {

class TransformTween final : public TweenState {
 public:
  enum class Direction { From, To };

  // REST is the value the object is meant to settle on, when a tween this one replaces
  // knew it better than the object's current (mid-animation) value.
  TransformTween(Kind kind, Direction direction, GameObject* target, const Axes& value, const TweenOptions& options,
                 std::optional<Vector3> rest);

  // The value this tween leaves the object on: its own value for "from", the goal for "to".
  Vector3 RestValue() const;

 protected:
  void Begin() override;
  void Apply(float e, bool last) override;

 private:
  Vector3 Read() const;
  void Write(const Vector3& v);

  Vector3 Target(const Vector3& own) const { return relative_ ? value_.Plus(own) : value_.Over(own); }

  Direction direction_;
  Axes value_;
  bool relative_;
  Vector3 start_{0};
  Vector3 end_{0};
  Quaternion endRotation_{1, 0, 0, 0};  // written on the last step, so no Euler round trip
};

}  // namespace dm
