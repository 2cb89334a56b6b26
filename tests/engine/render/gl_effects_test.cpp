// Render targets (the minimap), image effects, particles, skid strips and 3D text on screen.
#include "render_fixture.h"

#include "engine/render/image_effects.h"
#include "engine/render/particle_system.h"
#include "engine/render/skid_marks.h"
#include "engine/render/text_mesh.h"

namespace dm::test {
namespace {

using Effects = GlRenderTest;

// Unlit surfaces show their colour as given, so a test can compare a pixel with that colour
// without working out any light.
MaterialPtr Unlit(const Color& c) { return Material::Create(c, Material::Shading::Unlit); }

TEST_F(Effects, MinimapRenderTargetIsDrawnUprightInTheUi) {
  // Layers keep the two views apart: this mask has every bit but 10 set and the minimap's has bit
  // 10 alone, so the box reaches the window only by way of the texture.
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Bytes(0, 0, 255))->cullingMask = ~(1u << 10);
  Camera* minimap = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black(), "Minimap");
  minimap->orthographic = true;
  // The size is half the view's height, so the picture's 64 rows run from y 2 down to y -2. The
  // box spans y 0.7 to 1.7, which is about rows 5 to 20 of the texture and 10 to 41 of the 128
  // pixel quad.
  minimap->orthographicSize = 2;
  minimap->cullingMask = 1u << 10;
  TexturePtr picture = Texture::CreateRenderTarget(64, 64);
  minimap->targetTexture = picture;
  // Only the upper half of the minimap's view holds the box.
  MakeBox({0, 1.2f, 0}, {1, 1, 1}, Unlit(Color::Green()))->gameObject()->SetLayer(10);
  UiQuad q;
  q.rect = {0, 0, 128, 128};
  q.texture = picture;
  UiDrawList::Current().Add(q);

  PixelImage img = Render();
  EXPECT_TRUE(Near(PixelAt(img, 64, 25), {0, 255, 0})) << "the box shows in the upper part of the UI quad";
  EXPECT_TRUE(Near(PixelAt(img, 64, 100), {0, 0, 0})) << "the lower part is the minimap's background";
  EXPECT_TRUE(Near(PixelAt(img, 200, 200), {0, 0, 255})) << "the window camera does not see layer 10";
  PixelImage texture = renderer->ReadTexture(*picture);
  ASSERT_EQ(texture.width, 64);
  EXPECT_TRUE(Near(PixelAt(texture, 32, 13), {0, 255, 0})) << "read back top row first too";
  EXPECT_TRUE(Near(PixelAt(texture, 32, 50), {0, 0, 0}));
}

TEST_F(Effects, GreyscaleTurnsTheCamerasPictureGreyAndOffRestoresIt) {
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Bytes(0, 0, 255));
  MakeBox({0, 0, 0}, {2, 2, 2}, Unlit(Color::Red()));
  auto* grey = cam->gameObject()->AddComponent<GreyscaleEffect>();
  PixelImage img = Render();
  // The usual luma weights give 0.299 * 255 = 76 for red and 0.114 * 255 = 29 for blue.
  EXPECT_TRUE(Near(PixelAt(img, 160, 120), {76, 76, 76})) << "red's luminance";
  EXPECT_TRUE(Near(PixelAt(img, 5, 5), {29, 29, 29})) << "blue's luminance";
  grey->SetEnabled(false);
  EXPECT_TRUE(Near(PixelAt(Render(), 160, 120), {255, 0, 0}));
}

TEST_F(Effects, MotionBlurKeepsPartOfThePreviousFrames) {
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Red());
  auto* blur = cam->gameObject()->AddComponent<MotionBlurEffect>();
  blur->blurAmount = 0.5f;
  EXPECT_TRUE(Near(PixelAt(Render(), 160, 120), {255, 0, 0})) << "the first frame has no history to blend";
  cam->backgroundColor = Color::Bytes(0, 0, 255);
  // Each Render() runs one more frame, so the order of these checks matters. Half red and half
  // blue make (128, 0, 128).
  EXPECT_TRUE(Near(PixelAt(Render(), 160, 120), {128, 0, 128}));
  // The history is the blended picture: 0.5 * (128, 0, 128) + 0.5 * (0, 0, 255) gives (64, 0,
  // 191). Blending with the plain last frame would already show pure blue.
  EXPECT_TRUE(Near(PixelAt(Render(), 160, 120), {64, 0, 191}));
  blur->blurAmount = 0;
  EXPECT_TRUE(Near(PixelAt(Render(), 160, 120), {0, 0, 255}));
}

