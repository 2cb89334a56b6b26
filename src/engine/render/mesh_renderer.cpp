// Mesh renderer bookkeeping.
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/component_registry.h"
#include "engine/render/renderer.h"

namespace dm {

using Registry = detail::ComponentRegistry<MeshRenderer>;

// Replaces the first material only; any others stay with their sub-meshes.
void MeshRenderer::SetMaterial(MaterialPtr m) {
  if (materials.empty()) {
    materials.push_back(std::move(m));
  } else {
    materials[0] = std::move(m);
  }
}

Bounds MeshRenderer::worldBounds() const {
  const Transform* t = transform();
  // With no transform either, the empty box sits at the origin.
  if (!mesh) return {t ? t->position() : Vector3(0), Vector3(0)};
  return mesh->bounds().Transformed(t->localToWorldMatrix());
}

bool MeshRenderer::isVisible() const {
  // Headless, the frame is planned only when something reads it, as this does.
  Renderer* r = Renderer::Current();
  if (!r) return false;
  r->PlanIfAsked();
  // Allows one frame of lag: if the last frame is 10, a mark of 9 or 10 counts and 8 doesn't. The
  // first test matters at frame 0, where the unset -1 would otherwise pass.
  return visibleFrame_ >= 0 && visibleFrame_ + 1 >= r->lastRenderedFrame();
}

void MeshRenderer::OnEnable() { Registry::Add(this); }
void MeshRenderer::OnDisable() { Registry::Remove(this); }
const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry::List(); }

}  // namespace dm
