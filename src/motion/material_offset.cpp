// Texture scrolling by game time.
#include "motion/material_offset.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "motion/own_material.h"

namespace dm {

// Scrolls a texture by recomputing its offset from total game time on each update: at speed 0.5 it
// is 5 after 10 seconds, the other axis 0.
void MaterialOffset::Start() { rend = GetComponent<MeshRenderer>(); }

void MaterialOffset::Update() {
  if (!rend) return;
  Material* m = OwnMaterial(*rend, own_);
  if (!m) return;
  const float offset = Time::time() * scrollSpeed;
  m->mainTextureOffset = _XOffset ? Vector2(offset, 0) : Vector2(0, offset);
}

}  // namespace dm
