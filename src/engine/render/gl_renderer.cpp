// The OpenGL frame.
#include "engine/render/gl_renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_strip_writer.h"

namespace dm::detail {
namespace {

// Drivers that say how much memory they have (NVIDIA, AMD) tell the game; others leave the
// "graphics_memory_mb" setting in charge.
void ReportGraphicsMemory() {
  GLint kb[4] = {0, 0, 0, 0};
  if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
    glGetIntegerv(0x9047, kb);  // GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
  } else if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
    glGetIntegerv(0x87FC, kb);  // TEXTURE_FREE_MEMORY_ATI
  }
  glGetError();  // a driver that lies about the extension must not taint the first frame
  if (kb[0] > 0) SystemInfo::SetGraphicsMemorySize(kb[0] / 1024);
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create() {
  if (!SDL_GL_GetCurrentContext()) {
    Log::Error("The OpenGL renderer needs a window with a GL context; open one first (or run --headless).");
    return nullptr;
  }
  if (epoxy_gl_version() < 33) {
    Log::Error(Str("OpenGL 3.3 is needed; this context offers ", epoxy_gl_version() / 10, ".", epoxy_gl_version() % 10,
                   ". Update the graphics driver or run --headless."));
    return nullptr;
  }
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  std::string why;
  if (!r->Init(&why)) {
    Log::Error(Str("The renderer's shaders did not build: ", why));
    return nullptr;
  }
  ReportGraphicsMemory();
  Log::Info(Str("Renderer: ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", OpenGL ",
                reinterpret_cast<const char*>(glGetString(GL_VERSION))));
  return r;
}

GlRenderer::~GlRenderer() {
  for (GLsync& fence : frameFences_) {
    if (fence) glDeleteSync(fence);
  }
  if (gl_.emptyVao) glDeleteVertexArrays(1, &gl_.emptyVao);
}

void GlRenderer::WaitForOldestFrame() {
  GLsync& fence = frameFences_[frames_ % kFramesInFlight];
  if (!fence) return;
  // A second at a time, flushing first so the fence is sure to be reached; a driver that
  // never signals (a lost device) is given up on after a few seconds rather than hanging.
  constexpr GLuint64 kSecond = 1'000'000'000;
  for (int tries = 0; tries < 5; ++tries) {
    const GLenum r = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond);
    if (r != GL_TIMEOUT_EXPIRED) break;
  }
  glDeleteSync(fence);
  fence = nullptr;
}

bool GlRenderer::Init(std::string* error) {
  const GlslDialect dialect = GlslDialect::Glsl330;
  if (!scene_.Init(dialect, error) || !ui_.Init(dialect, error) || !effects_.Init(dialect, error)) return false;
  // Front faces wind clockwise in our left-handed world.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  return true;
}

void GlRenderer::OnRender() {
  gl_.frame = ++frames_;
  WaitForOldestFrame();
  gl_.drawCalls = 0;
  gl_.state.Reset();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  PlanFrame(plan_, Time::frameCount());
  lastRenderedFrame_ = Time::frameCount();

  const int sw = Screen::width(), sh = Screen::height();
  bool windowDrawn = false;
  for (const CameraPlan& cam : plan_.cameras) windowDrawn |= cam.target == nullptr;
  if (!windowDrawn) {
    // Nothing draws to the window: show black rather than last frame's leftovers.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, sw, sh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const CameraPlan& cam : plan_.cameras) {
    Rect viewport = cam.pixelRect;
    const bool effects = cam.effects() && effects_.Begin(gl_, cam, &viewport);
    if (!effects && !gl_.BindTarget(cam.target)) continue;
    scene_.Draw(gl_, cam, viewport);
    if (effects) effects_.End(gl_, cam);
  }
  ui_.Draw(gl_, UiDrawList::Current().quads(), plan_.ui, sw, sh);
  glBindVertexArray(0);

  stats_ = plan_.stats;
  stats_.drawCalls = gl_.drawCalls;
  frameFences_[frames_ % kFramesInFlight] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  FinishScreenshot();
  if (frames_ % 60 == 0) {
    gl_.cache.Sweep(frames_);
    scene_.Sweep(frames_);
    effects_.Sweep(frames_);
  }
  if (GLenum err = glGetError(); err != GL_NO_ERROR) {
    static int reported = 0;
    if (reported++ < 5) Log::Warning(Str("OpenGL reported error 0x", std::hex, err, " during frame ", std::dec, frames_, "."));
  }
}

PixelImage GlRenderer::ReadPixels() {
  PixelImage img;
  img.width = Screen::width();
  img.height = Screen::height();
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  const size_t row = static_cast<size_t>(img.width) * 4;
  for (int y = 0; y < img.height / 2; ++y)
    std::swap_ranges(img.rgba.begin() + y * row, img.rgba.begin() + (y + 1) * row, img.rgba.end() - (y + 1) * row);
  // The window is opaque whatever alpha the last draws left in it.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

bool GlRenderer::WriteScreenshot(const std::filesystem::path& path) {
  const int w = Screen::width(), h = Screen::height();
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  const size_t row = static_cast<size_t>(w) * 4;
  // FIRST counts from the top; GL rows count from the bottom, so a band is read from below
  // and its rows are turned over.
  auto readBand = [&](int first, int rows, std::uint8_t* out) {
    glReadPixels(0, h - first - rows, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, out);
    for (int r = 0; r < rows / 2; ++r) std::swap_ranges(out + r * row, out + (r + 1) * row, out + (rows - 1 - r) * row);
    // The window is opaque whatever alpha the last draws left in it.
    for (size_t i = 3; i < row * rows; i += 4) out[i] = 255;
  };
  std::string why;
  if (!WritePngInStrips(path, w, h, kScreenshotBandRows, readBand, &why)) {
    Log::Warning(Str("Screenshot '", path.string(), "' not written: ", why, ". Is the folder writable?"));
    return false;
  }
  Log::Info(Str("Screenshot written to ", path.string(), " (", w, "x", h, ")"));
  return true;
}

PixelImage GlRenderer::ReadTexture(const Texture& texture) { return gl_.cache.ReadTarget(texture); }

}  // namespace dm::detail
