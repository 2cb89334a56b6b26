// Named axes: keys ramp the axis at 3 per second and gravity brings it back at 3 per second,
// the opposite key snaps it through 0, raw axes jump; controller sticks have a dead zone.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_axes.h"
#include "engine/input/input_state.h"
#include "engine/input/scripted_input.h"
#include "engine_fixture.h"
#include "input_probe.h"

namespace dm {
namespace {

// Feeds scripted keys, mouse and stick values to the engine and compares the axis values that a
// probe component reads in each Update. A probe adds one sample per frame, so whatever is scripted
// before a call to Frames shows from the next sample on. The expected numbers rest on this step of
// 1/60 s: a rate of 3 per second moves an axis by 0.05 a frame. The controller test at the end
// needs no engine and works on an InputState directly, as event, latch, then read.
constexpr float kDt = 1.0f / 60.0f;

// The smoothed and the raw reading of one axis, taken in the same Update so that they can be
// compared frame by frame.
struct Axes {
  float smooth;
  float raw;
};

class InputAxesTest : public test::EngineTest {
 protected:
  test::InputProbe<Axes>* Probe(const char* axis) {
    // The lambda keeps only the pointer, so the text must outlive the probe. String literals do.
    return test::InputProbe<Axes>::Make([axis] { return Axes{Input::GetAxis(axis), Input::GetAxisRaw(axis)}; });
  }
};

TEST_F(InputAxesTest, KeysRampUpAndGravityBringsTheAxisBack) {
  auto* probe = Probe("Horizontal");
  ScriptedInput::Press(KeyCode::RightArrow);
  Frames(30);
  ScriptedInput::Release(KeyCode::RightArrow);
  Frames(30);
  // Samples 0 to 29 were read with the key down, samples 30 to 59 after its release.
  const auto& s = probe->samples;
  EXPECT_NEAR(s[0].smooth, 3 * kDt, 1e-5) << "one frame of ramp";
  // Ten frames of 0.05 make 0.5, and sample 9 is the tenth. Sample 39 is likewise the tenth after
  // the release: 1 - 0.5 = 0.5.
  EXPECT_NEAR(s[9].smooth, 0.5f, 1e-4) << "half way after 1/6 s";
  EXPECT_FLOAT_EQ(s[19].smooth, 1.0f) << "full after 1/3 s";
  EXPECT_FLOAT_EQ(s[29].smooth, 1.0f);
  EXPECT_NEAR(s[39].smooth, 0.5f, 1e-4) << "gravity halves it in 1/6 s";
  EXPECT_FLOAT_EQ(s[49].smooth, 0.0f);
  EXPECT_FLOAT_EQ(s[0].raw, 1.0f) << "raw jumps at once";
  EXPECT_FLOAT_EQ(s[30].raw, 0.0f);
}

TEST_F(InputAxesTest, OppositeKeySnapsThroughZero) {
  auto* probe = Probe("Vertical");
  ScriptedInput::Press(KeyCode::W);
  Frames(30);
  ScriptedInput::Release(KeyCode::W);
  // No frame runs between the release and this press, so the axis goes straight from W held to S
  // held while still at +1.
  ScriptedInput::Press(KeyCode::S);
  Frames(1);
  EXPECT_NEAR(probe->samples.back().smooth, -3 * kDt, 1e-5) << "from 0, not from +1";
  EXPECT_FLOAT_EQ(probe->samples.back().raw, -1.0f);
}

TEST_F(InputAxesTest, BothDirectionsHeldCancel) {
  auto* probe = Probe("Horizontal");
  ScriptedInput::Press(KeyCode::D);
  Frames(10);
  // The other direction is pressed by a different pair's key: D and the left arrow drive the same
  // axis.
  ScriptedInput::Press(KeyCode::LeftArrow);
  Frames(5);
  EXPECT_FLOAT_EQ(probe->samples.back().raw, 0.0f);
  // Ten frames of D reach 0.5, then five frames of gravity take off 0.25.
  EXPECT_NEAR(probe->samples.back().smooth, 0.5f - 5 * 3 * kDt, 1e-4) << "falls back as if let go";
}

TEST_F(InputAxesTest, JumpIsInstantAndMouseAxesFollowMovement) {
  auto* jump = Probe("Jump");
  auto* mouse = Probe("Mouse X");
  ScriptedInput::Press(KeyCode::Space);
  ScriptedInput::MoveMouse({100, 100});
  // This frame only fixes the starting position. Its mouse sample is not checked, since that
  // movement depends on where the pointer was before.
  Frames(1);
  ScriptedInput::MoveMouse({130, 100});
  Frames(1);
  Frames(1);
  EXPECT_FLOAT_EQ(jump->samples[0].smooth, 1.0f);
  EXPECT_FLOAT_EQ(mouse->samples[1].smooth, 3.0f) << "30 pixels times 0.1";
  EXPECT_FLOAT_EQ(mouse->samples[2].smooth, 0.0f) << "no movement this frame";
}

TEST_F(InputAxesTest, ScriptedAxisActsAsAStickAndTheLargerInputWins) {
  auto* probe = Probe("Horizontal");
  ScriptedInput::SetAxis("Horizontal", -0.4f);
  Frames(1);
  EXPECT_FLOAT_EQ(probe->samples.back().smooth, -0.4f) << "no smoothing on analog input";
  // The stick value of -0.4 stays set while the key ramps up, so the result of 1 shows that the
  // larger magnitude wins, not the sum.
  ScriptedInput::Press(KeyCode::RightArrow);
  Frames(30);
  EXPECT_FLOAT_EQ(probe->samples.back().smooth, 1.0f);
  ScriptedInput::SetAxis("Horizontal", 0);
  ScriptedInput::Release(KeyCode::RightArrow);
  // Falling from 1 to 0 takes 20 frames, so 30 are enough.
  Frames(30);
  EXPECT_FLOAT_EQ(probe->samples.back().smooth, 0.0f);
}

TEST_F(InputAxesTest, UnknownAxisReadsZeroAndWarnsOnce) {
  ScriptedInput::SetAxis("Horizontal", 0);  // attaches input
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Steering"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Steering"), 0.0f);
  EXPECT_EQ(Log::Count("no axis named 'Steering'"), 1);
}

