// A camera that keeps its still draws in a picture of their own shows, frame by frame and
// pixel for pixel, what a camera drawing everything every frame shows, while things move
// through still ones, stop, change their look, go away, and while the camera itself moves.
#include "render_fixture.h"

#include <functional>

namespace dm::test {
namespace {

using Effects = GlRenderTest;

Camera* MakeMap(const std::string& name, bool keepStill, const TexturePtr& picture) {
  auto* go = GameObject::Create(name);
  go->transform()->SetPosition({0, 30, 0});
  go->transform()->SetEulerAngles({90, 0, 0});
  auto* cam = go->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 8;
  cam->clearFlags = Camera::ClearFlags::SolidColor;
  cam->backgroundColor = Color::Bytes(30, 36, 30);
  cam->targetTexture = picture;
  cam->keepStillDraws = keepStill;
  return cam;
}

int DifferingPixels(const PixelImage& a, const PixelImage& b) {
  if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++n;
  }
  return n;
}

TEST_F(Effects, AKeptStillPictureShowsWhatDrawingEverythingShows) {
  TexturePtr keptPicture = Texture::CreateRenderTarget(128, 128);
  TexturePtr wholePicture = Texture::CreateRenderTarget(128, 128);
  Camera* kept = MakeMap("Kept", true, keptPicture);
  Camera* whole = MakeMap("Whole", false, wholePicture);
  Light* sun = MakeSun({0.3f, -1, 0.2f});
  RenderSettings::Current().fog = true;
  RenderSettings::Current().fogStartDistance = 20;
  RenderSettings::Current().fogEndDistance = 45;

  MakeBox({0, -1, 0}, {30, 1, 30}, Material::Create(Color::Bytes(120, 120, 110)), "Ground");
  MaterialPtr red = Material::Create(Color::Red());
  MakeBox({1, 1, 0}, {2, 3, 2}, red, "Tower");
  MakeBox({-4, 0.5f, -4}, {1, 1, 1}, red, "Small tower");  // merged with the tower: one material
  TexturePtr checker = Texture::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) checker->SetPixel(x, y, (x + y) % 2 ? Color::White() : Color::Black());
  checker->filter = Texture::Filter::Point;
  checker->Apply();
  MaterialPtr checked = Material::Create(Color::White());
  checked->mainTexture = checker;
  MakeBox({-3, 0.5f, 3}, {2, 1, 2}, checked, "Checked");
  MeshRenderer* lamp = MakeBox({3, 0.5f, -3}, {1, 1, 1}, Material::Create(Color::Yellow(), Material::Shading::Unlit), "Lamp");
  // Moves through the tower (so its depth is tested against the kept one), then stops.
  MeshRenderer* mover = MakeBox({-5, 0.5f, 0}, {1, 2, 1}, Material::Create(Color::Green()), "Mover");

  struct Change {
    int frame;
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Change> changes = {
      {100, "a shared material's colour", [&] { red->color = Color::Bytes(40, 60, 200); }},
      {110, "a still box switched off", [&] { lamp->gameObject()->SetActive(false); }},
      {120, "the sun", [&] { sun->intensity = 0.5f; }},
      {130, "a texture's pixels", [&] {
         checker->SetPixel(0, 0, Color::Red());
         checker->Apply();
       }},
      {140, "the background", [&] {
         kept->backgroundColor = whole->backgroundColor = Color::Bytes(60, 20, 20);
       }},
      {150, "the fog", [&] { RenderSettings::Current().fogEndDistance = 38; }},
  };
  int drawCallsAllStill = 0, drawCallsMoving = 0, drawCallsCameraMoving = 0;
  for (int frame = 0; frame < 260; ++frame) {
    if (frame < 80) mover->transform()->SetPosition({-5 + frame * 0.1f, 0.5f, 0});
    for (const Change& c : changes) {
      if (c.frame == frame) c.apply();
    }
    if (frame >= 160 && frame < 170) {
      // Both cameras slide: a moving camera draws everything until it has held still.
      for (Camera* cam : {kept, whole}) cam->transform()->SetPosition({0.05f * (frame - 159), 30, 0});
    }
    Frames(1);
    const int differing = DifferingPixels(renderer->ReadTexture(*keptPicture), renderer->ReadTexture(*wholePicture));
    std::string after = "the start";
    for (const Change& c : changes) {
      if (c.frame <= frame) after = c.what;
    }
    ASSERT_EQ(differing, 0) << "frame " << frame << ", after " << after;
    if (frame == 40) drawCallsMoving = renderer->stats().drawCalls;
    if (frame == 250) drawCallsAllStill = renderer->stats().drawCalls;
    if (frame == 165) drawCallsCameraMoving = renderer->stats().drawCalls;
  }
  // The kept camera did send less while it could: a copy and the mover, then the copy alone.
  EXPECT_LT(drawCallsMoving, drawCallsCameraMoving);
  EXPECT_LT(drawCallsAllStill, drawCallsMoving);
}

}  // namespace
}  // namespace dm::test
