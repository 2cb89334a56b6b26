// Per-renderer material copies.
#include "motion/own_material.h"

namespace dm {

// Gives a renderer a material of its own, cloning again whenever its current one is not the
// caller's copy.
Material* OwnMaterial(MeshRenderer& renderer, MaterialPtr& copy) {
  MaterialPtr current = renderer.material();
  if (!current) return nullptr;
  if (current != copy) {
    copy = current->Clone();
    renderer.SetMaterial(copy);
  }
  return copy.get();
}

}  // namespace dm
