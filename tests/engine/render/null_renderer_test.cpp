// The null renderer of headless runs: the same scene, planned the same way, nothing drawn.
#include "render_fixture.h"

#include "engine/render/image_effects.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"

namespace dm::test {
namespace {

// A bit of everything the renderer handles, some of it out of sight.
void BuildMixedScene() {
  Camera* cam = SceneBuilder::MakeCamera({0, 3, -12}, {0, 0, 0}, Color::Black());
  cam->clearFlags = Camera::ClearFlags::Skybox;
  cam->gameObject()->AddComponent<GreyscaleEffect>();
  SceneBuilder::MakeSun({0.3f, -1, 0.4f});
  MaterialPtr shared = Material::Create(Color::Yellow());
  for (int i = 0; i < 20; ++i) SceneBuilder::MakeBox({-5.0f + i * 0.5f, 0, 0}, {0.4f, 0.4f, 0.4f}, shared);
  SceneBuilder::MakeBox({0, 0, -40}, {1, 1, 1}, shared, "BehindTheCamera");
  auto* ball = GameObject::Create("Ball");
  ball->AddComponent<MeshRenderer>(Primitives::Sphere(1, 48, 32), Material::Create(Color::Red()));
  auto* glass = GameObject::Create("Glass");
  glass->transform()->SetPosition({0, 1, -2});
  glass->AddComponent<MeshRenderer>(Primitives::Quad(2, 2),
                                    Material::Create({0, 0, 1, 0.4f}, Material::Shading::Unlit, Material::Blend::Transparent));
  auto* ps = GameObject::Create("Dust")->AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->startLifetime = {100, 100};
  ps->Emit(30);
  GameObject::Create("Label")->AddComponent<TextMesh>("Dustmark");
  UiDrawList& ui = UiDrawList::Current();
  ui.AddRect({0, 0, 50, 50}, Color::White(), 8);
  UiQuad q;
  q.rect = {60, 0, 50, 50};
  q.texture = Texture::Create(4, 4);
  ui.Add(q);
}

using NullRenderer = GlRenderTest;

TEST_F(NullRenderer, PlansExactlyTheDrawsTheOpenGlRendererMakes) {
  BuildMixedScene();
  Frames(1);
  const RenderStats gl = renderer->stats();
  ASSERT_TRUE(renderer->drawsPixels());

  Renderer* null = Renderer::InstallNull();
  ASSERT_FALSE(null->drawsPixels());
  Frames(1);
  const RenderStats headless = null->stats();
  EXPECT_EQ(headless.drawCalls, gl.drawCalls);
  EXPECT_EQ(headless.triangles, gl.triangles);
  EXPECT_EQ(headless.renderersVisible, gl.renderersVisible);
  EXPECT_EQ(headless.renderersCulled, 1);
  EXPECT_EQ(headless.particles, 30);
  EXPECT_EQ(headless.uiQuads, 2);
  // Sky, one merged call for the twenty boxes, the ball, glass, particles, text, greyscale, UI.
  EXPECT_EQ(headless.drawCalls, 8);
}

class HeadlessRender : public EngineTest {};

TEST_F(HeadlessRender, PlansOnlyWhenAskedAndAnswersVisibilityForTheLastFrame) {
  Renderer* r = Renderer::InstallNull();
  BuildMixedScene();
  MeshRenderer* behind = GameObject::Find("BehindTheCamera")->GetComponent<MeshRenderer>();
  MeshRenderer* ball = GameObject::Find("Ball")->GetComponent<MeshRenderer>();
  Frames(2);
  // Visibility is read before stats: reading it must plan the frame that was just run.
  EXPECT_TRUE(ball->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_EQ(r->stats().renderersCulled, 1);
  // The ball moves behind the camera: the plan read after the next frames sees that.
  ball->transform()->SetPosition({0, 0, -40});
  Frames(2);
  EXPECT_EQ(r->stats().renderersCulled, 2);
  EXPECT_FALSE(ball->isVisible());
  UiDrawList::Current().Clear();
}

TEST_F(HeadlessRender, RunsTheSceneWithoutGlAndRefusesScreenshotsOutLoud) {
  Renderer* r = Renderer::InstallNull();
  BuildMixedScene();
  Frames(3);
  EXPECT_EQ(r->framesRendered(), 3);
  EXPECT_GT(r->stats().drawCalls, 0);
  EXPECT_TRUE(r->ReadPixels().empty());
  EXPECT_FALSE(r->RequestScreenshot("/tmp/never.png"));
  Frames(1);
  EXPECT_TRUE(Log::Contains("headless renderer draws no picture"));
  EXPECT_TRUE(r->lastScreenshot().empty());
  UiDrawList::Current().Clear();
}

}  // namespace
}  // namespace dm::test
