// The one random source of the game, seedable (--seed) so that a headless run repeats.
// Integer ranges exclude the upper bound; float ranges include both bounds. The generator is
// the running engine's, seeded by Engine::Init from EngineConfig::seed.
#pragma once

#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace dm {

class Random {
 public:
  // Seeds the running engine's source again. Seed 0 picks a seed from the clock; the seed
  // in use is kept.
  static void InitState(std::uint32_t seed);
  static std::uint32_t seed();
  // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // [min, max], both included.
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // [0, 1]
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static Vector3 onUnitSphere();
  static Quaternion rotation();
  static std::uint32_t NextUInt();
};

}  // namespace dm
