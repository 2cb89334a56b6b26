// What the OpenGL renderer puts on screen: lighting, the UI overlay, culling, camera order,
// blending, fog and the sky, checked pixel by pixel on Mesa's software renderer.
#include "render_fixture.h"

namespace dm::test {
namespace {

using Scene = GlRenderTest;

const Color kBlue = Color::Bytes(0, 0, 255);

// No light enters an unlit colour, so the expected pixels follow from the colour, the blend and
// the fog alone.
MaterialPtr Unlit(const Color& c, Material::Blend blend = Material::Blend::Opaque) {
  return Material::Create(c, Material::Shading::Unlit, blend);
}

TEST_F(Scene, LitCubeUnderAUiPanelWithTextShowsTheExpectedColours) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, kBlue);
  MakeBox({0, 0, 0}, {2, 2, 2}, Material::Create(Color::Red()));
  // Light arriving at 60 degrees to the face that looks at the camera: half strength.
  MakeSun({0.8660254f, 0, 0.5f});
  // Ambient light adds to the sun's share: (0.25 + 0.5) * 255 = 191 in the red channel. The half
  // comes from the face's normal (0, 0, -1) against the light's direction, whose z is 0.5.
  RenderSettings::Current().ambientLight = {0.25f, 0.25f, 0.25f, 1};

  UiDrawList& ui = UiDrawList::Current();
  // The panel covers x 10 to 110 and y 10 to 70. Its corner arc is centred on (22, 22), so pixel
  // (10, 10) lies about 16 pixels away, outside the radius of 12, while (10, 40) is on the
  // straight part of the edge.
  ui.AddRect({10, 10, 100, 60}, Color::Green(), 12);
  // A glyph-like coverage texture: inked on the left half only.
  TexturePtr glyph = Texture::Create(8, 8, Texture::Format::Alpha8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) glyph->SetPixel(x, y, Color::White());
  // Point filtering turns each texel into a block 10 pixels wide with a hard edge: ink from x 200
  // to 240, nothing from 240 to 280.
  glyph->filter = Texture::Filter::Point;
  UiQuad text;
  text.rect = {200, 150, 80, 80};
  text.texture = glyph;
  text.color = Color::White();
  ui.Add(text);

  PixelImage img = Render();
  // Stops here if the picture has the wrong size, since the pixel positions below hold for this
  // width only.
  ASSERT_EQ(img.width, kWidth);
  EXPECT_TRUE(Near(PixelAt(img, 160, 120), {191, 0, 0})) << "red x (ambient 0.25 + diffuse 0.5)";
  EXPECT_TRUE(Near(PixelAt(img, 5, 235), {0, 0, 255})) << "background";
  EXPECT_TRUE(Near(PixelAt(img, 60, 40), {0, 255, 0})) << "inside the panel";
  EXPECT_TRUE(Near(PixelAt(img, 10, 40), {0, 255, 0})) << "the panel's straight left edge";
  EXPECT_TRUE(Near(PixelAt(img, 10, 10), {0, 0, 255})) << "cut away by the rounded corner";
  EXPECT_TRUE(Near(PixelAt(img, 215, 190), {255, 255, 255})) << "inked half of the glyph";
  EXPECT_TRUE(Near(PixelAt(img, 265, 190), {0, 0, 255})) << "blank half of the glyph";
  EXPECT_GT(renderer->stats().drawCalls, 0);
}

