// Font: the UI's one typeface (DejaVu Sans) from the font library, one face per pixel size,
// each with a glyph atlas that grows as new characters are asked for.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/font_library.h"
#include "engine/render/texture.h"

struct _TTF_Font;

namespace dm {

class FontFace {
 public:
  struct Glyph {
    int advance = 0;   // pixels from this pen position to the next
    int offsetX = 0;   // left edge of the cell relative to the pen
    int cellX = 0, cellY = 0, cellW = 0, cellH = 0;  // atlas pixels; cellW 0: nothing to draw
  };

  // FONT (borrowed from the font library) may be null: the face then estimates sizes and
  // draws nothing.
  FontFace(_TTF_Font* font, int pixelSize);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int pixelSize() const { return pixelSize_; }
  int ascent() const { return ascent_; }
  int lineHeight() const { return lineHeight_; }  // baseline to baseline
  int cellHeight() const { return cellHeight_; }  // height of a glyph cell (the line box)
  bool drawsGlyphs() const { return font_ != nullptr; }

  // Metrics and atlas place of CODEPOINT; rasterised on first use.
  const Glyph& GetGlyph(char32_t codepoint);
  // Extra advance between two neighbours (pixels, usually 0 or negative).
  int Kerning(char32_t previous, char32_t codepoint) const;
  // Alpha8 coverage picture; grows (keeping its pixels) when glyphs no longer fit.
  const TexturePtr& atlas() const { return atlas_; }
  // Bumped whenever any atlas grows: texture coordinates handed out before are stale.
  static inline unsigned atlasGrowths = 0;

 private:
  bool Reserve(int w, int h, int& x, int& y);
  bool Grow();

  _TTF_Font* font_;
  int pixelSize_;
  int ascent_ = 0, lineHeight_ = 0, cellHeight_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  TexturePtr atlas_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  bool atlasFullWarned_ = false;
};

class Font {
 public:
  static constexpr int kMinPixelSize = FontLibrary::kMinPixelSize;
  static constexpr int kMaxPixelSize = FontLibrary::kMaxPixelSize;

  // The UI font: the game's typeface (FontLibrary::DefaultFile).
  static Font& Default();

  // The face at PIXELSIZE (clamped to 4..256 pixels); never null. When the font file is
  // missing the face estimates sizes and draws nothing (logged once).
  FontFace& Face(int pixelSize);
  bool available();
  const std::string& path() const { return path_; }

 private:
  explicit Font(std::string path) : path_(std::move(path)) {}

  std::string path_;
  std::map<int, std::unique_ptr<FontFace>> faces_;
};

}  // namespace dm
