// UiTest: a headless engine with a 1280x720 screen and one canvas, plus small helpers to
// put boxes on it and to press the pointer.
#pragma once

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine_fixture.h"

namespace dm::test {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1280, 720);
    canvas = UiBuilder::CreateCanvas("Canvas");
  }
  void TearDown() override {
    EngineTest::TearDown();
    Screen::SetSize(1280, 720);
  }

  Transform* root() const { return canvas->transform(); }

  // A raycast image of SIZE with its lower-left corner at CORNER, in reference units
  // from the canvas's lower-left corner.
  Image* Box(const std::string& name, Vector2 corner, Vector2 size, Transform* parent = nullptr) {
    GameObject* go = UiBuilder::CreateNode(name, parent ? parent : root());
    go->GetComponent<RectTransform>()->Place({0, 0}, corner, size);
    return go->AddComponent<Image>();
  }

  static void Tap(Vector2 at, int pointer = 0) {
    EventSystem::PointerDown(pointer, at);
    EventSystem::PointerUp(pointer, at);
  }

  Canvas* canvas = nullptr;
};

// Screen rects compare to a tenth of a pixel.
inline void ExpectRect(const Rect& actual, const Rect& expected, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, 0.1f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.1f) << what;
  EXPECT_NEAR(actual.width, expected.width, 0.1f) << what;
  EXPECT_NEAR(actual.height, expected.height, 0.1f) << what;
}

}  // namespace dm::test
