// Private: turns 3D text into pictures on the font library's faces (white glyphs, tinted
// when drawn), redrawn only when a text mesh's text, size, spacing, alignment or font changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"

namespace dm::detail {

struct TextPicture {
  TexturePtr texture;
  float lineHeightPixels = 1;  // the picture's pixels per line, to scale it to characterSize
};

class TextRasterizer {
 public:
  TextRasterizer() = default;
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // The picture of TEXT's current content; an empty texture when no font can be had.
  const TextPicture& Get(const TextMesh& text, long long frame);
  // Forgets pictures of text meshes not drawn for a while.
  void Sweep(long long frame);

 private:
  struct Entry {
    // What the picture shows.
    std::string text, file;
    int size = 0;
    TextMesh::Alignment alignment{};
    TextPicture picture;
    long long lastUsed = 0;
  };
  std::unordered_map<std::int64_t, Entry> entries_;
  std::string defaultFile_;  // FontLibrary::DefaultFile(), read once between sweeps
};

}  // namespace dm::detail
