// 3D text pictures through SDL_ttf, on the faces of the font library.
#include "engine/render/text_rasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/font_library.h"

namespace dm::detail {

// Keeps one rendered picture per text mesh, keyed by instance ID, and renders again only when the
// content or style differs from what the entry recorded. Get stamps the entry with the caller's
// frame number, and Sweep uses that stamp to drop stale entries, so both need the same frame
// counter. A returned reference lives inside the map and ends when Sweep erases its entry.
const TextPicture& TextRasterizer::Get(const TextMesh& text, long long frame) {
  Entry& e = entries_[text.GetInstanceID()];
  e.lastUsed = frame;
  const int size = std::clamp(text.fontSize, FontLibrary::kMinPixelSize, FontLibrary::kMaxPixelSize);
  if (defaultFile_.empty()) defaultFile_ = FontLibrary::DefaultFile();
  const std::string& file = text.fontFile.empty() ? defaultFile_ : text.fontFile;
  // Compared field by field: the steady case (the same text as last frame) builds nothing.
  if (e.picture.texture && e.text == text.text && e.size == size && e.alignment == text.alignment && e.file == file)
    return e.picture;
  // The old picture is dropped before rendering. If a later step fails, the texture stays null,
  // the match test above cannot succeed, and the next call tries again.
  e.text = text.text;
  e.size = size;
  e.alignment = text.alignment;
  e.file = file;
  e.picture = {};
  TTF_Font* font = FontLibrary::Face(file, size);
  if (!font) return e.picture;
  // Alignment is state held by the font face, so it is set before each render or an earlier text's
  // choice would apply.
  TTF_SetFontWrappedAlign(font, text.alignment == TextMesh::Alignment::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                : text.alignment == TextMesh::Alignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                : TTF_WRAPPED_ALIGN_CENTER);
  // A wrap width of 0 breaks lines only at newline characters.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!s) return e.picture;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return e.picture;
  std::vector<std::uint8_t> px(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are copied one at a time because pitch, the surface's bytes per row, may exceed w * 4.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::copy(row, row + static_cast<size_t>(rgba->w) * 4, px.begin() + static_cast<size_t>(y) * rgba->w * 4);
  }
  SDL_UnlockSurface(rgba);
  auto tex = Texture::FromPixels(rgba->w, rgba->h, std::move(px));
  SDL_FreeSurface(rgba);
  tex->name = "text";
  tex->wrap = Texture::Wrap::Clamp;
  tex->filter = Texture::Filter::Trilinear;
  e.picture.texture = std::move(tex);
  e.picture.lineHeightPixels = static_cast<float>(std::max(1, TTF_FontLineSkip(font)));
  return e.picture;
}

void TextRasterizer::Sweep(long long frame) {
  defaultFile_.clear();  // read again at the next text, should the setting have changed
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry last used at frame 100 survives a sweep at 400 and goes at 401.
    it = frame - it->second.lastUsed > 300 ? entries_.erase(it) : std::next(it);
  }
}

}  // namespace dm::detail
