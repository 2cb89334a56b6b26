// Renderer: the engine system that draws each frame (OnRender): cameras in depth order,
// opaque meshes, the sky behind them, skid strips, then transparent meshes, particles and
// 3D text, image effects, then the UI draw list. Two kinds: OpenGL (needs the window's context) and the null renderer of
// headless runs, which plans the same frame when asked (stats, visibility), with no GL.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"

namespace dm {

// What the last frame drew (the null renderer counts the same calls it would make).
struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int triangles = 0;
  int renderersVisible = 0;  // mesh renderers that passed layer and frustum culling
  int renderersCulled = 0;
  int uiQuads = 0;
  int particles = 0;
};

// A picture read back from the renderer: rows top first, 4 bytes per pixel (RGBA).
struct PixelImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool empty() const { return rgba.empty(); }
  // Channels 0..255 of the pixel at (X, Y) counted from the top-left.
  std::uint32_t PixelRGBA(int x, int y) const;
  std::uint8_t Channel(int x, int y, int channel) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + channel]; }
};

// Writes IMAGE as a PNG file (folders are created). False with a logged reason.
bool SavePng(const PixelImage& image, const std::filesystem::path& path);

class Renderer : public EngineSystem {
 public:
  ~Renderer() override;

  // The installed renderer, or null.
  static Renderer* Current();
  // Install after Engine::Init: the engine owns its renderer and destroys it when it shuts
  // down (a GL renderer must go before its window's context does).
  // Installs the null renderer into the current engine (replacing any other).
  static Renderer* InstallNull();
  // Installs the OpenGL renderer; needs the window's context current (SdlWindow::Open).
  // Null, with the reason logged, when shaders or the context fail.
  static Renderer* InstallOpenGl();
  // Removes and frees the renderer (and its GL objects, while the context still exists).
  static void Uninstall();

  virtual bool drawsPixels() const = 0;
  // What the last frame drew. The null renderer plans its frame only when this is read.
  const RenderStats& stats() const { return LastFrameStats(); }
  // Makes sure the last frame's plan exists (the null renderer makes it on demand).
  virtual void PlanIfAsked() {}
  long long framesRendered() const { return frames_; }
  // Time::frameCount() of the last frame drawn (or planned); -1 before the first.
  long long lastRenderedFrame() const { return lastRenderedFrame_; }

  // Writes the next rendered frame to PATH as PNG (after that frame's UI). The null
  // renderer logs that it has no picture. Returns false when it cannot.
  bool RequestScreenshot(const std::filesystem::path& path);
  // The file the last screenshot went to; empty until one has been written.
  const std::filesystem::path& lastScreenshot() const { return lastScreenshot_; }
  // The last rendered frame's picture (window size); empty for the null renderer.
  virtual PixelImage ReadPixels() { return {}; }
  // Pixels of a render-target texture as last drawn; empty for the null renderer.
  virtual PixelImage ReadTexture(const class Texture&) { return {}; }

 protected:
  Renderer() = default;
  // The figures behind stats(); a renderer that plans lazily brings them up to date here.
  virtual const RenderStats& LastFrameStats() const { return stats_; }
  // Writes the pending screenshot; called by a drawing renderer after a frame.
  void FinishScreenshot();
  // Writes the last rendered frame to PATH as PNG; false, logged, when it cannot. A renderer
  // that can read its picture a band at a time does so rather than holding it whole.
  virtual bool WriteScreenshot(const std::filesystem::path& path) { return SavePng(ReadPixels(), path); }
  RenderStats stats_;
  long long frames_ = 0;
  long long lastRenderedFrame_ = -1;
  std::filesystem::path pendingScreenshot_;
  std::filesystem::path lastScreenshot_;
};

}  // namespace dm
