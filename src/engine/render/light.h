// Light: the scene's directional light (sun), and RenderSettings: ambient light, fog and
// the colours of the procedural sky, shared by every camera.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_system.h"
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

// The scene's look and its defaults.
struct SceneLook {
  enum class FogMode { Linear, Exponential, ExponentialSquared };

  Color ambientLight = Color::Bytes(110, 115, 128);
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor = Color::Bytes(190, 200, 210);
  float fogDensity = 0.01f;        // exponential modes
  float fogStartDistance = 50.0f;  // linear mode, metres
  float fogEndDistance = 400.0f;
  // Procedural sky: zenith, horizon and below-horizon colours; the sun disc follows the
  // sun light, SUNSIZE its angular radius in degrees (0 hides it).
  Color skyTopColor = Color::Bytes(62, 120, 200);
  Color skyHorizonColor = Color::Bytes(190, 214, 235);
  Color skyGroundColor = Color::Bytes(120, 112, 100);
  float sunSize = 1.5f;
};

// The running engine's scene look, a system like the others: every scene starts from the
// defaults (put back before each scene is built), so a race's fog never shows in the menu,
// and a new engine starts from them too. Read and set it through Current().
class RenderSettings final : public EngineSystem, public SceneLook {
 public:
  static RenderSettings& Current();
  // Back to the defaults (every scene load; tests); nothing to do with no engine running.
  static void Reset();
};
}  // namespace dm
