// Easing curves: map a tween's linear progress (0..1) to eased progress. Most curves come
// from tweeny's table; the spring is ours. Overshooting curves may leave [0, 1] mid-way.
#pragma once

namespace dm {

enum class Ease {
  Linear,
  Spring,  // overshoots by about a fifth, then settles with zero speed at the end
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The curve of move, scale and rotate tweens that name none: a quick start that settles
// softly suits the entrance animations that use it most.
inline constexpr Ease kDefaultEase = Ease::OutCubic;

// Eased progress at linear progress T. Exactly 0 at T <= 0 and exactly 1 at T >= 1, so a
// tween's last step lands on its end value even where a curve's formula falls just short.
float Evaluate(Ease ease, float t);

}  // namespace dm
