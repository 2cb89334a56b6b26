// Hit testing: the topmost raycast target under the pointer wins; inactive objects,
// non-raycast graphics, see-through groups and clipped parts are passed over.
#include "engine/math/quaternion.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "ui_test.h"

namespace dm::test {
namespace {

class HitTest : public UiTest {};

TEST_F(HitTest, LaterSiblingsAndChildrenLieOnTop) {
  Image* back = Box("Back", {100, 100}, {300, 300});
  Image* front = Box("Front", {200, 200}, {300, 300});
  Image* inner = Box("Inner", {10, 10}, {50, 50}, back->transform());  // child of the lower sibling

  EXPECT_EQ(EventSystem::Raycast({350, 150}), back->gameObject());
  EXPECT_EQ(EventSystem::Raycast({250, 250}), front->gameObject());   // overlap: the later sibling
  EXPECT_EQ(EventSystem::Raycast({120, 120}), inner->gameObject());   // a child covers its parent
  EXPECT_EQ(EventSystem::Raycast({50, 50}), nullptr);

  front->transform()->SetAsFirstSibling();  // now drawn first, so underneath
  EXPECT_EQ(EventSystem::Raycast({250, 250}), back->gameObject());
}

TEST_F(HitTest, PassesOverWhatCannotTakeThePointer) {
  Image* under = Box("Under", {0, 0}, {400, 400});
  Image* over = Box("Over", {0, 0}, {400, 400});
  const Vector2 p{200, 200};
  ASSERT_EQ(EventSystem::Raycast(p), over->gameObject());

  struct Case {
    const char* what;
    std::function<void()> apply, undo;
  };
  CanvasGroup* group = over->gameObject()->AddComponent<CanvasGroup>();
  const Case cases[] = {
      {"inactive object", [&] { over->gameObject()->SetActive(false); }, [&] { over->gameObject()->SetActive(true); }},
      {"disabled graphic", [&] { over->SetEnabled(false); }, [&] { over->SetEnabled(true); }},
      {"not a raycast target", [&] { over->raycastTarget = false; }, [&] { over->raycastTarget = true; }},
      {"group lets the pointer through", [&] { group->blocksRaycasts = false; }, [&] { group->blocksRaycasts = true; }},
  };
  for (const Case& c : cases) {
    c.apply();
    EXPECT_EQ(EventSystem::Raycast(p), under->gameObject()) << c.what;
    c.undo();
    EXPECT_EQ(EventSystem::Raycast(p), over->gameObject()) << c.what;
  }
  // A transparent image still covers what lies beneath, as players expect of a panel.
  over->SetAlpha(0);
  EXPECT_EQ(EventSystem::Raycast(p), over->gameObject());
}

TEST_F(HitTest, LabelsDoNotCatchThePointerUnlessAsked) {
  Image* button = Box("Button", {0, 0}, {200, 80});
  Text* label = UiBuilder::CreateText("Text", button->transform(), "Play");
  EXPECT_EQ(EventSystem::Raycast({100, 40}), button->gameObject());
  label->raycastTarget = true;
  EXPECT_EQ(EventSystem::Raycast({100, 40}), label->gameObject());
}

TEST_F(HitTest, ClippedPartsOfAListCannotBeHit) {
  Image* view = Box("View", {100, 100}, {200, 100});
  view->gameObject()->AddComponent<RectMask>();
  Image* row = Box("Row", {0, 50}, {200, 100}, view->transform());  // half of it hangs out above
  EXPECT_EQ(EventSystem::Raycast({150, 180}), row->gameObject());
  EXPECT_EQ(EventSystem::Raycast({150, 230}), nullptr);
}

TEST_F(HitTest, HigherCanvasesTakeThePointerFirstAndTurnedBoxesHitByShape) {
  Canvas* popup = UiBuilder::CreateCanvas("Popups", 10);
  Image* low = Box("Low", {0, 0}, {1280, 720});
  GameObject* high = UiBuilder::CreateNode("High", popup->transform());
  high->GetComponent<RectTransform>()->SetSizeDelta({400, 40});
  high->AddComponent<Image>();
  EXPECT_EQ(EventSystem::Raycast({640, 360}), high);

  // Turned 90 degrees the bar stands upright: above the centre is on it, beside it is not.
  high->transform()->SetLocalEulerAngles({0, 0, 90});
  EXPECT_EQ(EventSystem::Raycast({640, 500}), high);
  EXPECT_EQ(EventSystem::Raycast({780, 360}), low->gameObject());
}

}  // namespace
}  // namespace dm::test
