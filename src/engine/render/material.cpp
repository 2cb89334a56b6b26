// Material construction.
#include "engine/render/material.h"

namespace dm {

// Makes a new shared material; whatever isn't passed in keeps its default from the class.
MaterialPtr Material::Create(const Color& color, Shading shading, Blend blend) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->shading = shading;
  m->blend = blend;
  return m;
}

}  // namespace dm
