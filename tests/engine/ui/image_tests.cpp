// Images as draw-list quads: placement at any window size, turns (the speedometer
// needle), fills by method and origin, rounding, and the canvas walk's order and alpha.
#include "engine/render/ui_draw.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_system.h"
#include "ui_test.h"

namespace dm::test {
namespace {

class ImageQuads : public UiTest {};

TEST_F(ImageQuads, QuadsUseTopLeftPixelsAtTheWindowScale) {
  Screen::SetSize(1920, 1080);
  Image* img = Box("Panel", {100, 100}, {200, 50});
  img->cornerRadius = 10;
  UiQuad q = img->BuildQuad(1);
  ExpectRect(q.rect, {150, 1080 - 150 - 75, 300, 75});  // from the top, scaled by 1.5
  EXPECT_FLOAT_EQ(q.cornerRadius, 15);
  EXPECT_FLOAT_EQ(q.rotation, 0);
  EXPECT_EQ(q.fill, UiQuad::Fill::None);
}

TEST_F(ImageQuads, ATurnedNeedleTurnsItsQuadAboutItsCentre) {
  GameObject* needle = UiBuilder::CreateNode("needle", root());
  needle->GetComponent<RectTransform>()->SetSizeDelta({200, 10});
  Image* img = needle->AddComponent<Image>();
  needle->transform()->SetLocalEulerAngles({0, 0, 30});  // counter-clockwise on screen
  UiQuad q = img->BuildQuad(1);
  EXPECT_NEAR(q.rotation, -30, 1e-3f);  // the draw list turns clockwise
  ExpectRect(q.rect, {540, 355, 200, 10});
  EXPECT_NEAR(q.pivot.x, 640, 1e-3f);
  EXPECT_NEAR(q.pivot.y, 360, 1e-3f);
}

TEST_F(ImageQuads, FillsMapToTheDrawListByMethodAndOrigin) {
  struct Case {
    Image::FillMethod method;
    int origin;
    UiQuad::Fill fill;
    float quadOrigin;  // horizontal/vertical: 0 or 1; radial: degrees clockwise from 12 o'clock
  };
  const Case cases[] = {
      {Image::FillMethod::Horizontal, Image::kOriginLeft, UiQuad::Fill::Horizontal, 0},
      {Image::FillMethod::Horizontal, Image::kOriginRight, UiQuad::Fill::Horizontal, 1},
      {Image::FillMethod::Vertical, Image::kOriginBottom, UiQuad::Fill::Vertical, 0},
      {Image::FillMethod::Vertical, Image::kOriginTop, UiQuad::Fill::Vertical, 1},
      {Image::FillMethod::Radial360, Image::kOrigin360Bottom, UiQuad::Fill::Radial, 180},
      {Image::FillMethod::Radial360, Image::kOrigin360Right, UiQuad::Fill::Radial, 90},
      {Image::FillMethod::Radial360, Image::kOrigin360Top, UiQuad::Fill::Radial, 0},
      {Image::FillMethod::Radial360, Image::kOrigin360Left, UiQuad::Fill::Radial, 270},
  };
  Image* bar = UiBuilder::CreateFillImage("nitroBar", root(), UiSkin::kAccent);
  for (const Case& c : cases) {
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->fillClockwise = false;
    bar->SetFillAmount(0.3f);
    UiQuad q = bar->BuildQuad(1);
    EXPECT_EQ(q.fill, c.fill);
    EXPECT_FLOAT_EQ(q.fillOrigin, c.quadOrigin);
    EXPECT_FLOAT_EQ(q.fillAmount, 0.3f);
    if (c.fill == UiQuad::Fill::Radial) {
      EXPECT_FALSE(q.fillClockwise);
    }
  }
  // Simple images ignore the amount; filled amounts are clamped.
  bar->SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
  bar->SetFillAmount(-1);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
  bar->type = Image::Type::Simple;
  EXPECT_EQ(bar->BuildQuad(1).fill, UiQuad::Fill::None);
}

TEST_F(ImageQuads, TheWalkDrawsInHierarchyOrderWithGroupAlphaAndClip) {
  Image* a = Box("A", {0, 0}, {100, 100});
  Image* b = Box("B", {0, 0}, {100, 100});
  Image* child = Box("AChild", {10, 10}, {20, 20}, a->transform());
  a->SetColor(Color::Red());
  b->SetColor(Color::Green());
  child->SetColor(Color::Black());
  Image* hidden = Box("Hidden", {0, 0}, {10, 10});
  hidden->gameObject()->SetActive(false);
  Image* off = Box("Off", {0, 0}, {10, 10});
  off->SetEnabled(false);
  auto* group = b->gameObject()->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  a->gameObject()->AddComponent<RectMask>();

  Canvas* top = UiBuilder::CreateCanvas("Top", 5);
  GameObject* over = UiBuilder::CreateNode("Over", top->transform());
  over->AddComponent<Image>()->SetColor(Color::Yellow());
  canvas->sortingOrder = 0;

  UiDrawList list;
  UiSystem::BuildDrawList(list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.quads()[0].color, Color::Red());
  EXPECT_EQ(list.quads()[1].color, Color::Black());  // child right after its parent
  EXPECT_TRUE(list.quads()[1].clip);                  // inside A's mask
  ExpectRect(list.quads()[1].clipRect, {0, 620, 100, 100});
  EXPECT_EQ(list.quads()[2].color, (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(list.quads()[3].color, Color::Yellow());  // the higher canvas last
}

// The canvases keep their own list: hidden, switched-off and destroyed ones must drop out of
// it, and ties in sorting order keep the order the canvases were made in.
TEST_F(ImageQuads, RootCanvasesAreTheLiveOnesInSortingThenCreationOrder) {
  Canvas* late = UiBuilder::CreateCanvas("Late", 0);
  Canvas* first = UiBuilder::CreateCanvas("First", -1);
  Canvas* hidden = UiBuilder::CreateCanvas("Hidden", 0);
  hidden->gameObject()->SetActive(false);
  Canvas* off = UiBuilder::CreateCanvas("Off", 0);
  off->SetEnabled(false);
  Canvas* gone = UiBuilder::CreateCanvas("Gone", 0);
  Destroy(gone->gameObject());
  const std::vector<Canvas*> expected{first, canvas, late};
  EXPECT_EQ(Canvas::RootCanvases(), expected);
  Frames(1);  // the destroyed canvas is freed at the frame's end
  EXPECT_EQ(Canvas::RootCanvases(), expected);
}

TEST_F(ImageQuads, EachFrameRefillsTheRenderersList) {
  Box("Panel", {0, 0}, {100, 100});
  Frames(1);
  EXPECT_EQ(UiDrawList::Current().size(), 1u);
  canvas->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_TRUE(UiDrawList::Current().empty());
}

}  // namespace
}  // namespace dm::test
