// How UI quads group into draw calls, and the corners a quad turns into.
#include <gtest/gtest.h>

#include "engine/render/gl_ui_pass.h"
#include "engine/render/render_plan.h"

namespace dm::detail {
namespace {

UiQuad Textured(const TexturePtr& t) {
  UiQuad q;
  q.rect = {0, 0, 10, 10};
  q.texture = t;
  return q;
}

TEST(UiBatchTest, QuadsShareACallUntilNineTexturesAreNeeded) {
  std::vector<TexturePtr> tex;
  for (int i = 0; i < 10; ++i) tex.push_back(Texture::Create(1, 1));
  struct Case {
    const char* what;
    std::vector<int> textures;  // -1: plain colour
    std::vector<int> runSizes;
  };
  const Case cases[] = {
      {"plain panels and glyphs of one atlas", {-1, 0, -1, 0, 0, -1}, {6}},
      {"eight textures fit one call", {0, 1, 2, 3, 4, 5, 6, 7, -1, 0}, {10}},
      {"the ninth texture starts a new call", {0, 1, 2, 3, 4, 5, 6, 7, 8, 0}, {8, 2}},
      {"nothing to draw", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<UiQuad> quads;
    for (int t : c.textures) quads.push_back(t < 0 ? UiQuad{} : Textured(tex[t]));
    std::vector<UiRun> runs;
    PlanUi(quads, runs);
    std::vector<int> sizes;
    for (const UiRun& r : runs) {
      sizes.push_back(r.count);
      EXPECT_LE(r.textureCount, kUiTextureSlots) << c.what;
    }
    EXPECT_EQ(sizes, c.runSizes) << c.what;
  }
}

TEST(UiBatchTest, RotationTurnsCornersClockwiseAboutThePivotAndRenderTargetsFlip) {
  UiQuad q;
  q.rect = {100, 100, 20, 10};
  q.rotation = 90;
  q.pivot = {110, 105};  // the centre
  UiVertex v[4];
  BuildUiQuad(q, -1, v);
  // The top-left corner (100, 100) turns a quarter clockwise on screen: to the top-right.
  EXPECT_NEAR(v[0].x, 115, 1e-4f);
  EXPECT_NEAR(v[0].y, 95, 1e-4f);
  EXPECT_FLOAT_EQ(v[0].lx, -10);  // the shader still sees the unturned quad
  EXPECT_FLOAT_EQ(v[0].hy, 5);

  UiQuad rt;
  rt.rect = {0, 0, 10, 10};
  rt.texture = Texture::CreateRenderTarget(8, 8);
  BuildUiQuad(rt, 0, v);
  EXPECT_FLOAT_EQ(v[0].v, 1) << "a render target's top row is its last";
  EXPECT_FLOAT_EQ(v[3].v, 0);
}

}  // namespace
}  // namespace dm::detail
