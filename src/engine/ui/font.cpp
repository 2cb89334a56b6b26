// Font: glyph atlases on the font library's faces. A glyph is rasterised as its whole line
// box (top at the line's top), so the atlas packs into shelves of nearly one height.
#include "engine/ui/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/font_library.h"

namespace dm {

namespace {
// Limit in pixels for the growth of an atlas. Once it is reached, Reserve fails for glyphs that
// need a new place and they are cached without a cell.
constexpr int kAtlasMaxHeight = 4096;

// Room for about 16 cells of square shape, as a power of two from 256 to 4096. A cell height of 28
// needs 448 and gives 512; a height of 300 would need 4800 and stops at 4096.
int AtlasWidthFor(int cellHeight) {
  int w = 256;
  while (w < cellHeight * 16 && w < 4096) w *= 2;
  return w;
}
}  // namespace

FontFace::FontFace(_TTF_Font* font, int pixelSize) : font_(font), pixelSize_(pixelSize) {
  if (font_) {
    ascent_ = TTF_FontAscent(font_);
    lineHeight_ = std::max(1, TTF_FontLineSkip(font_));
    cellHeight_ = std::max(1, TTF_FontHeight(font_));
  } else {
    // DejaVu Sans proportions, so layouts still come out about right without the file.
    ascent_ = static_cast<int>(std::lround(pixelSize * 0.93));
    lineHeight_ = cellHeight_ = static_cast<int>(std::lround(pixelSize * 1.17));
  }
  int w = AtlasWidthFor(cellHeight_);
  // Starts at about four lines of glyphs, at least 64 pixels high; Grow doubles it on demand.
  atlas_ = Texture::Create(w, std::min(kAtlasMaxHeight, std::max(64, cellHeight_ * 4)), Texture::Format::Alpha8);
  atlas_->name = "font atlas " + std::to_string(pixelSize);
  atlas_->wrap = Texture::Wrap::Clamp;
}

FontFace::~FontFace() = default;

bool FontFace::Grow() {
  int w = atlas_->width(), h = atlas_->height();
  if (h >= kAtlasMaxHeight) return false;
  // The width never changes, so every row keeps its offset and one linear copy of the old pixels
  // puts them all back in place.
  std::vector<std::uint8_t> old = atlas_->pixels();
  atlas_->Resize(w, std::min(kAtlasMaxHeight, h * 2));
  std::memcpy(atlas_->pixels().data(), old.data(), old.size());
  ++atlasGrowths;
  return true;
}

// Places a W by H cell on the current shelf, or on a new one below it when the row is full. One
// pixel is left free around cells so that neighbours do not bleed into each other when sampled.
bool FontFace::Reserve(int w, int h, int& x, int& y) {
  if (w + 2 > atlas_->width()) return false;
  if (shelfX_ + w + 1 > atlas_->width()) {
    shelfX_ = 1;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  // With a height of 112, a shelf at 88 and a cell of 28, the cell needs 117 rows, so the atlas
  // grows to 224.
  while (shelfY_ + h + 1 > atlas_->height()) {
    if (!Grow()) return false;
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const FontFace::Glyph& FontFace::GetGlyph(char32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  if (!font_) {
    g.advance = codepoint == U' ' ? static_cast<int>(std::lround(pixelSize_ * 0.32))
                                  : static_cast<int>(std::lround(pixelSize_ * 0.6));
    // No cell is set, so the glyph takes up width but draws nothing. At size 20 a space advances 6
    // pixels and other characters 12.
    return glyphs_.emplace(codepoint, g).first->second;
  }
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) {
    // The failure is cached with zero advance, so the font is not asked again for this character.
    return glyphs_.emplace(codepoint, g).first->second;
  }
  g.advance = advance;
  g.offsetX = std::min(0, minx);
  // A space has an empty box: it keeps its advance and takes no atlas room.
  if (maxx > minx && maxy > miny) {
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    int x = 0, y = 0;
    if (surface && Reserve(surface->w, surface->h, x, y)) {
      // Fetched only after Reserve, which may have resized the atlas and its pixel buffer.
      auto& px = atlas_->pixels();
      int aw = atlas_->width();
      SDL_LockSurface(surface);
      for (int row = 0; row < surface->h; ++row) {
        const auto* src = static_cast<const std::uint8_t*>(surface->pixels) + row * surface->pitch;
        // In RGBA32 the fourth byte is alpha, which holds the coverage of the white glyph. Rows
        // are stepped by pitch, since they may be padded.
        for (int col = 0; col < surface->w; ++col) px[(y + row) * aw + x + col] = src[col * 4 + 3];
      }
      SDL_UnlockSurface(surface);
      g.cellX = x;
      g.cellY = y;
      g.cellW = surface->w;
      g.cellH = surface->h;
      atlas_->Apply();
    } else if (surface && !atlasFullWarned_) {
      atlasFullWarned_ = true;
      Log::Warning(Str("UI font: the glyph atlas of size ", pixelSize_, " is full; new characters stay blank"));
    }
    if (surface) SDL_FreeSurface(surface);
  }
  // Cached even when no cell was found, so a full atlas does not cause the glyph to be rendered
  // again on each request.
  return glyphs_.emplace(codepoint, g).first->second;
}

int FontFace::Kerning(char32_t previous, char32_t codepoint) const {
  if (!font_ || previous == 0) return 0;
  return TTF_GetFontKerningSizeGlyphs32(font_, previous, codepoint);
}

Font& Font::Default() {
  // Kept for the run, like the font library's faces its atlases are drawn from.
  static Font* font = new Font(FontLibrary::DefaultFile());
  return *font;
}

bool Font::available() { return FontLibrary::Available(path_); }

FontFace& Font::Face(int pixelSize) {
  // Clamped before the lookup, so sizes beyond the limit share one face instead of each getting an
  // atlas.
  int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  auto it = faces_.find(size);
  if (it != faces_.end()) return *it->second;
  return *faces_.emplace(size, std::make_unique<FontFace>(FontLibrary::Face(path_, size), size)).first->second;
}

}  // namespace dm
