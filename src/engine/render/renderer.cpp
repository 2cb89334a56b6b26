// The installed renderer, screenshots, PNG writing, and the null renderer of headless runs.
#include "engine/render/renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_plan.h"

namespace dm {
namespace {


// Draws nothing, and plans a frame (culling, sorting, batching) only when something reads
// the plan: stats or a renderer's visibility. Culling a whole scene for every camera each
// frame was a fifth of a headless run's time, and most runs never look. The plan is the one
// a window would make for the scene as it stands when first read after the frame.
class NullRenderer final : public Renderer {
 public:
  bool drawsPixels() const override { return false; }
  void OnRender() override {
    ++frames_;
    renderedAt_ = Time::frameCount();
    lastRenderedFrame_ = renderedAt_;
    if (!pendingScreenshot_.empty()) {
      Log::Warning(Str("No screenshot written to '", pendingScreenshot_.string(),
                       "': the headless renderer draws no picture. Run with a window (or --screenshot) for one."));
      pendingScreenshot_.clear();
    }
  }
  void PlanIfAsked() override { LastFrameStats(); }

 protected:
  const RenderStats& LastFrameStats() const override {
    if (plannedFrame_ != frames_) {
      plannedFrame_ = frames_;
      detail::PlanFrame(plan_, renderedAt_);
    }
    return plan_.stats;
  }

 private:
  mutable detail::FramePlan plan_;
  mutable long long plannedFrame_ = 0;  // frames_ when plan_ was made; none before the first
  long long renderedAt_ = 0;            // Time::frameCount() of the last frame
};

}  // namespace

std::uint32_t PixelImage::PixelRGBA(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool SavePng(const PixelImage& image, const std::filesystem::path& path) {
  if (image.empty() || image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Log::Warning(Str("Screenshot '", path.string(), "' not written: there is no picture."));
    return false;
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Warning(Str("Screenshot '", path.string(), "' not written: ", SDL_GetError()));
    return false;
  }
  const int rc = IMG_SavePNG(s, path.string().c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    Log::Warning(Str("Screenshot '", path.string(), "' not written: ", IMG_GetError(), ". Is the folder writable?"));
    return false;
  }
  Log::Info(Str("Screenshot written to ", path.string(), " (", image.width, "x", image.height, ")"));
  return true;
}

Renderer::~Renderer() = default;

Renderer* Renderer::Current() { return Engine::Current<Renderer>(); }

Renderer* Renderer::InstallNull() { return &Engine::Get().InstallSystem<Renderer>(std::make_unique<NullRenderer>()); }

Renderer* Renderer::InstallOpenGl() {
  Uninstall();
  // Two frames in flight everywhere, the offscreen driver too: there each queued frame holds its
  // binned draws in process memory (about 7 MB at 1280x720), but one in flight costs a fifth of
  // the frame rate.
  std::unique_ptr<detail::GlRenderer> gl = detail::GlRenderer::Create();
  if (!gl) return nullptr;
  // GL objects must go while their context still exists: closing the window drops the
  // renderer first.
  static const int closeHook = SdlWindow::AddCloseHook([] {
    if (Renderer* r = Renderer::Current(); r && r->drawsPixels()) Renderer::Uninstall();
  });
  (void)closeHook;
  return &Engine::Get().InstallSystem<Renderer>(std::move(gl));
}

void Renderer::Uninstall() {
  if (Engine::Running()) Engine::Get().DestroySystem<Renderer>();
}

bool Renderer::RequestScreenshot(const std::filesystem::path& path) {
  if (path.empty()) return false;
  pendingScreenshot_ = path;
  return drawsPixels();
}

void Renderer::FinishScreenshot() {
  if (pendingScreenshot_.empty()) return;
  const std::filesystem::path path = std::move(pendingScreenshot_);
  pendingScreenshot_.clear();
  if (WriteScreenshot(path)) lastScreenshot_ = path;
}

}  // namespace dm
