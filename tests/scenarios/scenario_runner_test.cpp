// Scenarios run against the built-in test scene in this process: a passing script, and a
// failing line for each kind of expectation, named by its line and a reason a person can act on.
#include <gtest/gtest.h>

#include <vector>

#include "app/scenario_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "engine_fixture.h"
#include "race/autopilot.h"

namespace dm::app {
namespace {

// Shows the test scene's result panel and sets its status text after a number of frames;
// frames, not game time, so it acts while the game clock is frozen (as a pop-up would).
class ShowLater : public Component {
 public:
  int framesLeft = 10;
  void Update() override {
    // An object set to 5 counts down 4, 3, 2, 1, 0 over five updates and returns from each. The
    // sixth update reaches -1 and acts, and the first test then keeps it from acting again.
    if (framesLeft < 0 || --framesLeft >= 0) return;
    for (const auto& go : GameObject::All()) {
      if (go->name() == "ResultPanel") go->SetActive(true);
      if (go->name() == "StatusText") go->GetComponent<Text>()->SetText("Later");
    }
  }
};

// Stands in for the computer driver: records what it was asked, or refuses with REFUSAL.
class FakeDriver : public Component {
 public:
  // Requests are recorded before the refusal is looked at, so a refused one is listed too.
  std::vector<bool> asked;
  std::string refusal;
  void Awake() override {
    // The hook captures this component and is installed under it as owner, so it must not outlive
    // it. AutopilotAsksTheInstalledDriverUntilItIsGone checks that.
    Autopilot::Install(this, [this](bool on) -> std::optional<std::string> {
      asked.push_back(on);
      if (!refusal.empty()) return refusal;
      return std::nullopt;
    });
  }
};

// Starts a test on the built-in scene with no stored preferences. Preferences are wiped after the
// test as well as before it, so one test's values cannot change the type checks or counts of the
// next.
class ScenarioRunnerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prefs::DeleteAll();
    // The scene has to be registered before it can be loaded by name.
    RegisterScenarioTestScene();
    SceneManager::LoadScene(kScenarioTestScene);
    // This one frame counts in the game time: the first test includes it as 1/60 s in its sum.
    Frames(1);
  }
  void TearDown() override {
    Prefs::DeleteAll();
    EngineTest::TearDown();
  }
  // The name given to the parser is what failure messages start with, as in "t.scenario:3: ".
  ScenarioResult Run(const std::string& text) { return RunScenarioCommands(ParseScenario(text, "t.scenario")); }
};

// A full passing script. The comment at its top is not a command, so 19 commands are counted, and
// the second half shows that Reset brings back "Waiting" and the hidden panel, which the failure
// table relies on.
TEST_F(ScenarioRunnerTest, ClickChecksTextPreferenceAndLog) {
  ScenarioResult r = Run(R"(# the test scene's one button
expect-scene ScenarioTest
expect-text StatusText Waiting
expect-active ResultPanel false
click SaveButton
expect-text StatusText "Saved"
expect-active ResultPanel true
expect-active Canvas/ResultPanel/ResultText true
expect-pref ScenarioClicks 1
expect-log Scenario test scene: saved
key escape
expect-text StatusText "Escape pressed"
call ScenarioProbe Reset
expect-text StatusText Waiting
expect-active ResultPanel false
set-pref float MasterVolume 0.3
expect-pref MasterVolume 0.3
set-pref string AutoAcceleration "True"
expect-pref AutoAcceleration True
wait 1.5
)");
  EXPECT_TRUE(r.passed) << r.message;
  EXPECT_EQ(r.commandsRun, 19);
  // 1/60 + 2/60 + 1.5 is 1.55 s. Clicks, calls and expectations add nothing to the sum, and the
  // tolerance is far below one frame (about 0.0167 s), so a single extra frame would fail here.
  EXPECT_NEAR(Time::time(), 1 / 60.0 + 2 / 60.0 + 1.5, 1e-4) << "the scene's first frame, two for the key, then the wait";
}

