// Texture sliding by game time.
#include "motion/texture_offset_mover.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "motion/own_material.h"

namespace dm {

// Adds up a leftward offset frame by frame and writes it to the renderer's own material copy; the
// sum keeps advancing while there is no renderer.
void TextureOffsetMover::Update() {
  Offset.x -= kSpeed * Time::deltaTime();
  Offset.y = 0;
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) return;
  if (Material* m = OwnMaterial(*renderer, own_)) m->mainTextureOffset = Offset;
}

}  // namespace dm
