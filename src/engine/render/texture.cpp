// Textures on the CPU: creation, decoding through SDL_image, pixel access.
#include "engine/render/texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/log.h"

namespace dm {
namespace {
// Holds pictures as CPU pixel rows and builds them from sizes, raw pixels, files or encoded bytes.
// LoadFromFile reads the whole file and hands it to LoadFromMemory, which shares Decode with
// LoadImage, so encoded pictures all end up as tightly packed RGBA8. Changes reach the GPU through
// a version number: Fill, Resize and LoadImage raise it themselves through Apply, while SetPixel
// and direct writes leave that to the caller. The pixel buffer matches width, height and format,
// except in a render target, which starts with none.
constexpr int kMaxSide = 8192;
// Atomic, so textures created on different threads still get distinct ids. Counting starts at 1,
// which leaves 0 unused.
std::atomic<std::uint64_t> gNextId{1};

// Clamps first, then rounds to nearest: 0.5 becomes 127.5 and then 128, and 1.7 becomes 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

TexturePtr Magenta(const std::string& name) {
  auto t = Texture::Create(1, 1);
  t->name = name;
  t->Fill({1, 0, 1, 1});
  return t;
}

// Decodes BYTES into RGBA rows, top first. False with a reason on failure.
bool Decode(const void* bytes, std::size_t size, int& w, int& h, std::vector<std::uint8_t>& out, std::string& why) {
  if (!bytes || size == 0) {
    why = "no bytes";
    return false;
  }
  // The stream reads the caller's memory without copying it, so the bytes must last until decoding
  // ends. The length is capped because SDL takes it as an int.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(std::min<std::size_t>(size, INT32_MAX)));
  // The 1 makes IMG_Load_RW close the stream, on failure too, so it must not be closed again here.
  SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!raw) {
    why = IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) {
    why = SDL_GetError();
    return false;
  }
  // Checked before the outputs are touched. The constructor clamps its sizes to the same limit, so
  // a larger picture would end up with dimensions that do not fit its pixels.
  if (rgba->w <= 0 || rgba->h <= 0 || rgba->w > kMaxSide || rgba->h > kMaxSide) {
    why = "picture size out of range";
    SDL_FreeSurface(rgba);
    return false;
  }
  w = rgba->w;
  h = rgba->h;
  out.resize(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y) {
    // SDL may pad rows, so the source advances by pitch while the output stays packed at w * 4
    // bytes per row.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::copy(row, row + static_cast<size_t>(w) * 4, out.begin() + static_cast<size_t>(y) * w * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}
}  // namespace

// The pixel buffer is sized from the clamped members, not the arguments: a request for 0 x 5 gives
// a 1 x 5 picture.
Texture::Texture(int width, int height, Format format, bool renderTarget)
    : width_(std::clamp(width, 1, kMaxSide)),
      height_(std::clamp(height, 1, kMaxSide)),
      format_(format),
      renderTarget_(renderTarget),
      id_(gNextId++) {
  // A render target's pixels live only on the GPU; a CPU copy would never be read.
  if (!renderTarget_) pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
}

TexturePtr Texture::Create(int width, int height, Format format) {
  return std::make_shared<Texture>(width, height, format, false);
}

TexturePtr Texture::FromPixels(int width, int height, std::vector<std::uint8_t> pixels, Format format) {
  const size_t bpp = format == Format::RGBA8 ? 4 : 1;
  // The size must match exactly: 2 x 2 needs 16 bytes in RGBA8 and 4 in Alpha8. Out-of-range sides
  // are refused rather than clamped, since clamping would break that match.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      pixels.size() != static_cast<size_t>(width) * height * bpp) {
    Log::Warning(Str("Texture::FromPixels: ", pixels.size(), " bytes do not make a ", width, "x", height,
                     " picture; showing magenta instead. Check the generator's size."));
    return Magenta("bad pixels");
  }
  auto t = std::make_shared<Texture>(width, height, format, false);
  t->pixels_ = std::move(pixels);
  return t;
}

TexturePtr Texture::LoadFromFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overload reports a missing file through ec instead of throwing.
  auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    Log::Warning(Str("Texture file '", path.string(), "' cannot be read (", ec.message(), ")."));
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(size);
  SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
  // A short read counts as failure, so a partly read file is never decoded.
  if (!rw || SDL_RWread(rw, bytes.data(), 1, bytes.size()) != bytes.size()) {
    if (rw) SDL_RWclose(rw);
    Log::Warning(Str("Texture file '", path.string(), "' cannot be read."));
    return nullptr;
  }
  SDL_RWclose(rw);
  return LoadFromMemory(bytes.data(), bytes.size(), path.filename().string());
}

TexturePtr Texture::LoadFromMemory(const void* bytes, std::size_t size, const std::string& name) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::string why;
  if (!Decode(bytes, size, w, h, px, why)) {
    Log::Warning(Str("Picture '", name, "' could not be decoded (", why, "); it is not shown."));
    return nullptr;
  }
  auto t = std::make_shared<Texture>(w, h, Format::RGBA8, false);
  t->name = name;
  t->pixels_ = std::move(px);
  return t;
}

TexturePtr Texture::CreateRenderTarget(int width, int height) {
  auto t = std::make_shared<Texture>(width, height, Format::RGBA8, true);
  t->name = "render target";
  t->wrap = Wrap::Clamp;
  return t;
}

// Created once on first use and shared by all callers, so changing its pixels or settings changes
// it for each of them.
const TexturePtr& Texture::White() {
  static const TexturePtr white = [] {
    auto t = Create(1, 1);
    t->name = "white";
    t->Fill(Color::White());
    return t;
  }();
  return white;
}

bool Texture::LoadImage(const void* bytes, std::size_t size) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  std::string why;
  // Decoding goes into local variables, and the members change only after it succeeds; that is
  // what keeps the old picture intact on failure.
  if (!Decode(bytes, size, w, h, px, why)) {
    Log::Warning(Str("Picture for '", name, "' could not be decoded (", why, "); the old one stays."));
    return false;
  }
  width_ = w;
  height_ = h;
  format_ = Format::RGBA8;
  pixels_ = std::move(px);
  Apply();
  return true;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return Color::Clear();
  // Rows are packed, so in a 4-wide RGBA8 picture pixel (1, 2) starts at byte (2 * 4 + 1) * 4 =
  // 36.
  const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * bytesPerPixel()];
  if (format_ == Format::Alpha8) return {1, 1, 1, p[0] / 255.0f};
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Does not raise the version, so many pixels can be written and then published with one Apply().
// Alpha8 keeps only the colour's alpha.
void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return;
  std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * bytesPerPixel()];
  if (format_ == Format::Alpha8) {
    p[0] = ToByte(c.a);
    return;
  }
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Texture::Fill(const Color& c) {
  const std::uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  if (format_ == Format::Alpha8) {
    std::fill(pixels_.begin(), pixels_.end(), rgba[3]);
  } else {
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(rgba, rgba + 4, pixels_.begin() + i);
  }
  Apply();
}

// The id stays the same while the size changes, so a cache keyed by id has to watch the version to
// notice.
void Texture::Resize(int width, int height) {
  width_ = std::clamp(width, 1, kMaxSide);
  height_ = std::clamp(height, 1, kMaxSide);
  if (!renderTarget_) pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
  Apply();
}

}  // namespace dm
