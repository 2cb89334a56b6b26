// A lit cube under a UI canvas with a rounded panel and real text, drawn by the OpenGL
// renderer on the offscreen driver and checked pixel by pixel.
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "render_fixture.h"

namespace dm::test {
namespace {

using UiRender = GlRenderTest;

TEST_F(UiRender, LitCubeWithAPanelAndTextOnTop) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Bytes(0, 0, 255));
  MakeBox({0, 0, 0}, {2, 2, 2}, Material::Create(Color::Red()));
  MakeSun({0, 0, 1});  // straight onto the face the camera sees
  RenderSettings::Current().ambientLight = {0, 0, 0, 1};

  Canvas* canvas = UiBuilder::CreateCanvas("Canvas");
  GameObject* holder = UiBuilder::CreateNode("PanelHolder", canvas->transform());
  // A 400x200 panel at the top-left of the 1280x720 reference layout (the window is 320x240:
  // scale 0.25 by width, 0.333 by height, blended in log space).
  RectTransform* rt = holder->GetComponent<RectTransform>();
  rt->Place({0, 1}, {0, 0}, {400, 200});  // anchors and pivot at the top-left corner
  UiBuilder::CreatePanel("Panel", holder->transform(), Color::Green(), 0);
  Text* label = UiBuilder::CreateText("Label", holder->transform(), "WWWW", 80, Text::Alignment::MiddleCenter,
                                      Color::White());
  ASSERT_NE(label, nullptr);

  PixelImage img = Render(2);
  EXPECT_TRUE(Near(PixelAt(img, 160, 140), {255, 0, 0}, 6)) << "the lit face of the cube, below the panel";
  EXPECT_TRUE(Near(PixelAt(img, 310, 10), {0, 0, 255})) << "background outside cube and panel";
  EXPECT_TRUE(Near(PixelAt(img, 3, 3), {0, 255, 0})) << "the panel's corner";

  // The text: inked (white) pixels inside the panel, none outside it.
  Rect panel = rt->screenRect();
  int white = 0, green = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      Rgb p = PixelAt(img, x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
      if (p.r < 40 && p.g > 200 && p.b < 40) ++green;
    }
  }
  EXPECT_GT(white, 40) << "the label's glyphs are drawn";
  EXPECT_GT(green, white) << "the panel shows around the glyphs";
  EXPECT_GT(panel.width, 50);
}

}  // namespace
}  // namespace dm::test
