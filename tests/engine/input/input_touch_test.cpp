// Touch phases from scripted fingers: Began, Stationary, Moved, Ended, each seen for one
// frame, and the mouse standing in for finger 0 when nobody touches the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine_fixture.h"
#include "input_probe.h"

namespace dm {
namespace {

// Writes the touches of each frame as a short text and checks the sequence of texts that scripted
// fingers and the mouse leave behind. The fixture creates a probe that runs Frame in each Update,
// so every simulated frame adds one text, with "" for a frame without touches. This helper
// supplies the letter for the phase.
const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "B";
    case TouchPhase::Moved: return "M";
    case TouchPhase::Stationary: return "S";
    case TouchPhase::Ended: return "E";
    case TouchPhase::Canceled: return "C";
  }
  // Reached only by a value outside the enumerators. As the switch has no default, compilers can
  // warn when a new phase is not handled.
  return "?";
}

// Every touch of a frame as "<finger><phase>", e.g. "0B 1M".
std::string Frame() {
  std::string out;
  for (const Touch& t : Input::touches()) {
    // The space goes only between touches, so one touch gives "0B" and none gives an empty text.
    if (!out.empty()) out += ' ';
    out += std::to_string(t.fingerId) + PhaseName(t.phase);
  }
  return out;
}

class InputTouchTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Made after the base setup and before any input, so the first sample belongs to the first
    // frame a test runs.
    probe = test::InputProbe<std::string>::Make(Frame);
  }
  test::InputProbe<std::string>* probe = nullptr;
};

TEST_F(InputTouchTest, PhasesFollowTheFinger) {
  ScriptedInput::TouchBegin(0, {100, 200});
  Frames(2);
  ScriptedInput::TouchMove(0, {110, 190});
  Frames(1);
  // Copied now, because the next frame replaces the phase and movement. The finger went from (100,
  // 200) to (110, 190), a change of (10, -10).
  Touch moved = Input::GetTouch(0);
  ScriptedInput::TouchEnd(0);
  Frames(2);
  EXPECT_EQ(probe->samples, (std::vector<std::string>{"0B", "0S", "0M", "0E", ""}));
  EXPECT_EQ(moved.position, (Vector2{110, 190}));
  EXPECT_EQ(moved.deltaPosition, (Vector2{10, -10}));
}

TEST_F(InputTouchTest, TwoFingersKeepTheirIdsAndOrder) {
  ScriptedInput::TouchBegin(0, {10, 10});
  Frames(1);
  ScriptedInput::TouchBegin(1, {500, 10});
  ScriptedInput::TouchMove(0, {20, 10});
  Frames(1);
  ScriptedInput::TouchEnd(0);
  Frames(1);
  ScriptedInput::TouchCancel(1);
  Frames(2);
  // Finger 1 keeps its id after finger 0 has gone, although it is then the only touch.
  EXPECT_EQ(probe->samples, (std::vector<std::string>{"0B", "0M 1B", "0E 1S", "1C", ""}));
}

TEST_F(InputTouchTest, QuickTapBetweenFramesShowsBeganThenEnded) {
  ScriptedInput::TouchBegin(0, {50, 50});
  // Unlike a key, which shows both edges in one frame, a touch has a single phase at a time, so
  // Ended is put off to the second frame.
  ScriptedInput::TouchEnd(0);
  Frames(3);
  EXPECT_EQ(probe->samples, (std::vector<std::string>{"0B", "0E", ""}));
  EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Began) << "out of range gives a default touch";
}

TEST_F(InputTouchTest, MouseActsAsFingerZeroOnlyWhenNobodyTouches) {
  ScriptedInput::MoveMouse({300, 300});
  ScriptedInput::SetMouseButton(0, true);
  Frames(1);
  ScriptedInput::MoveMouse({310, 300});
  Frames(1);
  ScriptedInput::SetMouseButton(0, false);
  Frames(1);
  EXPECT_EQ(probe->samples, (std::vector<std::string>{"0B", "0M", "0E"}));

  ScriptedInput::TouchBegin(0, {1, 1});
  ScriptedInput::SetMouseButton(0, true);
  Frames(1);
  EXPECT_EQ(probe->samples.back(), "0B") << "a real finger is down: the mouse adds no touch";
  // The finger is still down here, so letting go of the mouse leaves no touch of its own behind.
  ScriptedInput::SetMouseButton(0, false);

  Input::SetSimulateTouchWithMouse(false);
  ScriptedInput::TouchEnd(0);
  // Two frames let the finger's Ended pass, so the last sample depends on the mouse alone.
  Frames(2);
  ScriptedInput::SetMouseButton(0, true);
  Frames(1);
  EXPECT_EQ(probe->samples.back(), "");
  EXPECT_FALSE(Input::simulateTouchWithMouse());
}

}  // namespace
}  // namespace dm
