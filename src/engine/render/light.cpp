// Directional light lookup and the shared render settings.
#include "engine/render/light.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/render/component_registry.h"

namespace dm {

using Registry = detail::ComponentRegistry<Light>;

Vector3 Light::direction() const { return transform()->forward(); }

Light* Light::sun() {
  Light* best = nullptr;
  for (Light* l : Registry::List()) {
    if (l->type != Type::Directional) continue;
    if (!best || l->intensity > best->intensity) best = l;
  }
  return best;
}

const std::vector<Light*>& Light::All() { return Registry::List(); }

void Light::OnEnable() {
  if (type != Type::Directional) {
    Log::Warning(Str("Light on '", name(), "' is not directional; only directional lights are drawn."));
  }
  Registry::Add(this);
}

void Light::OnDisable() { Registry::Remove(this); }

// The defaults, here and in Reset.
Color RenderSettings::ambientLight = Color::Bytes(110, 115, 128);
bool RenderSettings::fog = false;
RenderSettings::FogMode RenderSettings::fogMode = FogMode::Linear;
Color RenderSettings::fogColor = Color::Bytes(190, 200, 210);
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::fogStartDistance = 50.0f;
float RenderSettings::fogEndDistance = 400.0f;
Color RenderSettings::skyTopColor = Color::Bytes(62, 120, 200);
Color RenderSettings::skyHorizonColor = Color::Bytes(190, 214, 235);
Color RenderSettings::skyGroundColor = Color::Bytes(120, 112, 100);
float RenderSettings::sunSize = 1.5f;

void RenderSettings::Reset() {
  ambientLight = Color::Bytes(110, 115, 128);
  fog = false;
  fogMode = FogMode::Linear;
  fogColor = Color::Bytes(190, 200, 210);
  fogDensity = 0.01f;
  fogStartDistance = 50.0f;
  fogEndDistance = 400.0f;
  skyTopColor = Color::Bytes(62, 120, 200);
  skyHorizonColor = Color::Bytes(190, 214, 235);
  skyGroundColor = Color::Bytes(120, 112, 100);
  sunSize = 1.5f;
}

namespace {
[[maybe_unused]] const bool kResetWithEachScene = SceneManager::AddSceneSettingsReset(&RenderSettings::Reset);
}  // namespace

}  // namespace dm
