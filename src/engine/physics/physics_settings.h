// PhysicsSettings: the process-wide physics settings (gravity, layer names, collision
// matrix) that every world reads. Private to the physics folder.
#pragma once

#include <array>
#include <string>

#include "engine/math/vector.h"

namespace dm {

struct PhysicsSettings {
  Vector3 gravity{0, -9.81f, 0};
  std::array<unsigned, 32> collides{};  // bit j of row i: layer i collides with layer j
  std::array<std::string, 32> layerNames{};
  unsigned version = 1;  // bumped on every change, so worlds know to refilter

  PhysicsSettings() { Reset(); }
  void Reset();
  // Gravity and the collision matrix only: they belong to a scene, the layer names to the game.
  void ResetSceneSettings();
  static PhysicsSettings& Get();
};

}  // namespace dm
