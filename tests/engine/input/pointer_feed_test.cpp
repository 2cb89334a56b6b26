// Scripted fingers and the mouse press the UI as real ones do: a tap on a button clicks it,
// a press that slides off and lifts elsewhere does not.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/pointer_feed.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine_fixture.h"

namespace dm {
namespace {

class PointerFeedTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1280, 720);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Play", canvas->transform());
    go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 100});
    button = go->AddComponent<Button>();
    button->targetGraphic = go->AddComponent<Image>();
    button->onClick.AddListener([this] { ++clicks; });
    Frames(1);
  }
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(PointerFeedTest, FingerTapClicksTheButtonUnderIt) {
  ScriptedInput::TouchBegin(0, {640, 360});
  Frames(1);
  ScriptedInput::TouchEnd(0);
  EXPECT_EQ(clicks, 1);

  ScriptedInput::TouchBegin(0, {640, 360});
  ScriptedInput::TouchMove(0, {100, 100});
  ScriptedInput::TouchEnd(0);
  EXPECT_EQ(clicks, 1) << "lifted away from the button";

  ScriptedInput::TouchBegin(1, {640, 360});
  ScriptedInput::TouchCancel(1);
  EXPECT_EQ(clicks, 1) << "a cancelled touch clicks nothing";
}

TEST_F(PointerFeedTest, LeftMouseButtonClicksOthersDoNot) {
  ScriptedInput::MoveMouse({650, 370});
  ScriptedInput::SetMouseButton(1, true);
  ScriptedInput::SetMouseButton(1, false);
  EXPECT_EQ(clicks, 0);
  ScriptedInput::SetMouseButton(0, true);
  ScriptedInput::SetMouseButton(0, false);
  EXPECT_EQ(clicks, 1);
}

// Input knows only the sink: the UI's goes with its engine, and none means nothing is sent.
TEST_F(PointerFeedTest, TheUiSinkLeavesWithItsEngineAndWithoutOneEventsGoNowhere) {
  ASSERT_NE(PointerFeed::sink(), nullptr) << "the canvas brought the UI, which registered its sink";
  Engine::Shutdown();
  EXPECT_EQ(PointerFeed::sink(), nullptr);
  PointerFeed::Down(0, {640, 360});
  PointerFeed::Up(0, {640, 360});
  PointerFeed::Text("x");
  EXPECT_FALSE(PointerFeed::WantsText());
  Engine::Init();
}

}  // namespace
}  // namespace dm
