// ValueTween: a number going from one value to another, handed to a callback each step;
// the last step hands over the exact end value.
#pragma once

#include <functional>

#include "engine/tween/tween_state.h"

namespace dm {

class ValueTween final : public TweenState {
 public:
  ValueTween(GameObject* owner, float from, float to, std::function<void(float)> onUpdate,
             const TweenOptions& options);

 protected:
  void Apply(float e, bool last) override;

 private:
  float from_;
  float to_;
  std::function<void(float)> onUpdate_;
};

}  // namespace dm
