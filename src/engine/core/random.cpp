// Random source on a 32-bit Mersenne twister.
#include "engine/core/random.h"

#include <chrono>
#include <cmath>
#include <random>

#include "engine/core/engine.h"
#include "engine/math/maths.h"

namespace dm {
namespace {
// One engine's generator and the seed it started from.
struct RandomSource final : EngineSystem {
  // Starts from the same value as the seed field, so seed() already matches the generator before
  // InitState has run.
  std::mt19937 generator{12345u};
  std::uint32_t seed = 12345u;
};
RandomSource& Source() { return Engine::Get().System<RandomSource>(); }
}  // namespace

void Random::InitState(std::uint32_t seed) {
  if (seed == 0) {
    // Setting the lowest bit survives the cut to 32 bits, so the picked seed cannot be 0. Passing
    // it back to InitState therefore repeats the run instead of asking the clock again.
    seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() | 1u);
  }
  RandomSource& s = Source();
  s.seed = seed;
  s.generator.seed(seed);
}

std::uint32_t Random::seed() { return Source().seed; }
std::uint32_t Random::NextUInt() { return Source().generator(); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The subtraction is done in 64 bits because it can overflow int: from -2000000000 to 2000000000
  // the span is 4000000000, which still fits 32 unsigned bits.
  std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps the draw unbiased for spans that do not divide 2^32.
  std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span + 1) % span;
  std::uint32_t r;
  // With span 10 the limit is 4294967289, which leaves 4294967290 accepted values, a multiple of
  // 10, so each remainder is equally likely.
  do {
    r = NextUInt();
  } while (r > limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

// Dividing by 2^32 - 1 lets the largest draw give exactly 1; a double holds each 32-bit draw
// without rounding.
float Random::value() { return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (Vec3::SqrMagnitude(v) <= 1.0f) return v;
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(v, v) <= 1.0f) return v;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 v = insideUnitSphere();
    // Points within 0.01 of the centre are drawn again, since a zero vector has no direction and a
    // tiny one gives a poor one.
    if (Vec3::SqrMagnitude(v) > 1e-4f) return Vec3::Normalized(v);
  }
}

Quaternion Random::rotation() { return Quat::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f)); }

}  // namespace dm
