// PhysicsSettings: the running engine's physics settings (gravity, layer names, collision
// matrix) that its world reads. Private to the physics folder.
#pragma once

#include <array>
#include <string>

#include "engine/core/engine.h"
#include "engine/math/vector.h"

namespace dm {

struct PhysicsSettings final : EngineSystem {
  Vector3 gravity{0, -9.81f, 0};
  std::array<unsigned, 32> collides{};  // bit j of row i: layer i collides with layer j
  std::array<std::string, 32> layerNames{};
  unsigned version = 1;  // bumped on every change, so worlds know to refilter

  PhysicsSettings() { Reset(); }
  void Reset();
  // Gravity and the collision matrix only: they belong to a scene, the layer names to the game.
  void ResetSceneSettings();
  // The running engine's (a new engine starts from the defaults). Inline: the world's pair
  // filter and every wheel read it each step.
  static PhysicsSettings& Get() {
    if (PhysicsSettings* s = Engine::Current<PhysicsSettings>()) return *s;
    return Engine::Get().System<PhysicsSettings>();
  }
};

}  // namespace dm
