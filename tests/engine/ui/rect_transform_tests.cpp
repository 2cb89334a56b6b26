// Rect layout: anchors, pivot, anchored position and size at several window sizes,
// nesting, Transform moves and turns, and the canvas scale.
#include <cmath>

#include "engine/math/quaternion.h"
#include "ui_test.h"

namespace dm::test {
namespace {

struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, position, size;
};

// Expected screen rect for a child of the canvas, from the layout rules written out:
// canvas units are the screen divided by S, the anchor box spans the anchors of the canvas,
// the pivot sits at the anchor box's pivot point plus the position.
Rect Expected(const LayoutCase& c, Vector2 screen, float s) {
  Vector2 canvasSize = screen / s;
  Vector2 lo = c.anchorMin * canvasSize, hi = c.anchorMax * canvasSize;
  Vector2 size = (hi - lo) + c.size;
  Vector2 pivotAt = lo + (hi - lo) * c.pivot + c.position;
  Vector2 min = pivotAt - c.pivot * size;
  return {min.x * s, min.y * s, size.x * s, size.y * s};
}

const LayoutCase kCases[] = {
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}},
    {"offset from centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {100, 100}},
    {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}},
    {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-100, 80}},
};

class RectLayout : public UiTest {};

TEST_F(RectLayout, AtTheReferenceSizeLayoutUnitsArePixels) {
  const Rect expected[] = {{1060, 600, 200, 100}, {690, 260, 100, 100}, {10, 20, 1240, 660}, {50, 10, 1180, 80}};
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const LayoutCase& c = kCases[i];
    auto* rt = UiBuilder::CreateNode(c.name, root())->GetComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.size);
    rt->SetAnchoredPosition(c.position);
    ExpectRect(rt->screenRect(), expected[i], c.name);
  }
}

TEST_F(RectLayout, OtherWindowSizesScaleTheReferenceLayout) {
  struct ScreenCase {
    Vector2 screen;
    float scale;
  };
  // 16:9 scales exactly; 4:3 takes the geometric mean of the width and height ratios.
  const ScreenCase screens[] = {
      {{1920, 1080}, 1.5f},
      {{800, 600}, std::sqrt((800.0f / 1280) * (600.0f / 720))},
      {{2400, 1080}, std::sqrt((2400.0f / 1280) * (1080.0f / 720))},
  };
  std::vector<RectTransform*> rts;
  for (const LayoutCase& c : kCases) {
    auto* rt = UiBuilder::CreateNode(c.name, root())->GetComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.size);
    rt->SetAnchoredPosition(c.position);
    rts.push_back(rt);
  }
  for (const ScreenCase& sc : screens) {
    Screen::SetSize(static_cast<int>(sc.screen.x), static_cast<int>(sc.screen.y));
    EXPECT_NEAR(canvas->scaleFactor(), sc.scale, 1e-4f);
    for (size_t i = 0; i < rts.size(); ++i) ExpectRect(rts[i]->screenRect(), Expected(kCases[i], sc.screen, sc.scale), kCases[i].name);
  }
  // Spot check at 1920x1080 by hand: the corner box keeps its 20-unit margin, 30 pixels.
  Screen::SetSize(1920, 1080);
  ExpectRect(rts[0]->screenRect(), {1590, 900, 300, 150});
}

TEST_F(RectLayout, CanvasScaleBlendsWidthAndHeightInLogSpace) {
  const Vector2 ref{1280, 720};
  EXPECT_FLOAT_EQ(Canvas::ScaleFor({2560, 720}, ref, 0), 2.0f);    // width only
  EXPECT_FLOAT_EQ(Canvas::ScaleFor({2560, 720}, ref, 1), 1.0f);    // height only
  EXPECT_NEAR(Canvas::ScaleFor({2560, 720}, ref, 0.5f), std::sqrt(2.0f), 1e-5f);
  EXPECT_FLOAT_EQ(Canvas::ScaleFor({0, 720}, ref, 0.5f), 1.0f);    // a bad size does not poison layout
}

TEST_F(RectLayout, ChildrenAreLaidOutInsideTheirParent) {
  Image* panel = Box("Panel", {100, 100}, {400, 300});
  GameObject* child = UiBuilder::CreateNode("Child", panel->transform());
  auto* crt = child->GetComponent<RectTransform>();
  crt->Place({0, 1}, {10, -10}, {50, 50});  // top-left corner, 10 units in
  ExpectRect(crt->screenRect(), {110, 340, 50, 50});

  auto* grand = UiBuilder::CreateNode("Grandchild", child->transform())->GetComponent<RectTransform>();
  grand->Stretch(5, 5, 5, 5);
  ExpectRect(grand->screenRect(), {115, 345, 40, 40});

  // Moving the parent moves the whole subtree.
  panel->rectTransform()->SetAnchoredPosition({200, 100});
  ExpectRect(grand->screenRect(), {215, 345, 40, 40});
}

