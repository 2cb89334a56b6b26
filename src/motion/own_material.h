// OwnMaterial: the material of a renderer that only this renderer uses, so that scrolling
// its texture does not scroll every other object drawn with the same shared material.
#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace dm {

// The renderer's first material, copied on first use and kept in COPY; null without one.
// A material put on the renderer later is copied again.
Material* OwnMaterial(MeshRenderer& renderer, MaterialPtr& copy);

}  // namespace dm
