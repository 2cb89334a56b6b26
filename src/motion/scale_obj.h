// ScaleObj: a pulsing scale: from (_xx, _yy, own z) to the object's own scale, by default
// between 90 % and full size, a second each way, forever.
#pragma once

#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace dm {

class ScaleObj : public Component {
 public:
  float _xx = 0.9f;  // start scale on x
  float _yy = 0.9f;  // start scale on y
  float _time = 1;   // seconds one way
  float _delay = 0;  // seconds before the first run
  Ease _easetype = Ease::Linear;
  TweenOptions::LoopType _looptype = TweenOptions::LoopType::PingPong;

  void Start() override {
    Tween::ScaleFrom(gameObject(), Axes::XY(_xx, _yy),
                     {.time = _time, .delay = _delay, .ease = _easetype, .loop = _looptype});
  }
};

}  // namespace dm
