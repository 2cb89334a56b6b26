// Keys and buttons: an edge lasts exactly one frame, a quick tap between frames is not lost,
// names resolve, controller buttons read by their pad names.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"
#include "engine_fixture.h"
#include "input_probe.h"

namespace dm {
namespace {

// Held, down this frame, up this frame, as one "HDU" text with '-' for false.
std::string Edges(bool held, bool down, bool up) {
  // The braces build the text from three characters. Each flag has a fixed position, so a test can
  // look at s[0] alone to count the frames in which a key was held.
  return std::string{held ? 'H' : '-', down ? 'D' : '-', up ? 'U' : '-'};
}

class InputKeysTest : public test::EngineTest {
 protected:
  test::InputProbe<std::string>* Probe(KeyCode key) {
    // Reads all three states in the same Update, so each sample is one consistent view of the key.
    // The key is copied into the lambda and may go out of scope.
    return test::InputProbe<std::string>::Make(
        [key] { return Edges(Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)); });
  }
};

TEST_F(InputKeysTest, PressAndReleaseEdgesLastOneFrame) {
  auto* probe = Probe(KeyCode::Escape);
  ScriptedInput::Press(KeyCode::Escape);
  Frames(3);
  ScriptedInput::Release(KeyCode::Escape);
  Frames(2);
  // Three samples with the key down, then two after the release. The frame with the up edge no
  // longer counts as held.
  EXPECT_EQ(probe->samples, (std::vector<std::string>{"HD-", "H--", "H--", "--U", "---"}));
}

TEST_F(InputKeysTest, TapIsHeldForExactlyOneFrame) {
  auto* probe = Probe(KeyCode::Return);
  // No release is scripted here: the tap lets go by itself, one frame after the press.
  ScriptedInput::Tap(KeyCode::Return);
  Frames(3);
  EXPECT_EQ(probe->samples, (std::vector<std::string>{"HD-", "--U", "---"}));
}

TEST_F(InputKeysTest, PressAndReleaseBetweenTwoFramesIsStillSeen) {
  auto* probe = Probe(KeyCode::V);
  // Press and release both arrive before a frame runs. The next frame must report both edges
  // though the key is no longer held, or a fast tap would be lost. A scripted Tap differs in that
  // its edges fall in two frames.
  ScriptedInput::Press(KeyCode::V);
  ScriptedInput::Release(KeyCode::V);
  Frames(2);
  EXPECT_EQ(probe->samples, (std::vector<std::string>{"-DU", "---"}));
}

TEST_F(InputKeysTest, HoldLastsItsGameSeconds) {
  auto* probe = Probe(KeyCode::UpArrow);
  ScriptedInput::Hold(KeyCode::UpArrow, 0.5f);
  // A second is longer than the hold, so its end is inside the samples: 0.5 s times 60 is 30
  // frames, samples 0 to 29, and the up edge follows in sample 30.
  Simulate(1.0);
  int held = 0;
  for (const std::string& s : probe->samples) held += s[0] == 'H' ? 1 : 0;
  EXPECT_EQ(held, 30) << "half a second at 60 frames per second";
  EXPECT_EQ(probe->samples[30], "--U");
}

TEST_F(InputKeysTest, KeysByNameAndAnyKeyDown) {
  auto* probe = test::InputProbe<std::string>::Make([] {
    // Mixes two spellings of the same key on purpose, since both have to find it.
    return Edges(Input::GetKey("left shift"), Input::GetKeyDown("LeftShift"), Input::anyKeyDown());
  });
  ScriptedInput::Press(KeyCode::LeftShift);
  Frames(2);
  EXPECT_EQ(probe->samples, (std::vector<std::string>{"HDU", "H--"}));  // U column: anyKeyDown
  // An unknown name reads as not pressed. Both calls meet the same bad name, yet only one line is
  // logged.
  EXPECT_FALSE(Input::GetKey("hyperspace"));
  EXPECT_FALSE(Input::GetKeyDown("hyperspace"));
  EXPECT_EQ(Log::Count("no key named 'hyperspace'"), 1);
}

TEST_F(InputKeysTest, ControllerButtonsByPadName) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  const Case cases[] = {{"A", KeyCode::JoystickButton0}, {"B", KeyCode::JoystickButton1},
                        {"Y", KeyCode::JoystickButton3}, {"LB", KeyCode::JoystickButton4},
                        {"RB", KeyCode::JoystickButton5}, {"Back", KeyCode::JoystickButton6},
                        {"Start", KeyCode::JoystickButton7}, {"RightAnalogueClick", KeyCode::JoystickButton9}};
  for (const Case& c : cases) {
    // Each round presses one button, then releases it and runs a frame, so the anyKeyDown check
    // can only be met by the button of this round.
    ScriptedInput::SetButton(c.name, true);
    Frames(1);
    EXPECT_TRUE(Input::GetButton(c.name)) << c.name;
    EXPECT_TRUE(Input::GetButtonDown(c.name)) << c.name;
    // The same press is visible through the key code, not just through the pad name.
    EXPECT_TRUE(Input::GetKey(c.key)) << c.name;
    EXPECT_TRUE(Input::anyKeyDown()) << "a pad button counts as a key: " << c.name;
    ScriptedInput::SetButton(c.name, false);
    Frames(1);
    EXPECT_FALSE(Input::GetButton(c.name)) << c.name;
    EXPECT_TRUE(Input::GetButtonUp(c.name)) << c.name;
  }
  // "Jump" is no pad name but a named button that the space key also drives.
  ScriptedInput::Press(KeyCode::Space);
  Frames(1);
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButton("Turbo"));
  EXPECT_TRUE(Log::Contains("no button named 'Turbo'"));
}