TEST_F(ScenarioRunnerTest, KeyHeldForSecondsRunsUntilReleased) {
  // The scene's first frame has already run, so the test measures a difference and not the clock
  // itself.
  double before = Time::timeAsDouble();
  ScenarioResult r = Run("key space 0.5\n");
  EXPECT_TRUE(r.passed) << r.message;
  EXPECT_NEAR(Time::timeAsDouble() - before, 0.5 + 1 / 60.0, 1e-6) << "held for 30 frames, then the release frame";
}

// Runs one short script per case and checks where it stopped and why. The reasons are fragments
// looked up inside the message, so a case may leave out the ends of a long text.
TEST_F(ScenarioRunnerTest, FailingLinesNameTheLineAndTheReason) {
  struct Case {
    const char* script;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"expect-scene ScenarioTest\nexpect-scene Menu\n", 2, "the scene is 'ScenarioTest', expected 'Menu'"},
      {"expect-text StatusText Saved\n", 1, "'StatusText' shows \"Waiting\", expected \"Saved\""},
      {"expect-text Nobody x\n", 1, "no object named 'Nobody'"},
      {"expect-text SaveButton Save\n", 1, "'SaveButton' has no Text widget"},
      {"expect-active ResultPanel true\n", 1, "'ResultPanel' is not active, expected active"},
      {"expect-active Ghost false\n", 1, "no object named 'Ghost'"},
      {"click Nothing\n", 1, "no active button, toggle or pointer target"},
      {"click ResultPanel\n", 1, "'ResultPanel' exists but is not active"},
      {"expect-pref ScenarioClicks 1\n", 1, "no preference 'ScenarioClicks' is stored"},
      {"click SaveButton\nexpect-pref ScenarioClicks 2\n", 2, "'ScenarioClicks' is the int 1, expected 2"},
      {"set-pref string Name Rex\nexpect-pref Name Max\n", 2, "is the string \"Rex\", expected \"Max\""},
      {"set-pref float Vol 0.5\nexpect-pref Vol 0.25\n", 2, "is the float 0.5, expected 0.25"},
      {"expect-log never logged\n", 1, "no log line contains \"never logged\""},
      {"call ScenarioProbe Explode\n", 1, "no component of 'ScenarioProbe' binds an operation 'Explode'"},
      {"wait-until-scene Menu 0.5\n", 1, "scene 'Menu' did not load (timed out after 0.5 s"},
      {"wait-until-active ResultPanel 0.5\n", 1,
       "'ResultPanel' did not become active (timed out after 0.5 s; last seen: not active)"},
      {"wait-until-active Ghost 0.1\n", 1, "'Ghost' did not become active (timed out after 0.1 s; last seen: no object named 'Ghost')"},
      {"wait-until-text StatusText Saved 0.5\n", 1,
       "'StatusText' did not show \"Saved\" (timed out after 0.5 s; last seen: \"Waiting\")"},
      {"wait-until-text SaveButton Save 0.1\n", 1, "(timed out after 0.1 s; last seen: 'SaveButton' has no Text widget)"},
      {"expect-time-scale 0\n", 1, "the time scale is 1, expected 0"},
      {"click SaveButton\nexpect-pref ScenarioClicks >= 2\n", 2, "'ScenarioClicks' is the int 1, expected >= 2"},
      {"click SaveButton\nexpect-pref ScenarioClicks <= 0\n", 2, "'ScenarioClicks' is the int 1, expected <= 0"},
      {"set-pref float Vol 0.5\nexpect-pref Vol <= 0.25\n", 2, "'Vol' is the float 0.5, expected <= 0.25"},
      {"set-pref float Vol 0.5\nexpect-pref Vol >= 0.75\n", 2, "'Vol' is the float 0.5, expected >= 0.75"},
      {"set-pref string Name 7\nexpect-pref Name >= 5\n", 2, "is the string \"7\"; >= compares ints and floats only"},
      {"expect-pref Nothing <= 5\n", 1, "no preference 'Nothing' is stored"},
      {"click SaveButton\nset-pref float ScenarioClicks 2.5\n", 2,
       "preference 'ScenarioClicks' is stored as int; set-pref float would change its type (use set-pref int)"},
      {"set-pref string Name Rex\nset-pref int Name 3\n", 2, "'Name' is stored as string; set-pref int would change"},
      {"autopilot on\n", 1, "autopilot: no computer driver can take the player's truck"},
      {"autopilot off\n", 1, "autopilot: no computer driver can take the player's truck"},
      {"screenshot shot.png\n", 1, "screenshot: a headless run draws no picture"},
      {"wait-until-active Ghost|ResultPanel 0.1\n", 1,
       "none of 'Ghost|ResultPanel' became active (timed out after 0.1 s; last seen: no object named 'Ghost', "
       "'ResultPanel' not active)"},
      {"expect-balance StatusText Coins\n", 1, "no preference 'Coins' is stored"},
      {"set-pref string Coins 5\nexpect-balance StatusText Coins\n", 2, "'Coins' is stored as string, not as an int balance"},
      {"set-pref int Coins 1500\nexpect-balance StatusText Coins\n", 2,
       "'StatusText' shows \"Waiting\", but 'Coins' holds 1500 (\" 1,500\")"},
      {"set-pref int Coins 1500\nexpect-balance SaveButton Coins\n", 2, "'SaveButton' has no Text widget"},
  };
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    // An ASSERT, because the remaining cases would mean nothing on a scene that could not be
    // reset.
    ASSERT_TRUE(Run("call ScenarioProbe Reset\n").passed) << "each case starts on the scene as built";
    ScenarioResult r = Run(c.script);
    EXPECT_FALSE(r.passed) << c.script;
    EXPECT_EQ(r.failedLine, c.line) << c.script;
    // With a start position of 0, rfind can match at the very beginning and nowhere else, so this
    // tests for a prefix.
    EXPECT_EQ(r.message.rfind("t.scenario:" + std::to_string(c.line) + ": ", 0), 0u) << r.message;
    EXPECT_NE(r.message.find(c.reason), std::string::npos) << c.script << " gave: " << r.message;
    // The failing command is counted as run. The count equals the line number because these
    // scripts have one command on every line, with no blanks or comments.
    EXPECT_EQ(r.commandsRun, c.line) << "stops at the first failure";
  }
}

