// A race-display-like UI for the render benchmark: rounded panels, a gauge, bars, the
// minimap picture and text drawn from a glyph atlas, rebuilt every frame as a UI would.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw.h"

namespace dm::bench {

// Printable ASCII glyphs rendered once with SDL_ttf into a coverage atlas.
class GlyphAtlas {
 public:
  bool Build(const std::string& fontFile, int pixelSize);
  // Adds TEXT with its top-left at (X, Y), SIZE pixels tall; returns the width drawn.
  float AddText(UiDrawList& list, const std::string& text, float x, float y, float size, const Color& color) const;
  float Measure(const std::string& text, float size) const;

 private:
  struct Glyph {
    Rect uv;
    float width = 0, height = 0, advance = 0;
  };
  TexturePtr atlas_;
  Glyph glyphs_[96];
  float lineHeight_ = 1;
};

class BenchHud : public Component {
 public:
  GlyphAtlas* glyphs = nullptr;
  TexturePtr minimap;
  void LateUpdate() override;
  int quadsLastFrame = 0;
};

}  // namespace dm::bench
