// GlRenderTest: a headless engine drawing through the OpenGL renderer into an offscreen
// window (SDL's offscreen driver on Mesa), with helpers to build small scenes and read
// pixels back. Skips, saying why, when no GL 3.3 context can be had.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_draw.h"
#include "engine_fixture.h"

namespace dm::test {

struct Rgb {
  int r, g, b;
};

inline Rgb PixelAt(const PixelImage& img, int x, int y) {
  return {img.Channel(x, y, 0), img.Channel(x, y, 1), img.Channel(x, y, 2)};
}

inline ::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance = 3) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                       << ", " << want.g << ", " << want.b << ") +-" << tolerance;
}

class SceneBuilder {
 public:
  static Camera* MakeCamera(const Vector3& position, const Vector3& lookAt, const Color& background,
                            const std::string& name = "Main Camera") {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->transform()->LookAt(lookAt);
    auto* cam = go->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = background;
    return cam;
  }
  static MeshRenderer* MakeBox(const Vector3& position, const Vector3& size, MaterialPtr material,
                               const std::string& name = "Box") {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    return go->AddComponent<MeshRenderer>(Primitives::Cube(size), std::move(material));
  }
  // A sun whose light travels along DIRECTION.
  static Light* MakeSun(const Vector3& direction, float intensity = 1) {
    auto* go = GameObject::Create("Sun");
    go->transform()->SetForward(direction);
    auto* l = go->AddComponent<Light>();
    l->color = Color::White();
    l->intensity = intensity;
    return l;
  }
};

class GlRenderTest : public EngineTest, public SceneBuilder {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;

  void SetUp() override {
    EngineTest::SetUp();
    RenderSettings::Reset();
    UiDrawList::Current().Clear();
    if (!SdlWindow::Get()) {
      WindowSettings ws;
      ws.width = kWidth;
      ws.height = kHeight;
      ws.vsync = false;
      ws.resizable = false;
      // The Xvfb run asks for a real X11 window; every other run draws offscreen.
      const char* driver = std::getenv("DUSTMARK_TEST_VIDEO_DRIVER");
      ws.videoDriver = driver && *driver ? driver : "offscreen";
      if (!SdlWindow::Open(ws)) {
        GTEST_SKIP() << "no GL 3.3 context on SDL's " << ws.videoDriver << " driver (is Mesa installed?)";
      }
      if (driver && *driver) {
        ASSERT_EQ(SdlWindow::Get()->driver(), ws.videoDriver);
      }
    }
    renderer = Renderer::InstallOpenGl();
    if (!renderer) GTEST_SKIP() << "the OpenGL renderer could not start on this context";
    Screen::SetSize(kWidth, kHeight);
  }
  void TearDown() override {
    UiDrawList::Current().Clear();
    EngineTest::TearDown();  // the engine's shutdown drops the renderer while the context lives
  }
  PixelImage Render(int frames = 1) {
    Frames(frames);
    return renderer->ReadPixels();
  }

  Renderer* renderer = nullptr;
};

}  // namespace dm::test