TEST_F(Scene, CamerasDrawInDepthOrderIntoTheirViewportsAndCullByLayer) {
  Camera* world = MakeCamera({0, 0, -5}, {0, 0, 0}, kBlue, "World");
  world->cullingMask = ~(1u << 9);
  Camera* inset = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Red(), "Inset");
  inset->depth = 1;
  // The rectangle is in fractions of the window: the right half, x 160 to 319, so the middle of
  // the inset's view falls on x 240.
  inset->rect = {0.5f, 0, 0.5f, 1};
  inset->cullingMask = 1u << 9;
  world->depth = 0;
  MeshRenderer* box = MakeBox({0, 0, 0}, {1, 1, 1}, Unlit(Color::Green()));
  box->gameObject()->SetLayer(9);

  PixelImage img = Render();
  EXPECT_TRUE(Near(PixelAt(img, 80, 120), {0, 0, 255})) << "the world camera does not draw layer 9";
  EXPECT_TRUE(Near(PixelAt(img, 315, 5), {255, 0, 0})) << "the inset clears its own half";
  EXPECT_TRUE(Near(PixelAt(img, 240, 120), {0, 255, 0})) << "the inset draws layer 9 at its centre";

  // Swap the order: the world camera now clears over the inset.
  world->depth = 2;
  // With depth 2 the world camera draws last. Its clear covers the whole window and its mask
  // leaves out layer 9, so neither the inset's red nor the green box remains.
  img = Render();
  EXPECT_TRUE(Near(PixelAt(img, 240, 120), {0, 0, 255}));
}

TEST_F(Scene, TransparentSurfacesBlendOverOpaqueOnesWhateverTheirCreationOrder) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
  auto* glass = GameObject::Create("Glass");
  // The glass stands between the camera and the box but is created first. Drawn in creation order
  // it would have only black behind it; drawn after the box it gives 0.5 * red + 0.5 * blue.
  glass->transform()->SetPosition({0, 0, -3});
  glass->AddComponent<MeshRenderer>(Primitives::Quad(1, 1), Unlit({0, 0, 1, 0.5f}, Material::Blend::Transparent));
  MakeBox({0, 0, 0}, {2, 2, 2}, Unlit(Color::Red()));
  EXPECT_TRUE(Near(PixelAt(Render(), 160, 120), {128, 0, 128}));
}

TEST_F(Scene, LinearFogMixesByDistance) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
  MakeBox({0, 0, 0}, {2, 2, 2}, Unlit(Color::White()));
  // The surface's share is (end - distance) / (end - start) = (10 - 4) / 10 = 0.6. White keeps 0.6
  // * 255 = 153 in red and blue, and green stays at 255 because both colours have it in full.
  RenderSettings::Current().fog = true;
  RenderSettings::Current().fogMode = RenderSettings::FogMode::Linear;
  RenderSettings::Current().fogColor = Color::Green();
  RenderSettings::Current().fogStartDistance = 0;
  RenderSettings::Current().fogEndDistance = 10;
  // The face is 4 m away: 60 % surface, 40 % fog.
  EXPECT_TRUE(Near(PixelAt(Render(), 160, 120), {153, 255, 153}));
  // The face at 4 m is now beyond the end, so its share (3 - 4) / 3 drops below zero and counts as
  // none.
  RenderSettings::Current().fogEndDistance = 3;
  EXPECT_TRUE(Near(PixelAt(Render(), 160, 120), {0, 255, 0})) << "past the end distance only fog shows";
}

TEST_F(Scene, TheSkyRunsFromTheHorizonToTheZenith) {
  Camera* cam = MakeCamera({0, 1, 0}, {0, 1, 10}, Color::Black());
  cam->clearFlags = Camera::ClearFlags::Skybox;
  // A sun of size 0 leaves no disc in the sky that could fall on a sampled pixel.
  RenderSettings::Current().sunSize = 0;
  PixelImage img = Render();
  const Color& h = RenderSettings::Current().skyHorizonColor;
  // The settings hold colours from 0 to 1, so they are scaled and rounded to bytes. The wide
  // tolerance is for the sky's gradient, which has already begun at the row beside the horizon.
  EXPECT_TRUE(Near(PixelAt(img, 160, 120), {int(h.r * 255 + 0.5f), int(h.g * 255 + 0.5f), int(h.b * 255 + 0.5f)}, 16))
      << "looking level, the middle of the picture is near the horizon colour";
  // The top row of a level camera is only part of the way up to the zenith, so the test compares
  // it with the horizon and names no exact colour.
  const Rgb top = PixelAt(img, 160, 0);
  EXPECT_LT(top.r, PixelAt(img, 160, 120).r) << "the zenith colour is deeper than the horizon";
  EXPECT_NE(PixelAt(img, 160, 239).b, PixelAt(img, 160, 120).b) << "below the horizon turns to the ground colour";
}

