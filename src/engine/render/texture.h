// Texture: a picture the renderer samples, kept on the CPU as rows of pixels (top row first)
// and uploaded again whenever Apply() bumps its version. Loaded from files, from bytes in
// memory (a downloaded picture), generated pixel by pixel, or made as a render target.
//
// Texture coordinates everywhere (meshes and UI quads): (0, 0) is the picture's top-left
// pixel, (1, 1) its bottom-right. Render targets follow the same rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace dm {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

class Texture {
 public:
  enum class Format {
    RGBA8,   // 4 bytes per pixel, straight alpha
    Alpha8,  // 1 byte per pixel: coverage. Draws the material or quad colour with it as alpha
  };
  enum class Filter { Point, Bilinear, Trilinear };
  enum class Wrap { Repeat, Clamp };

  // A W x H picture cleared to transparent black; sizes are clamped to 1..8192.
  static TexturePtr Create(int width, int height, Format format = Format::RGBA8);
  // Rows top first, 4 bytes (RGBA8) or 1 byte (Alpha8) per pixel. A size mismatch logs and
  // gives a magenta 1x1 picture, so a bad generator shows instead of crashing.
  static TexturePtr FromPixels(int width, int height, std::vector<std::uint8_t> pixels,
                               Format format = Format::RGBA8);
  // PNG, JPG, BMP, TGA and the other formats SDL_image reads. Null with a warning naming the
  // file when it is missing or cannot be decoded.
  static TexturePtr LoadFromFile(const std::filesystem::path& path);
  // The same from encoded bytes (a downloaded picture). Null with a warning on bad bytes.
  static TexturePtr LoadFromMemory(const void* bytes, std::size_t size, const std::string& name = "memory");
  // A picture cameras render into (their targetTexture), e.g. the minimap.
  static TexturePtr CreateRenderTarget(int width, int height);
  // Shared 1x1 opaque white.
  static const TexturePtr& White();

  // Replaces the pixels with a decoded picture; false (and unchanged) on bad bytes.
  bool LoadImage(const void* bytes, std::size_t size);

  std::string name;
  Filter filter = Filter::Bilinear;
  Wrap wrap = Wrap::Repeat;

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  bool isRenderTarget() const { return renderTarget_; }
  int bytesPerPixel() const { return format_ == Format::RGBA8 ? 4 : 1; }

  // Pixel access (0, 0 = top-left). Out-of-range reads give clear, writes are ignored.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  // Fills every pixel.
  void Fill(const Color& color);
  // Raw rows, top first; call Apply() after writing. Empty for a render target, whose pixels
  // are only on the GPU (GetPixel reads clear there, SetPixel does nothing).
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Resizes (clearing the pixels) and marks the picture changed.
  void Resize(int width, int height);
  // Marks the pixels changed: the renderer uploads them before the next draw that uses them.
  void Apply() { ++version_; }
  unsigned version() const { return version_; }
  // Stable identity for GPU caches (never reused within a run).
  std::uint64_t id() const { return id_; }

  Texture(int width, int height, Format format, bool renderTarget);

 private:
  int width_ = 1, height_ = 1;
  Format format_ = Format::RGBA8;
  bool renderTarget_ = false;
  unsigned version_ = 1;
  std::uint64_t id_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace dm
