// Directional light lookup and the shared render settings.
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/render/component_registry.h"

namespace dm {

using Registry = detail::ComponentRegistry<Light>;

Vector3 Light::direction() const { return transform()->forward(); }

// Scans the list on each call. The strict comparison keeps the earlier light when two are equally
// bright.
Light* Light::sun() {
  Light* best = nullptr;
  for (Light* l : Registry::List()) {
    if (l->type != Type::Directional) continue;
    if (!best || l->intensity > best->intensity) best = l;
  }
  return best;
}

const std::vector<Light*>& Light::All() { return Registry::List(); }

// The type is checked only at this moment. Other types are registered all the same, and sun()
// passes over them.
void Light::OnEnable() {
  if (type != Type::Directional) {
    Log::Warning(Str("Light on '", name(), "' is not directional; only directional lights are drawn."));
  }
  Registry::Add(this);
}

void Light::OnDisable() { Registry::Remove(this); }

RenderSettings& RenderSettings::Current() { return Engine::Get().System<RenderSettings>(); }

void RenderSettings::Reset() {
  // Assigning through the SceneLook base replaces just the look and leaves the EngineSystem part
  // alone.
  if (RenderSettings* s = Engine::Current<RenderSettings>()) static_cast<SceneLook&>(*s) = SceneLook{};
}

namespace {
// Initialising this constant is what registers Reset; its value isn't read.
[[maybe_unused]] const bool kResetWithEachScene = SceneManager::AddSceneSettingsReset(&RenderSettings::Reset);
}  // namespace

}  // namespace dm
