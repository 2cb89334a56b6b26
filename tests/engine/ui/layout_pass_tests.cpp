// The frame's layout pass: after each kind of change one frame leaves every Transform where a
// full layout puts it, and a frame with nothing changed lays nothing out.
#include <functional>
#include <map>

#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "ui_test.h"

namespace dm::test {
namespace {

class LayoutPass : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    panel = UiBuilder::CreateNode("Panel", root())->GetComponent<RectTransform>();
    panel->Stretch(40, 20, 40, 20);
    box = UiBuilder::CreateNode("Box", panel->transform())->GetComponent<RectTransform>();
    box->Place({1, 1}, {-10, -10}, {200, 100});
    strip = UiBuilder::CreateNode("Strip", box->transform())->GetComponent<RectTransform>();
    strip->SetAnchors({0, 0}, {1, 0});
    strip->SetPivot({0, 0});
    strip->SetSizeDelta({-20, 30});
    strip->SetAnchoredPosition({10, 5});
    side = UiBuilder::CreateNode("Side", root())->GetComponent<RectTransform>();
    side->Place({0, 0}, {30, 30}, {300, 200});
    overlay = UiBuilder::CreateCanvas("Overlay", 1);
    badge = UiBuilder::CreateNode("Badge", overlay->transform())->GetComponent<RectTransform>();
    badge->Place({1, 0}, {-16, 16}, {64, 64});
    Frames(1);
  }

  static void Collect(Transform* t, std::vector<RectTransform*>& out) {
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) out.push_back(rt);
    for (Transform* child : t->children()) Collect(child, out);
  }

  // Every element's Transform as the frame left it must be where a full layout puts it.
  void ExpectLaidOut(const char* what) {
    std::vector<RectTransform*> all;
    Collect(root(), all);
    Collect(overlay->transform(), all);
    std::map<RectTransform*, Vector3> left;
    for (RectTransform* rt : all) left[rt] = rt->transform()->localPosition();
    canvas->rectTransform()->ApplyLayoutTree();
    overlay->rectTransform()->ApplyLayoutTree();
    for (RectTransform* rt : all) {
      const Vector3 want = rt->transform()->localPosition();
      EXPECT_NEAR(left[rt].x, want.x, 1e-3f) << what << ": " << rt->gameObject()->name();
      EXPECT_NEAR(left[rt].y, want.y, 1e-3f) << what << ": " << rt->gameObject()->name();
    }
  }

  static unsigned long TreeLayouts() { return UiSystem::Get().treeLayouts(); }

  RectTransform *panel = nullptr, *box = nullptr, *strip = nullptr, *side = nullptr, *badge = nullptr;
  Canvas* overlay = nullptr;
};

TEST_F(LayoutPass, AFrameAfterEachKindOfChangeLeavesEveryTransformInPlace) {
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"window resized", [] { Screen::SetSize(1920, 1080); }},
      {"window made narrow", [] { Screen::SetSize(1024, 768); }},
      {"parent's box changed", [this] { panel->SetOffsetMin({120, 60}); }},
      {"parent's pivot changed", [this] { box->SetPivot({0, 0}); }},
      {"element moved to another parent",
       [this] { strip->transform()->SetParent(side->transform(), false); }},
      {"element made on a sleeping object",
       [this] {
         GameObject* late = GameObject::Create("Late", box->transform());
         Frames(1);
         box->gameObject()->SetActive(false);
         late->AddComponent<RectTransform>();  // no setter, and it does not wake
       }},
      {"sleeping element woken after a resize",
       [this] {
         box->gameObject()->SetActive(false);
         Screen::SetSize(1920, 1080);
         Frames(1);
         box->gameObject()->SetActive(true);
       }},
      {"canvas switched back on after a resize",
       [this] {
         overlay->gameObject()->SetActive(false);
         Screen::SetSize(2560, 1080);
         Frames(1);
         overlay->gameObject()->SetActive(true);
       }},
      {"canvas reference size changed", [this] { overlay->referenceResolution = {1920, 1080}; }},
  };
  bool first = true;
  for (const Case& c : cases) {
    if (!first) {  // a fresh engine and tree for each case
      TearDown();
      SetUp();
    }
    first = false;
    c.change();
    Frames(1);
    ExpectLaidOut(c.name);
  }
}

TEST_F(LayoutPass, FramesWithNothingChangedLayNothingOut) {
  const unsigned long before = TreeLayouts();
  const Vector3 at = strip->transform()->localPosition();
  Frames(10);
  EXPECT_EQ(TreeLayouts(), before);
  // Setters, moves and turns lay out what they touch themselves; they need no pass either.
  box->SetSizeDelta({240, 120});
  strip->transform()->SetLocalEulerAngles({0, 0, 15});
  side->transform()->SetLocalPosition(side->transform()->localPosition() + Vector3(5, 0, 0));
  Frames(3);
  EXPECT_EQ(TreeLayouts(), before);
  ExpectLaidOut("after setters");
  EXPECT_NE(strip->transform()->localPosition().y, at.y) << "the bigger box moved the strip";
  // A 16:9 window of another size only scales the roots: the canvases keep their box.
  Screen::SetSize(1920, 1080);
  Frames(2);
  EXPECT_EQ(TreeLayouts(), before);
  // A new shape lays each canvas out once, and then the frames are quiet again.
  Screen::SetSize(1024, 768);
  Frames(5);
  EXPECT_EQ(TreeLayouts(), before + Canvas::RootCanvases().size());
  ExpectLaidOut("after a new shape");
}

TEST_F(LayoutPass, AChangedTextIsLaidOutAgainWhereItIsRead) {
  Text* text = UiBuilder::CreateText("Info", box->transform(), "one line", 24);
  Frames(1);
  const int before = text->lineCount();
  text->SetText("a much longer line that cannot fit in a box two hundred units wide");
  Frames(1);
  EXPECT_GT(text->lineCount(), before);
  text->SetText("one line");
  EXPECT_EQ(text->lineCount(), before);
}

}  // namespace
}  // namespace dm::test
