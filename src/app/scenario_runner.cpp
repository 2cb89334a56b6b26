// The scenario runner: a file in, its commands run in order, one outcome line out.
#include "app/scenario_runner.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"

namespace dm::app {

ScenarioResult RunScenarioCommands(const Scenario& scenario, const ScenarioFrame& frame) {
  ScenarioResult result;
  // A scenario with any bad line runs none of its commands; the result carries the first error
  // only.
  if (!scenario.errors.empty()) {
    const ScenarioError& e = scenario.errors.front();
    result.failedLine = e.line;
    result.message = Str(scenario.path, ":", e.line, ": ", e.message);
    return result;
  }
  // One object serves the whole run, so poses noted by one command and a closed window are known
  // to those after it.
  ScenarioCommands commands(frame);
  for (const ScenarioCommand& c : scenario.commands) {
    auto failure = commands.Execute(c);
    // Counted before the test, so a command that fails is included.
    ++result.commandsRun;
    if (failure) {
      result.failedLine = c.line;
      result.message = Str(scenario.path, ":", c.line, ": ", *failure, "\n    ", c.source);
      return result;
    }
  }
  // Reached only when no command failed, which also holds for an empty list.
  result.passed = true;
  return result;
}

int RunScenario(const std::string& path, const RunOptions&, const ScenarioFrame& frame) {
  auto text = Resources::ReadFile(path);
  if (!text) {
    Log::Error("Scenario " + path + " could not be read.");
    return 1;
  }
  Scenario scenario = ParseScenario(*text, path);
  // Unlike RunScenarioCommands this logs every error, and it returns before a scene is loaded or a
  // frame stepped.
  if (!scenario.errors.empty()) {
    for (const ScenarioError& e : scenario.errors) Log::Error(Str(path, ":", e.line, ": ", e.message));
    return 1;
  }
  if (scenario.commands.empty()) Log::Warning("Scenario " + path + " has no commands; nothing was checked.");
  if (Settings::GetBool("scenario_test_scene", false)) {
    RegisterScenarioTestScene();
    SceneManager::LoadScene(kScenarioTestScene);
  }
  // The first scene comes in at the end of a frame.
  const double dt = Engine::Get().config().frameTime;
  bool open = true;
  if (frame) {
    // The caller's function steps this frame as well, so a window closed during it is noticed
    // before the first command.
    open = frame(dt);
  } else {
    Engine::Get().Frame(dt);
  }
  if (!open) {
    Log::Error("Scenario " + path + " did not run: the window was closed.");
    return 1;
  }
  ScenarioResult r = RunScenarioCommands(scenario, frame);
  if (!r.passed) {
    Log::Error("Scenario failed: " + r.message);
    return 1;
  }
  Log::Info(Str("Scenario ", path, " passed: ", r.commandsRun, " commands, ", Time::timeAsDouble(),
                " s of game time, scene '", SceneManager::GetActiveScene().name, "'."));
  return 0;
}

}  // namespace dm::app
