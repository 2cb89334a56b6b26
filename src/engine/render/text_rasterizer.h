// Private: turns 3D text into pictures with SDL_ttf (white glyphs, tinted when drawn),
// redrawn only when a text mesh's text, size, spacing, alignment or font changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"

typedef struct _TTF_Font TTF_Font;

namespace dm::detail {

struct TextPicture {
  TexturePtr texture;
  float lineHeightPixels = 1;  // the picture's pixels per line, to scale it to characterSize
};

class TextRasterizer {
 public:
  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // The picture of TEXT's current content; an empty texture when no font can be had.
  const TextPicture& Get(const TextMesh& text, long long frame);
  // Forgets pictures of text meshes not drawn for a while.
  void Sweep(long long frame);

 private:
  struct Entry {
    std::string key;
    TextPicture picture;
    long long lastUsed = 0;
  };
  TTF_Font* Font(const std::string& file, int size);
  std::unordered_map<std::int64_t, Entry> entries_;
  std::unordered_map<std::string, TTF_Font*> fonts_;
  bool ttfReady_ = false;
  bool warned_ = false;
};

// The game's font file (DejaVu Sans); setting "font_file" overrides it.
std::string DefaultFontFile();

}  // namespace dm::detail
