// Colour helpers.
#include "engine/math/color.h"

#include "engine/math/maths.h"

namespace dm {
// Blends the four channels separately and linearly, with t clamped so no channel leaves its
// endpoints.
Color Color::Lerp(const Color& x, const Color& y, float t) {
  t = Maths::Clamp01(t);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
}  // namespace dm