TEST_F(ScenarioRunnerTest, NewCommandsHoldWhenTheGameAgrees) {
  // Several scripts sit on an edge. A float 0.3 widened to double is slightly above 0.3, yet "<=
  // 0.3" must hold. 16777217 is 2^24 + 1, which a float cannot hold: rounding the stored int to
  // 16777216 would break ">=". A quoted ">=" is plain text to match, not a comparison.
  const char* scripts[] = {
      "expect-time-scale 1\n",
      "wait-until-active SaveButton 0\nwait-until-text StatusText Waiting 0\n",  // already true: no frame needed
      "click SaveButton\nexpect-pref ScenarioClicks >= 1\nexpect-pref ScenarioClicks <= 1\nexpect-pref ScenarioClicks >= -3\n",
      "set-pref float Vol 0.3\nexpect-pref Vol <= 0.3\nexpect-pref Vol >= 0.3\nexpect-pref Vol <= 0.31\n",
      "set-pref int Big 16777217\nexpect-pref Big >= 16777217\n",
      "set-pref string Title \">= 5\"\nexpect-pref Title \">=\" 5\n",
      "wait-frames 0\nwait-frames 3\n",
  };
  for (const char* script : scripts) {
    Prefs::DeleteAll();
    ScenarioResult r = Run(script);
    EXPECT_TRUE(r.passed) << script << " gave: " << r.message;
  }
}

// Either end of a race will do: the wait holds once one of the names is active, and says which.
TEST_F(ScenarioRunnerTest, WaitUntilActiveWithAlternativesHoldsForAnyOneAndLogsIt) {
  // The panel opens on the component's sixth update, well inside the one second (60 frames) the
  // wait allows.
  GameObject::Create("Later")->AddComponent<ShowLater>()->framesLeft = 5;
  // 'Ghost' does not exist at any point. A missing name must not end the wait while another name
  // can still come true.
  ScenarioResult r = Run("wait-until-active Ghost|ResultPanel 1\n");
  EXPECT_TRUE(r.passed) << r.message;
  EXPECT_TRUE(Log::Contains("Scenario: 'ResultPanel' became active"));
}

