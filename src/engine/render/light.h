// Light: the scene's directional light (sun), and RenderSettings: ambient light, fog and
// the colours of the procedural sky, shared by every camera.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace dm {

class Light : public Component {
 public:
  // Only directional lights are drawn; the others are accepted and ignored with a warning.
  enum class Type { Directional, Point, Spot };

  Light() = default;
  Light(const Light&) = default;

  Type type = Type::Directional;
  Color color = Color::Bytes(255, 244, 214);
  float intensity = 1;  // 0..8

  // Direction the light travels: the object's forward.
  Vector3 direction() const;

  // The brightest enabled directional light, or null.
  static Light* sun();
  static const std::vector<Light*>& All();

  void OnEnable() override;
  void OnDisable() override;
};

// Scene-wide: every scene starts from the defaults (put back before each scene is built),
// so a race's fog never shows in the menu. The fields and their defaults are defined in
// light.cpp, beside the registration of that reset, so whatever sets a field links both.
struct RenderSettings {
  enum class FogMode { Linear, Exponential, ExponentialSquared };

  static Color ambientLight;
  static bool fog;
  static FogMode fogMode;
  static Color fogColor;
  static float fogDensity;        // exponential modes
  static float fogStartDistance;  // linear mode, metres
  static float fogEndDistance;
  // Procedural sky: zenith, horizon and below-horizon colours; the sun disc follows the
  // sun light, SUNSIZE its angular radius in degrees (0 hides it).
  static Color skyTopColor;
  static Color skyHorizonColor;
  static Color skyGroundColor;
  static float sunSize;

  // Back to the defaults (every scene load; tests).
  static void Reset();
};
}  // namespace dm
