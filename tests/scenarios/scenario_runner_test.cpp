// Scenarios run against the built-in test scene in this process: a passing script, and a
// failing line for each kind of expectation, named by its line and a reason a person can act on.
#include <gtest/gtest.h>

#include "app/scenario_runner.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine_fixture.h"

namespace dm::app {
namespace {

class ScenarioRunnerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prefs::DeleteAll();
    RegisterScenarioTestScene();
    SceneManager::LoadScene(kScenarioTestScene);
    Frames(1);
  }
  void TearDown() override {
    Prefs::DeleteAll();
    EngineTest::TearDown();
  }
  ScenarioResult Run(const std::string& text) { return RunScenarioCommands(ParseScenario(text, "t.scenario")); }
};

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
  EXPECT_NEAR(Time::time, 1 / 60.0 + 2 / 60.0 + 1.5, 1e-4) << "the scene's first frame, two for the key, then the wait";
}

TEST_F(ScenarioRunnerTest, KeyHeldForSecondsRunsUntilReleased) {
  double before = Time::timeAsDouble;
  ScenarioResult r = Run("key space 0.5\n");
  EXPECT_TRUE(r.passed) << r.message;
  EXPECT_NEAR(Time::timeAsDouble - before, 0.5 + 1 / 60.0, 1e-6) << "held for 30 frames, then the release frame";
}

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
  };
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    ScenarioResult r = Run(c.script);
    EXPECT_FALSE(r.passed) << c.script;
    EXPECT_EQ(r.failedLine, c.line) << c.script;
    EXPECT_EQ(r.message.rfind("t.scenario:" + std::to_string(c.line) + ": ", 0), 0u) << r.message;
    EXPECT_NE(r.message.find(c.reason), std::string::npos) << c.script << " gave: " << r.message;
    EXPECT_EQ(r.commandsRun, c.line) << "stops at the first failure";
  }
}

TEST_F(ScenarioRunnerTest, WaitFailsInsteadOfHangingWhenGameTimeStands) {
  Time::timeScale = 0;
  ScenarioResult r = Run("wait 1\n");
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.message.find("game time stood still for 30 s (time scale 0)"), std::string::npos) << r.message;
}

TEST_F(ScenarioRunnerTest, WaitUntilSceneSeesALoadHappen) {
  SceneManager::Register("Elsewhere", -1, [] {});
  SceneManager::LoadScene("Elsewhere");
  ScenarioResult r = Run("wait-until-scene Elsewhere 1\nexpect-scene Elsewhere\n");
  EXPECT_TRUE(r.passed) << r.message;
}

}  // namespace
}  // namespace dm::app
