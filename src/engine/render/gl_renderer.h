// Private: the OpenGL renderer: plans the frame, draws each camera (through its image
// effects when it has any), then the UI, then writes a requested screenshot.
#pragma once

#include <memory>
#include <string>

#include "engine/render/gl_context.h"
#include "engine/render/gl_post_effects.h"
#include "engine/render/gl_scene_pass.h"
#include "engine/render/gl_ui_pass.h"
#include "engine/render/render_plan.h"
#include "engine/render/renderer.h"

namespace dm::detail {

class GlRenderer final : public Renderer {
 public:
  // Null, with the reason logged, when the context is not GL 3.3 or a shader fails.
  static std::unique_ptr<GlRenderer> Create();
  ~GlRenderer() override;

  bool drawsPixels() const override { return true; }
  void OnRender() override;
  PixelImage ReadPixels() override;
  PixelImage ReadTexture(const Texture& texture) override;

 protected:
  // Reads the window a band of rows at a time straight into the PNG: a whole 1280x720
  // picture held at once would be the run's largest allocation, on its last frame.
  bool WriteScreenshot(const std::filesystem::path& path) override;

 private:
  GlRenderer() = default;
  bool Init(std::string* error);
  // Waits until the oldest frame still allowed in flight has been drawn.
  void WaitForOldestFrame();

  // Drivers that do not block on swap (the offscreen one, some without vsync) would
  // otherwise queue frames and their memory without limit; one fence per frame in flight.
  // Two, so the next frame's game work overlaps the drawing of the last.
  static constexpr int kFramesInFlight = 2;
  static constexpr int kScreenshotBandRows = 16;
  GLsync frameFences_[kFramesInFlight] = {};

  GlContext gl_;
  GlScenePass scene_;
  GlUiPass ui_;
  GlPostEffects effects_;
  FramePlan plan_;
};

}  // namespace dm::detail
