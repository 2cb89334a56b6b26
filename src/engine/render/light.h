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

struct RenderSettings {
  enum class FogMode { Linear, Exponential, ExponentialSquared };

  static inline Color ambientLight = Color::Bytes(110, 115, 128);
  static inline bool fog = false;
  static inline FogMode fogMode = FogMode::Linear;
  static inline Color fogColor = Color::Bytes(190, 200, 210);
  static inline float fogDensity = 0.01f;        // exponential modes
  static inline float fogStartDistance = 50.0f;  // linear mode, metres
  static inline float fogEndDistance = 400.0f;
  // Procedural sky: zenith, horizon and below-horizon colours; the sun disc follows the
  // sun light, SUNSIZE its angular radius in degrees (0 hides it).
  static inline Color skyTopColor = Color::Bytes(62, 120, 200);
  static inline Color skyHorizonColor = Color::Bytes(190, 214, 235);
  static inline Color skyGroundColor = Color::Bytes(120, 112, 100);
  static inline float sunSize = 1.5f;

  // Back to the values above (scene loads in tests).
  static void Reset();
};

}  // namespace dm