TEST_F(Scene, TheSkyFillsOnlyWhatTheMeshesLeaveAndShowsThroughGlass) {
  Camera* cam = MakeCamera({0, 1, 0}, {0, 1, 10}, Color::Black());
  cam->clearFlags = Camera::ClearFlags::Skybox;
  RenderSettings::Current().sunSize = 0;
  MakeBox({0, 1, 10}, {2, 2, 0.5f}, Unlit(Color::Red()));
  auto* glass = GameObject::Create("Glass");
  glass->transform()->SetPosition({-4, 1, 8});
  // Three draws have to come in order: the opaque box, the sky where no box is, then the glass.
  // Glass drawn before the sky would blend with the black clear colour.
  glass->AddComponent<MeshRenderer>(Primitives::Quad(3, 3), Unlit({0, 0, 1, 0.5f}, Material::Blend::Transparent));
  PixelImage img = Render();
  EXPECT_TRUE(Near(PixelAt(img, 160, 120), {255, 0, 0})) << "the box in front of the sky stays whole";
  const Rgb sky = PixelAt(img, 300, 120);
  EXPECT_GT(sky.r + sky.g + sky.b, 200) << "beside the box the sky is drawn, not the black clear colour";
  const Rgb throughGlass = PixelAt(img, 40, 120);
  // Over black the half transparent blue would give (0, 0, 128), with no red or green at all; what
  // is found here is half of the sky's.
  EXPECT_GT(throughGlass.r + throughGlass.g, 100) << "the glass blends over the sky, not over the clear colour";
  EXPECT_GT(throughGlass.b, sky.b) << "and tints it blue";
}

TEST_F(Scene, MergedSmallMeshesFollowTheirMovesEditsAndCulling) {
  MakeCamera({0, 0, -10}, {0, 0, 0}, Color::Black());
  MaterialPtr red = Unlit(Color::Red());
  std::vector<MeshRenderer*> boxes;
  // The boxes stand at x -4, -2, 0, 2 and 4 and share one material, which lets them merge. At 10 m
  // a metre is about 20.8 pixels, so the outer two are 83 pixels from the centre, at x 77 and 243.
  for (int i = 0; i < 5; ++i) boxes.push_back(MakeBox({-4.0f + i * 2, 0, 0}, {1, 1, 1}, red));
  const Rgb kRed{255, 0, 0}, kBlack{0, 0, 0};
  PixelImage img = Render(2);
  ASSERT_TRUE(Near(PixelAt(img, 77, 120), kRed)) << "the first box, drawn in the merged batch";
  ASSERT_TRUE(Near(PixelAt(img, 243, 120), kRed)) << "the last box";

  // Two kinds of change must reach geometry that was already drawn: this box moves by its
  // transform, while box 4 keeps its transform and gets new vertices. Three metres up is 62
  // pixels, from row 120 to row 58.
  boxes[0]->transform()->SetPosition({-4, 3, 0});
  std::vector<Vector3> raised = boxes[4]->mesh->vertices();
  for (Vector3& v : raised) v.y += 3;
  boxes[4]->mesh->SetVertices(raised);
  img = Render();
  EXPECT_TRUE(Near(PixelAt(img, 77, 120), kBlack)) << "a moved box leaves its old place";
  EXPECT_TRUE(Near(PixelAt(img, 77, 58), kRed)) << "and shows at the new one";
  EXPECT_TRUE(Near(PixelAt(img, 243, 120), kBlack)) << "an edited mesh leaves its old shape";
  EXPECT_TRUE(Near(PixelAt(img, 243, 58), kRed)) << "and shows the new one";

  // Box 2 stands at x 0, the centre pixel. Switching it off and on must change the picture in the
  // very next frame.
  boxes[2]->gameObject()->SetActive(false);
  img = Render();
  EXPECT_TRUE(Near(PixelAt(img, 160, 120), kBlack)) << "a box taken out of the scene leaves the batch";
  boxes[2]->gameObject()->SetActive(true);
  img = Render();
  EXPECT_TRUE(Near(PixelAt(img, 160, 120), kRed)) << "and comes back with it";
}