TEST_F(InputKeysTest, MouseButtonsAndTilt) {
  ScriptedInput::MoveMouse({40, 30});
  ScriptedInput::SetMouseButton(1, true);
  ScriptedInput::SetAcceleration({0.25f, -0.5f, -0.8f});
  // Scripted values wait for the frame to begin, so that all reads within one frame agree.
  EXPECT_EQ(Input::acceleration(), (Vector3{0, 0, 0})) << "nothing before the next frame";
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // An index with no such button reads false.
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_EQ(Input::mousePosition(), (Vector3{40, 30, 0}));
  EXPECT_EQ(Input::acceleration(), (Vector3{0.25f, -0.5f, -0.8f}));
}

TEST_F(InputKeysTest, ReleaseAllLetsGoOfEverything) {
  ScriptedInput::Press(KeyCode::W);
  // Ten seconds is far longer than the test runs, so the up edge below can only come from
  // ReleaseAll ending the hold early.
  ScriptedInput::Hold(KeyCode::Space, 10);
  ScriptedInput::SetAxis("RT", 1);
  // The keys must be seen as held for a frame first, so that letting go is a change from held to
  // up.
  Frames(1);
  ScriptedInput::ReleaseAll();
  Frames(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_EQ(Input::GetAxis("RT"), 0.0f);
}

TEST(KeyNames, NamesAndEnumeratorNamesResolve) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  // Spaced lower-case names and enumerator names lead to the same key, and single letters are
  // found in either case.
  const Case cases[] = {{"left shift", KeyCode::LeftShift}, {"LeftShift", KeyCode::LeftShift},
                        {"up", KeyCode::UpArrow},           {"UpArrow", KeyCode::UpArrow},
                        {"Escape", KeyCode::Escape},        {"a", KeyCode::A},
                        {"Q", KeyCode::Q},                  {"1", KeyCode::Alpha1},
                        {"f11", KeyCode::F11},              {"joystick button 3", KeyCode::JoystickButton3},
                        {"return", KeyCode::Return}};
  for (const Case& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.key) << c.name;
  // There is a left and a right shift, so the bare word names neither. An empty name finds nothing
  // as well.
  EXPECT_EQ(KeyCodeFromName("shift"), std::nullopt);
  EXPECT_EQ(KeyCodeFromName(""), std::nullopt);
  // Goes through each code from 0 to kKeyCodeCount - 1, so the codes must have no gaps and no two
  // keys may share a name: the lookup could return only one of them, and the other would fail.
  for (int k = 0; k < kKeyCodeCount; ++k) {
    auto key = static_cast<KeyCode>(k);
    EXPECT_EQ(KeyCodeFromName(KeyName(key)), key) << "round trip of " << KeyName(key);
  }
}

}  // namespace
}  // namespace dm
