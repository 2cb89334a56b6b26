// Scenarios run against the live game: a parsed script's commands in turn, stopping at the
// first that does not hold, headless or in a window. The language is in scenario.h.
#pragma once

#include <string>

#include "app/run_options.h"
#include "app/scenario.h"
#include "app/scenario_commands.h"

namespace dm::app {

struct ScenarioResult {
  bool passed = false;
  int failedLine = 0;   // 0 when passed, or when the file could not be used at all
  std::string message;  // "FILE:LINE: reason" when failed
  int commandsRun = 0;
};

// Runs the commands against the running engine, one frame at the engine's frame time at a
// time, through FRAME (empty: a headless Engine::Frame). Starts without stepping; the caller
// decides whether a first frame runs.
ScenarioResult RunScenarioCommands(const Scenario& scenario, const ScenarioFrame& frame = {});

// `dustmark --scenario FILE`: reads and parses FILE, runs one frame so the first scene is in
// place, runs the commands, prints the outcome and returns 0 (all held) or 1. FRAME is how a
// frame runs (the window runner's pumps events and swaps; empty: headless). With the setting
// "scenario_test_scene" on, a small built-in scene "ScenarioTest" is loaded first (used by
// the project's own scenario tests).
int RunScenario(const std::string& path, const RunOptions& options, const ScenarioFrame& frame = {});

// The built-in scene: a status text "StatusText" ("Waiting"), a button "SaveButton" that sets
// the text to "Saved", adds 1 to the int preference "ScenarioClicks", shows "ResultPanel" and
// logs "Scenario test scene: saved"; Escape sets the text to "Escape pressed"; the object
// "ScenarioProbe" binds "Reset" (text back to "Waiting", panel hidden).
void RegisterScenarioTestScene();
inline constexpr const char* kScenarioTestScene = "ScenarioTest";

}  // namespace dm::app