TEST_F(RectLayout, AFrameAfterAWindowResizeMovesEveryTransformOfTheTree) {
  // Stretched panel, a box in its top-right corner, a stretched strip inside the box; the
  // Transforms are read as the frame left them (screenRect would lay the chain out itself).
  auto* panel = UiBuilder::CreateNode("Panel", root())->GetComponent<RectTransform>();
  panel->Stretch(40, 20, 40, 20);
  auto* box = UiBuilder::CreateNode("Box", panel->transform())->GetComponent<RectTransform>();
  box->Place({1, 1}, {-10, -10}, {200, 100});
  auto* strip = UiBuilder::CreateNode("Strip", box->transform())->GetComponent<RectTransform>();
  strip->SetAnchors({0, 0}, {1, 0});
  strip->SetPivot({0, 0});
  strip->SetSizeDelta({-20, 30});
  strip->SetAnchoredPosition({10, 5});
  struct Case {
    Vector2 screen;
    float scale;
  } cases[] = {{{1920, 1080}, 1.5f}, {{640, 360}, 0.5f}, {{1280, 720}, 1}};
  for (const Case& c : cases) {
    Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    Frames(1);
    const Vector2 canvasSize = c.screen / c.scale;
    // In canvas units from the lower-left corner: the box's top-right corner is 10 in from
    // the panel's, which is 40 and 20 in from the canvas's; the strip's lower-left corner
    // is 10 and 5 in from the box's.
    const Vector2 boxTopRight = canvasSize - Vector2(50, 30);
    const Vector2 stripCorner = boxTopRight - Vector2(200, 100) + Vector2(10, 5);
    const Vector3 boxAt = box->transform()->position(), stripAt = strip->transform()->position();
    EXPECT_NEAR(boxAt.x, boxTopRight.x * c.scale, 0.1f) << c.screen.x;
    EXPECT_NEAR(boxAt.y, boxTopRight.y * c.scale, 0.1f) << c.screen.x;
    EXPECT_NEAR(stripAt.x, stripCorner.x * c.scale, 0.1f) << c.screen.x;
    EXPECT_NEAR(stripAt.y, stripCorner.y * c.scale, 0.1f) << c.screen.x;
    ExpectRect(strip->rect(), {0, 0, 180, 30});
  }
}

TEST_F(RectLayout, TurnsAndScalesOfTheTransformApply) {
  auto* rt = UiBuilder::CreateNode("Needle", root())->GetComponent<RectTransform>();
  rt->SetSizeDelta({200, 20});
  rt->transform()->SetLocalEulerAngles({0, 0, 90});
  ExpectRect(rt->screenRect(), {630, 260, 20, 200});
  Vector2 corners[4];
  rt->GetWorldCorners(corners);
  // A positive turn about z is counter-clockwise on the y-up screen: the lower-left corner
  // (left end of the needle) swings down to the bottom.
  EXPECT_NEAR(corners[0].x, 650, 0.1f);
  EXPECT_NEAR(corners[0].y, 260, 0.1f);

  rt->transform()->SetLocalEulerAngles({0, 0, 0});
  rt->transform()->SetLocalScale({0.5f, 2, 1});
  ExpectRect(rt->screenRect(), {590, 340, 100, 40});
}

TEST_F(RectLayout, MovingTheTransformMovesTheAnchoredPosition) {
  Screen::SetSize(1920, 1080);
  auto* rt = UiBuilder::CreateNode("Title", root())->GetComponent<RectTransform>();
  rt->SetAnchoredPosition({0, 100});
  Vector3 at = rt->transform()->position();
  EXPECT_NEAR(at.x, 960, 0.01f);  // UI world space is screen pixels
  EXPECT_NEAR(at.y, 540 + 150, 0.01f);

  // A tween drops the title in from 300 pixels above: 200 canvas units at this scale.
  rt->transform()->SetPosition(at + Vector3(0, 300, 0));
  EXPECT_NEAR(rt->anchoredPosition().y, 300, 0.01f);
  EXPECT_NEAR(rt->screenRect().center().y, 540 + 450, 0.01f);

  // An explicit anchored position wins over the moved Transform.
  rt->SetAnchoredPosition({0, 0});
  EXPECT_NEAR(rt->screenRect().center().y, 540, 0.01f);
}

TEST_F(RectLayout, OffsetsMoveOneEdgeAndKeepTheOther) {
  auto* rt = UiBuilder::CreateNode("Bar", root())->GetComponent<RectTransform>();
  rt->Stretch(10, 20, 30, 40);
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
  rt->SetOffsetMax({-130, -40});  // right edge 100 units further in
  ExpectRect(rt->screenRect(), {10, 20, 1280 - 140, 660});
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
}

}  // namespace
}  // namespace dm::test