// A wallet is read as the game writes a balance, and the figure seen is logged for a later run.
TEST_F(ScenarioRunnerTest, ExpectBalanceReadsTheStoredIntAsTheWalletShowsIt) {
  struct Case {
    int stored;
    const char* shown;
  };
  // The shown form has a leading space and commas between groups of three digits. Zero and a
  // negative number below a thousand get no comma.
  for (const Case& c : {Case{12500, " 12,500"}, Case{0, " 0"}, Case{-499, " -499"}, Case{1000000, " 1,000,000"}}) {
    Prefs::DeleteAll();
    // The test writes the label itself, so the label and the preference are set separately and the
    // command has to compare them.
    for (const auto& go : GameObject::All()) {
      if (go->name() == "StatusText") go->GetComponent<Text>()->SetText(c.shown);
    }
    ScenarioResult r = Run("set-pref int Coins " + std::to_string(c.stored) + "\nexpect-balance StatusText Coins\n");
    EXPECT_TRUE(r.passed) << c.stored << ": " << r.message;
    // The shown text brings its own leading space, so the pieces join as "shows the balance 12,500
    // held in 'Coins'".
    EXPECT_TRUE(Log::Contains(std::string("shows the balance") + c.shown + " held in 'Coins'")) << c.stored;
  }
}

TEST_F(ScenarioRunnerTest, WaitFramesRunsFramesWhateverTheTimeScale) {
  // Scale 0 would stall a wait on game time and scale 3 would shorten one. A wait on frames must
  // give 7 in all three.
  for (float scale : {0.0f, 1.0f, 3.0f}) {
    Time::SetTimeScale(scale);
    const auto frames = Time::frameCount();
    // to_string writes 3 as "3.000000", so the script also needs the time scale to be compared as
    // a number and not as text.
    ScenarioResult r = Run("wait-frames 7\nexpect-time-scale " + std::to_string(scale) + "\n");
    EXPECT_TRUE(r.passed) << r.message;
    EXPECT_EQ(Time::frameCount() - frames, 7) << "time scale " << scale;
  }
}

TEST_F(ScenarioRunnerTest, WaitUntilActivePassesWhileTheGameClockIsFrozen) {
  GameObject::Create("Later")->AddComponent<ShowLater>()->framesLeft = 10;
  // Game time stops here while frames go on, so the waits below can end only if their limits do
  // not depend on the game clock.
  Time::SetTimeScale(0);
  const double gameTime = Time::timeAsDouble();
  const auto frames = Time::frameCount();
  // The panel and the text change in the same update, so the second wait finds its text already
  // there.
  ScenarioResult r = Run("wait-until-active ResultPanel 1\nwait-until-text StatusText Later 1\nexpect-time-scale 0\n");
  EXPECT_TRUE(r.passed) << r.message;
  // Exact equality is meant: with the scale at 0 no frame may add even a rounding error.
  EXPECT_EQ(Time::timeAsDouble(), gameTime) << "the clock stayed frozen";
  // Ten updates count down and the eleventh opens the panel. The margin of one leaves open on
  // which side of that frame the wait notices it.
  EXPECT_NEAR(static_cast<double>(Time::frameCount() - frames), 11, 1) << "it waited for the panel, then stopped";
}

TEST_F(ScenarioRunnerTest, WaitUntilActiveTimesOutOnItsLineAfterItsFrameTime) {
  // A thousand updates lie far beyond the 15 frames of the wait, so the panel stays hidden until
  // the time-out.
  GameObject::Create("Later")->AddComponent<ShowLater>()->framesLeft = 1000;
  Time::SetTimeScale(0);
  const auto frames = Time::frameCount();
  ScenarioResult r = Run("expect-active ResultPanel false\n\nwait-until-active ResultPanel 0.25\nexpect-scene Never\n");
  EXPECT_FALSE(r.passed);
  EXPECT_EQ(r.failedLine, 3);
  // The whole message is compared here: the place and reason, then the command itself on a second
  // line, indented by four spaces.
  EXPECT_EQ(r.message,
            "t.scenario:3: 'ResultPanel' did not become active (timed out after 0.25 s; last seen: not active)\n"
            "    wait-until-active ResultPanel 0.25");
  EXPECT_EQ(Time::frameCount() - frames, 15) << "0.25 s of frames at 60 per second, frozen clock or not";
}