TEST(ControllerAxes, DeadZoneAndTriggers) {
  struct Case {
    ControllerAxis axis;
    float reading;
    const char* name;
    float expected;
  };
  // Past the dead zone d a reading is rescaled to (reading - d) / (1 - d), so the axis starts at 0
  // without a jump and still reaches 1. On "Triggers" the right trigger counts as positive and the
  // left as negative.
  const Case cases[] = {
      {ControllerAxis::LeftX, 0.1f, "LeftAnalogHorizontal", 0.0f},  // a resting stick
      {ControllerAxis::LeftX, 0.595f, "LeftAnalogHorizontal", 0.5f},
      {ControllerAxis::LeftX, -1.0f, "LeftAnalogHorizontal", -1.0f},
      {ControllerAxis::LeftX, -1.0f, "Horizontal", -1.0f},  // the stick also steers the named axis
      {ControllerAxis::LeftY, 0.6f, "Vertical", (0.6f - kStickDeadZone) / (1 - kStickDeadZone)},
      {ControllerAxis::RightY, -1.0f, "RightAnalogVertical", -1.0f},
      {ControllerAxis::RightTrigger, 1.0f, "RT", 1.0f},
      {ControllerAxis::RightTrigger, 1.0f, "Triggers", 1.0f},
      {ControllerAxis::LeftTrigger, 1.0f, "Triggers", -1.0f},
      {ControllerAxis::LeftTrigger, 0.02f, "LT", 0.0f},
  };
  for (const Case& c : cases) {
    // A new state for each case, so no earlier reading carries over.
    InputState state;
    state.ControllerAxisEvent(c.axis, c.reading);
    state.Latch(kDt);
    // 99 is outside the range of every expected value, so an output left unwritten would fail the
    // checks.
    float smooth = 99, raw = 99;
    ASSERT_TRUE(state.Axis(c.name, false, smooth));
    ASSERT_TRUE(state.Axis(c.name, true, raw));
    EXPECT_NEAR(smooth, c.expected, 1e-5) << c.name << " at " << c.reading;
    EXPECT_NEAR(raw, c.expected, 1e-5) << c.name << " at " << c.reading;
  }
}

}  // namespace
}  // namespace dm
