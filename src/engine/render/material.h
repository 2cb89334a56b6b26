// Material: how a surface looks: a colour with alpha, an optional texture with offset and
// scale, lit or unlit shading, and opaque, transparent or additive blending.
// Shared by pointer: changing a shared material changes every renderer that uses it.
#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace dm {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
 public:
  enum class Shading {
    Lit,    // directional light + ambient + fog
    Unlit,  // colour as it is (fog still applies)
  };
  enum class Blend {
    Opaque,       // depth-written, drawn first
    Transparent,  // alpha-blended, drawn after the opaque pass back to front, no depth write
    Additive,     // like Transparent but adds light (sparks, nitro flames)
  };

  std::string name;
  Color color = Color::White();
  TexturePtr mainTexture;                 // null: plain colour
  Vector2 mainTextureOffset{0.0f, 0.0f};  // added to the mesh UV after scaling
  Vector2 mainTextureScale{1.0f, 1.0f};
  Color emissionColor = Color::Black();   // added after lighting (lamps, glowing parts)
  Shading shading = Shading::Lit;
  Blend blend = Blend::Opaque;
  bool doubleSided = false;  // draw back faces too (flags, thin planes)
  bool vertexColors = true;  // multiply by the mesh's vertex colours when it has them
  bool fog = true;
  // Within the transparent pass, lower queues draw first; ties go back to front.
  int renderQueue = 0;

  static MaterialPtr Create(const Color& color = Color::White(), Shading shading = Shading::Lit,
                            Blend blend = Blend::Opaque);
  MaterialPtr Clone() const { return std::make_shared<Material>(*this); }
  bool transparent() const { return blend != Blend::Opaque; }
};

}  // namespace dm