TEST_F(ScenarioRunnerTest, AClosedWindowEndsWaitsWithAReason) {
  int framesLeft = 3;
  // Stands in for the window's frame loop. It runs a real engine frame and returns false when the
  // window is gone: from 3, the first two calls return true and the third returns false.
  auto frame = [&framesLeft](double dt) {
    Engine::Get().Frame(dt);
    return --framesLeft > 0;
  };
  struct Case {
    const char* script;
    const char* reason;
  };
  // Every script needs more than three frames. A key press takes two, so the window closes during
  // the second press.
  const Case cases[] = {
      {"wait-frames 10\n", "the window was closed"},
      {"wait 5\n", "the window was closed"},
      {"wait-until-active ResultPanel 5\n", "(the window was closed; last seen: not active)"},
      {"key space\nkey space\n", "the window was closed"},
  };
  for (const Case& c : cases) {
    // The lambda holds this counter by reference, so it has to be refilled for each case or the
    // next one would end on its first frame.
    framesLeft = 3;
    ScenarioResult r = RunScenarioCommands(ParseScenario(c.script, "t.scenario"), frame);
    EXPECT_FALSE(r.passed) << c.script;
    EXPECT_NE(r.message.find(c.reason), std::string::npos) << c.script << " gave: " << r.message;
  }
}

TEST_F(ScenarioRunnerTest, AutopilotAsksTheInstalledDriverUntilItIsGone) {
  GameObject* owner = GameObject::Create("Driver");
  // Adding the component has to run Awake, which installs the hook, before the script's first
  // command asks for a driver.
  auto* driver = owner->AddComponent<FakeDriver>();
  ScenarioResult r = Run("autopilot on\nwait-frames 2\nautopilot off\n");
  EXPECT_TRUE(r.passed) << r.message;
  // The driver is asked once per command; the two frames between them do not repeat the request.
  EXPECT_EQ(driver->asked, (std::vector<bool>{true, false}));

  // A refusal is passed on word for word as the reason, behind the usual file and line.
  driver->refusal = "autopilot: the player's truck has finished";
  r = Run("autopilot on\n");
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.message.find("t.scenario:1: autopilot: the player's truck has finished"), std::string::npos) << r.message;

  // A null owner is not the one that installed the hook, so the call must change nothing.
  Autopilot::Uninstall(nullptr);
  EXPECT_TRUE(Autopilot::Installed()) << "only its owner removes a hook";
  Destroy(owner);
  // The check comes after a frame so that the destruction has taken effect. The driver pointer is
  // not used from here on.
  Frames(1);
  EXPECT_FALSE(Autopilot::Installed()) << "the hook ends with its component";
  r = Run("autopilot on\n");
  EXPECT_NE(r.message.find(Autopilot::kNoDriver), std::string::npos) << r.message;
}

// Wait counts game time, which does not move at scale 0, so it needs a limit of its own. The
// message gives the time scale as the clue.
TEST_F(ScenarioRunnerTest, WaitFailsInsteadOfHangingWhenGameTimeStands) {
  Time::SetTimeScale(0);
  ScenarioResult r = Run("wait 1\n");
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.message.find("game time stood still for 30 s (time scale 0)"), std::string::npos) << r.message;
}

TEST_F(ScenarioRunnerTest, WaitUntilSceneSeesALoadHappen) {
  // An empty builder is enough, since both commands look at the scene's name and not at its
  // objects.
  SceneManager::Register("Elsewhere", -1, [] {});
  SceneManager::LoadScene("Elsewhere");
  // No frame runs between the load request and the script, so the wait itself has to carry the
  // load through.
  ScenarioResult r = Run("wait-until-scene Elsewhere 1\nexpect-scene Elsewhere\n");
  EXPECT_TRUE(r.passed) << r.message;
}

}  // namespace
}  // namespace dm::app