// Meshes up to 65536 vertices are drawn with 16-bit indices, bigger ones with 32-bit ones;
// either way each sub-mesh is read from its own place in the index buffer.
TEST_F(Scene, MeshesEitherSideOfTheSixteenBitIndexLimitDrawEachSubMeshFromItsOwnIndices) {
  MakeCamera({0, 0, -10}, {0, 0, 0}, Color::Black());
  struct Case {
    int vertices;
    float x;
    int pixelX;
  };
  // 65536 vertices have 65535 as their highest index, the last that fits 16 bits. Squeezed into 16
  // bits, index 69999 of the third mesh would become 4463, a filler vertex, and its red quad would
  // shrink to a point.
  const Case cases[] = {{700, -4, 77}, {65536, 0, 160}, {70000, 4, 243}};
  for (const Case& c : cases) {
    // Filler vertices first; the quad drawn red is made of the last four, so its indices are
    // the mesh's highest. Sub-mesh 0 is a green quad far behind the camera.
    std::vector<Vector3> v(static_cast<size_t>(c.vertices), Vector3(c.x, 0, 0));
    const auto n = static_cast<std::uint32_t>(c.vertices);
    const float h = 0.75f;
    v[0] = {c.x - h, -h, -50};
    v[1] = {c.x + h, -h, -50};
    v[2] = {c.x + h, h, -50};
    v[n - 4] = {c.x - h, -h, 0};
    v[n - 3] = {c.x + h, -h, 0};
    v[n - 2] = {c.x + h, h, 0};
    v[n - 1] = {c.x - h, h, 0};
    MeshPtr mesh = Mesh::Create("Big" + std::to_string(c.vertices));
    mesh->SetVertices(std::move(v));
    // The triangle is listed in both windings, so culling of back faces cannot be what hides it.
    mesh->SetTriangles({0, 1, 2, 0, 2, 1}, 0);
    // Two triangles make the quad, and each comes again in the opposite winding, so the red face
    // shows from either side.
    mesh->SetTriangles({n - 4, n - 3, n - 2, n - 4, n - 2, n - 1, n - 4, n - 2, n - 3, n - 4, n - 1, n - 2}, 1);
    mesh->RecalculateBounds();
    auto* r = GameObject::Create(mesh->name)->AddComponent<MeshRenderer>(mesh, Unlit(Color::Green()));
    // Materials go by sub-mesh index: green for 0, red for 1. Red on screen therefore means that
    // sub-mesh 1 was read from its own indices.
    r->materials = {Unlit(Color::Green()), Unlit(Color::Red())};
  }
  PixelImage img = Render();
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(PixelAt(img, c.pixelX, 120), {255, 0, 0})) << c.vertices << " vertices";
  }
}

// The window knows no renderer: it runs its close hooks, and the GL renderer's hook drops it
// while its context still exists. A null renderer survives the window.
TEST_F(Scene, ClosingTheWindowDropsTheGlRendererFirstAndLeavesANullOneAlone) {
  ASSERT_EQ(Renderer::Current(), renderer);
  SdlWindow::Close();
  // From here on the fixture's renderer pointer must not be used, because the renderer it named
  // has been dropped.
  EXPECT_EQ(Renderer::Current(), nullptr);
  Renderer* null = Renderer::InstallNull();
  WindowSettings ws;
  ws.width = kWidth;
  ws.height = kHeight;
  ws.videoDriver = "offscreen";
  // Opening a window must leave the null renderer in place. Without a window the next Close()
  // would prove nothing, so a failure stops the test.
  ASSERT_NE(SdlWindow::Open(ws), nullptr);
  SdlWindow::Close();
  EXPECT_EQ(Renderer::Current(), null);
}

}  // namespace
}  // namespace dm::test