// A greyscale-only camera has no history pictures; blur added later makes them and blends.
TEST_F(Effects, MotionBlurAddedToAGreyscaleCameraStillBlendsThePreviousFrames) {
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Red());
  auto* grey = cam->gameObject()->AddComponent<GreyscaleEffect>();
  EXPECT_TRUE(Near(PixelAt(Render(), 160, 120), {76, 76, 76}));
  grey->SetEnabled(false);
  auto* blur = cam->gameObject()->AddComponent<MotionBlurEffect>();
  blur->blurAmount = 0.5f;
  // If the earlier grey picture counted as history, half of it would show here as about (166, 38,
  // 38).
  EXPECT_TRUE(Near(PixelAt(Render(), 160, 120), {255, 0, 0})) << "no history yet";
  cam->backgroundColor = Color::Bytes(0, 0, 255);
  EXPECT_TRUE(Near(PixelAt(Render(), 160, 120), {128, 0, 128}));
}

TEST_F(Effects, ParticlesDrawAsBillboardsAroundTheEmitter) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
  auto* ps = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  // Without speed the dots stay where they were emitted, and the 10 s lifetime outlasts the frame
  // drawn here.
  ps->startSpeed = {0, 0};
  ps->startSize = {1.5f, 1.5f};
  ps->startLifetime = {10, 10};
  ps->endColor = Color::White();
  ps->Emit(20);
  PixelImage img = Render();
  EXPECT_GT(PixelAt(img, 160, 120).r, 200) << "the soft dots pile up at the centre";
  EXPECT_EQ(PixelAt(img, 20, 20).r, 0);
  ps->Clear();
  EXPECT_EQ(PixelAt(Render(), 160, 120).r, 0);
}

TEST_F(Effects, SkidStripsLieOnTheGround) {
  Camera* cam = MakeCamera({0, 10, 0}, {0, 0, 0}, Color::Black());
  // Looking straight down leaves the turn about the view axis open, so the angles are set
  // outright: x stays to the right in the picture and the strip runs up it.
  cam->transform()->SetEulerAngles({90, 0, 0});
  ASSERT_NEAR(cam->transform()->forward().y, -1, 1e-4f);
  cam->orthographic = true;
  auto* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshRenderer>(Primitives::Plane(20, 20), Unlit(Color::Bytes(128, 128, 128)));
  auto* marks = GameObject::Create("SkidMarks")->AddComponent<SkidMarks>();
  marks->color = Color::Black();
  int last = -1;
  // Each call returns the mark's index, which the next call takes as its predecessor; -1 starts a
  // strip. Steps of 0.5 are exact in a float, so the loop makes 13 marks, the one at z 3 included.
  for (float z = -3; z <= 3; z += 0.5f) last = marks->AddSkidMark({0, 0, z}, Vec3::up, 1, last);
  PixelImage img = Render();
  EXPECT_TRUE(Near(PixelAt(img, 160, 120), {0, 0, 0})) << "on the strip";
  // At 24 pixels to the metre the 1 m strip covers x 148 to 172. This check also shows that the
  // ground is drawn, as the background is as black as the strip.
  EXPECT_TRUE(Near(PixelAt(img, 208, 120), {128, 128, 128})) << "two metres beside it";
}

TEST_F(Effects, TextMeshIsReadableFromTheFrontAndNotMirrored) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
  auto* go = GameObject::Create("Label");
  auto* text = go->AddComponent<TextMesh>("L");
  text->characterSize = 3;
  PixelImage img = Render();
  int left = 0, right = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (PixelAt(img, x, y).r < 128) continue;
      // Bright pixels this near the sides cannot belong to one centred letter; they are counted
      // here as well as in their half.
      if (x < 40 || x > 280) ++outside;
      (x < 160 ? left : right)++;
    }
  }
  EXPECT_GT(left + right, 200) << "the glyph is drawn";
  EXPECT_EQ(outside, 0);
  EXPECT_GT(left, right) << "an L has its stem on the left";
}

}  // namespace
}  // namespace dm::test
