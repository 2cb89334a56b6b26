// Scenarios: a plain text script, one command a line, run against the live game headless.
// The parser stands alone (tests use it); the runner steps the engine and checks each
// expectation in turn, stopping at the first that does not hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/run_options.h"

namespace dm::app {

struct ScenarioCommand {
  enum class Kind {
    Wait,            // wait SECONDS
    WaitUntilScene,  // wait-until-scene NAME [TIMEOUT]
    Click,           // click NAME
    Key,             // key NAME [SECONDS]
    SetPref,         // set-pref int|float|string KEY VALUE
    ExpectPref,      // expect-pref KEY VALUE
    ExpectText,      // expect-text NAME TEXT
    ExpectActive,    // expect-active NAME true|false
    ExpectLog,       // expect-log TEXT
    ExpectScene,     // expect-scene NAME
    Call,            // call NAME OPERATION
  };
  enum class PrefType { Int, Float, String };

  Kind kind = Kind::Wait;
  int line = 0;        // 1-based line in the file
  std::string source;  // the line as written, for messages
  std::string name;    // object, scene, key or preference key
  std::string value;   // text, preference value or operation
  PrefType prefType = PrefType::String;
  double seconds = 0;  // wait, key hold (0: one frame), wait-until-scene timeout
  bool flag = false;   // expect-active
};

struct ScenarioError {
  int line = 0;
  std::string message;
};

struct Scenario {
  std::string path;
  std::vector<ScenarioCommand> commands;
  std::vector<ScenarioError> errors;  // empty when every line parsed
};

// Default time a wait-until-scene gives the load (seconds of frame time).
inline constexpr double kDefaultSceneTimeout = 30;

// Parses TEXT (named PATH in messages). Every bad line is reported; the good ones are kept.
Scenario ParseScenario(std::string_view text, const std::string& path = "<scenario>");

struct ScenarioResult {
  bool passed = false;
  int failedLine = 0;   // 0 when passed, or when the file could not be used at all
  std::string message;  // "FILE:LINE: reason" when failed
  int commandsRun = 0;
};

// Runs the commands against the running engine, one frame at the engine's frame time at a
// time. Starts without stepping; the caller decides whether a first frame runs.
ScenarioResult RunScenarioCommands(const Scenario& scenario);

// `dustmark --scenario FILE`: reads and parses FILE, runs one frame so the first scene is in
// place, runs the commands, prints the outcome and returns 0 (all held) or 1. With the
// setting "scenario_test_scene" on, a small built-in scene "ScenarioTest" is loaded first
// (used by the project's own scenario tests).
int RunScenario(const std::string& path, const RunOptions& options);

// The built-in scene: a status text "StatusText" ("Waiting"), a button "SaveButton" that sets
// the text to "Saved", adds 1 to the int preference "ScenarioClicks", shows "ResultPanel" and
// logs "Scenario test scene: saved"; Escape sets the text to "Escape pressed"; the object
// "ScenarioProbe" binds "Reset" (text back to "Waiting", panel hidden).
void RegisterScenarioTestScene();
inline constexpr const char* kScenarioTestScene = "ScenarioTest";

}  // namespace dm::app
