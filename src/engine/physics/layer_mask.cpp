// Layer names and the default collision matrix.
#include "engine/physics/layer_mask.h"

#include "engine/core/log.h"
#include "engine/physics/physics_settings.h"

namespace dm {

// Sets up the layer names and the matrix of which layers collide, and translates between names,
// indices and bit masks. Reset restores names and scene settings, while ResetSceneSettings leaves
// the names alone. The LayerMask functions use the names held by PhysicsSettings::Get(), so a
// rename shows in the next lookup.
void PhysicsSettings::Reset() {
  layerNames = {};
  layerNames[LayerMask::kDefault] = "Default";
  layerNames[1] = "TransparentFX";
  layerNames[LayerMask::kIgnoreRaycast] = "Ignore Raycast";
  layerNames[4] = "Water";
  layerNames[5] = "UI";
  layerNames[LayerMask::kTrack] = "Track";
  layerNames[LayerMask::kIgnoreCollision] = "IgnoreCollision";
  ResetSceneSettings();
}

void PhysicsSettings::ResetSceneSettings() {
  gravity = Vector3(0, -9.81f, 0);
  collides.fill(~0u);
  // Ghosts and respawning racers drive through everything but the track.
  const unsigned ignoreBit = 1u << LayerMask::kIgnoreCollision;
  collides[LayerMask::kIgnoreCollision] = 1u << LayerMask::kTrack;
  for (int i = 0; i < 32; ++i) {
    // Clears the bit from the other side too, keeping the matrix symmetric: row 9 holds only bit
    // 8, row 8 keeps bit 9, and the other rows lose it.
    if (i != LayerMask::kTrack && i != LayerMask::kIgnoreCollision) collides[i] &= ~ignoreBit;
  }
  ++version;
}

int LayerMask::NameToLayer(std::string_view name) {
  const auto& names = PhysicsSettings::Get().layerNames;
  for (int i = 0; i < 32; ++i) {
    // Unnamed layers never match, so an empty NAME gives -1; if two layers share a name, the lower
    // index wins.
    if (!names[i].empty() && names[i] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int index) {
  if (index < 0 || index >= 32) return {};
  return PhysicsSettings::Get().layerNames[index];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    if (layer < 0) {
      Log::Warning(Str("LayerMask: no layer is called \"", n, "\"; name it with LayerMask::SetLayerName"));
      continue;
    }
    // The unsigned one keeps the shift well defined for layer 31.
    mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int index, std::string_view name) {
  if (index < 10 || index >= 32) {
    Log::Warning(Str("LayerMask: layer ", index, " cannot be renamed; use 10 to 31"));
    return false;
  }
  PhysicsSettings::Get().layerNames[index] = std::string(name);
  return true;
}

}  // namespace dm
