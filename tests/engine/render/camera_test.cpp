// Camera conversions between world, viewport and screen points, and the main camera.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine_fixture.h"

namespace dm {
namespace {

class CameraTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The fixed size gives the tests known pixel numbers: the centre of the screen is (400, 300).
    Screen::SetSize(800, 600);
  }
  Camera* MakeCamera(const std::string& name, bool orthographic) {
    auto* go = GameObject::Create(name);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = orthographic;
    return cam;
  }
};

TEST_F(CameraTest, PointsAheadRightAndAboveLandWhereTheConventionsSay) {
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    Camera* cam = MakeCamera("cam", ortho);
    // The new camera looks along +z, so a point 10 units ahead lands in the centre, and its screen
    // z is the distance 10, not a normalised depth.
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 400, 1e-3f);
    EXPECT_NEAR(centre.y, 300, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 400);  // right is right
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 300);  // screen y grows upwards
    Destroy(cam->gameObject());
    Frames(1);
  }
}

TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreenForBothProjections) {
  for (bool ortho : {false, true}) {
    Camera* cam = MakeCamera("cam", ortho);
    cam->transform()->SetPosition({3, 2, -7});
    cam->transform()->SetEulerAngles({15, 40, 0});
    // On the 800 pixel wide screen this spans x from 200 to 600 at full height, so an offset or
    // aspect taken from the whole screen would show up.
    cam->rect = {0.25f, 0, 0.5f, 1};  // a viewport that is not the whole screen
    for (Vector3 w : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 8), Vector3(3, 2, 10)}) {
      Vector3 s = cam->WorldToScreenPoint(w);
      // The z of s carries the depth, without which a screen point would stand for a whole line of
      // world points.
      Vector3 back = cam->ScreenToWorldPoint(s);
      EXPECT_NEAR(glm::distance(back, w), 0, 1e-3f) << (ortho ? "ortho" : "persp") << " " << w.x;
    }
    ViewRay ray = cam->ScreenPointToRay(Vector2(cam->WorldToScreenPoint({1, 2, 3})));
    // Projects the offset from the origin onto the ray, which gives the distance to the nearest
    // point on it. This relies on direction having unit length.
    const float along = glm::dot(Vector3(1, 2, 3) - ray.origin, ray.direction);
    EXPECT_NEAR(glm::distance(ray.GetPoint(along), Vector3(1, 2, 3)), 0, 1e-3f);
    Destroy(cam->gameObject());
    Frames(1);
  }
}

TEST_F(CameraTest, RenderTargetCamerasMeasureTheirTextureAndMainPrefersTheTag) {
  Camera* minimap = MakeCamera("minimap", true);
  minimap->targetTexture = Texture::CreateRenderTarget(256, 128);
  EXPECT_EQ(minimap->pixelWidth(), 256);
  // 256 / 128 is 2, whereas the 800 by 600 screen would give 1.33.
  EXPECT_FLOAT_EQ(minimap->aspect(), 2.0f);
  EXPECT_EQ(Camera::main(), nullptr) << "a render-target camera is not the main camera";
  Camera* plain = MakeCamera("plain", false);
  EXPECT_EQ(Camera::main(), plain);
  Camera* tagged = MakeCamera("tagged", false);
  tagged->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), plain);
  // The two are minimap and plain: a render-target camera is listed, a disabled one is not.
  EXPECT_EQ(Camera::allCameras().size(), 2u);
}

}  // namespace
}  // namespace dm
