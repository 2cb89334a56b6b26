// dustmark: the game's command line. Sets up logging, settings, the preference store and
// the scenes, then runs in a window, headless, or through a scenario file.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/game_scenes.h"
#include "app/headless_runner.h"
#include "app/prefs_system.h"
#include "app/race_replay_save.h"
#include "app/race_runner.h"
#include "app/replay_playback.h"
#include "app/run_options.h"
#include "app/scenario_runner.h"
#include "app/window_runner.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"

namespace {

void OnSignal(int) { dm::app::RequestStop(); }

// Why no desktop window can be had, for the line that says which kind of run follows.
std::string NoDisplayReason() {
  if (const char* driver = std::getenv("SDL_VIDEODRIVER");
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    return dm::Str("SDL_VIDEODRIVER is '", driver, "'");
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return "DISPLAY and WAYLAND_DISPLAY are not set";
  return "the display cannot be used";
}

// Without a display the two kinds of run differ a lot (one draws, one does not), so the
// log says which one this is and how to get the other.
bool WantsWindow(const dm::app::RunOptions& o) {
  if (o.headless && (o.screenshot.empty() || !o.scenario.empty())) return false;
  const bool display = dm::app::DisplayAvailable();
  if (!o.scenario.empty()) {
    // A scenario in a window draws, so its screenshot lines work without a display too.
    if (!display) {
      dm::Log::Info(dm::Str("No display (", NoDisplayReason(), "): the scenario runs in a window on the offscreen "
                            "video driver; with --headless it would run without drawing."));
    }
    return true;
  }
  if (!o.screenshot.empty()) {
    // Screenshots render even without a display.
    if (!display) {
      dm::Log::Info(dm::Str("No display (", NoDisplayReason(), "): --screenshot opens a window on the offscreen "
                            "video driver and draws every frame; without --screenshot the run would be headless."));
    }
    return true;
  }
  if (!display) {
    dm::Log::Warning(dm::Str("No display (", NoDisplayReason(), "): running headless, nothing is drawn. "
                             "Pass --headless to say so, --screenshot FILE to draw on the offscreen video driver, "
                             "or run under a desktop session or xvfb-run."));
    return false;
  }
  return true;
}

// --race: the race, its table on stdout and its report; 0 when it ran.
int RunRaceCommand(const dm::app::RunOptions& o) {
  dm::app::RaceRequest request;
  request.level = o.raceLevel;
  request.racers = o.racers;
  request.laps = o.laps;
  request.autopilot = o.autopilot;
  request.seconds = o.seconds;
  dm::app::RaceResult result = dm::app::RunRace(request);
  if (!result.ran) {
    dm::Log::Error(result.error);
    return 2;
  }
  std::fputs(dm::app::RaceResultsTable(result).c_str(), stdout);
  if (!o.report.empty()) {
    std::FILE* file = std::fopen(o.report.c_str(), "wb");
    const std::string json = dm::app::RaceReportJson(result);
    if (!file || std::fwrite(json.data(), 1, json.size(), file) != json.size()) {
      if (file) std::fclose(file);
      dm::Log::Error(dm::Str("The race report could not be written to ", o.report, "; the results are above."));
      return 1;
    }
    std::fclose(file);
    dm::Log::Info("Race report written to " + o.report + ".");
  }
  if (!o.saveReplay.empty()) {
    std::string error;
    if (!dm::app::SaveRaceReplay(o.saveReplay, result, error)) {
      dm::Log::Error(error);
      return 1;
    }
    dm::Log::Info("Replay saved to " + o.saveReplay + "; play it with --replay " + o.saveReplay + ".");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  dm::app::ParsedCommandLine parsed = dm::app::ParseCommandLine(argc, argv);
  if (!parsed.run) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  dm::app::RunOptions& options = parsed.line.options;

  if (!options.logFile.empty()) dm::Log::OpenFile(options.logFile);
  // This run owns its settings until the engine starts, then hands them to it.
  dm::SettingsStore settings;
  std::string settingsError;
  if (!dm::app::ApplySettings(parsed.line, settings, settingsError)) {
    dm::Log::Error(settingsError);
    return 2;
  }
  if (auto assets = settings.Raw("assets_dir")) dm::Resources::SetAssetsRoot(*assets);

  // A replay file is read before anything starts: a bad one ends the run at once.
  dm::ReplayRecording replay;
  if (!options.replay.empty()) {
    std::string error;
    if (!dm::ReplayFile::Load(options.replay, replay, error)) {
      dm::Log::Error(error + "; nothing to play.");
      return 2;
    }
    if (options.seed == 0) options.seed = replay.race.seed;
  }

  bool window = WantsWindow(options);  // the engine is told below (EngineConfig::headless)
  // A headless race takes one frame per physics step: nothing is drawn, so frames between
  // the steps would only cost time.
  if (options.frameTime <= 0 && (options.raceLevel > 0 || (!options.replay.empty() && !window))) options.frameTime = 0.02;
  if (options.frameTime <= 0 && !window) options.frameTime = 1.0 / 60.0;

  std::filesystem::path dataDir = options.dataDir.empty() ? dm::Prefs::DefaultDataDir() : std::filesystem::path(options.dataDir);
  dm::Prefs::Open(dataDir);
  if (!options.replay.empty()) {
    // The replay sets up its race through the preferences: it works on a copy in memory so
    // that watching one never changes the saved profile.
    dm::Prefs::Close();
    dm::Log::Info("Replay: the profile is read but not written in this run.");
  }

  dm::EngineConfig config;
  config.headless = !window;
  config.frameTime = options.frameTime > 0 ? options.frameTime : 1.0 / 60.0;
  config.seed = options.seed;
  config.settings = std::move(settings);
  dm::Engine& engine = dm::Engine::Init(config);
  engine.System<dm::app::PrefsSystem>();
  dm::Log::Info(dm::Str("Dustmark starting ", window ? "in a window" : "headless", ", seed ", dm::Random::seed(),
                        ", profile in ", dataDir.string()));

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  dm::app::RegisterGameScenes();
  // A headless race opens its level's own scene, a replay its recorded race's.
  if (!options.replay.empty()) {
    std::string error;
    if (!dm::app::StartReplay(replay, error)) {
      dm::Log::Error("Cannot play the replay " + options.replay + ": " + error + ".");
      dm::Engine::Shutdown();
      return 2;
    }
  } else if (options.raceLevel == 0) {
    if (!options.scene.empty()) dm::app::PrepareSceneLevel(options.scene);
    if (options.scene.empty() || !dm::SceneManager::LoadScene(options.scene)) dm::SceneManager::LoadScene(0);
  }

  int code = 0;
  if (options.raceLevel > 0) {
    dm::Renderer::InstallNull();
    code = RunRaceCommand(options);
  } else if (window) {
    code = dm::app::RunWindowed(options);
  } else {
    dm::Renderer::InstallNull();  // the whole game runs, nothing is drawn
    if (!options.scenario.empty()) {
      code = dm::app::RunScenario(options.scenario, options);
    } else {
      code = options.replay.empty() ? dm::app::RunHeadless(options) : dm::app::RunHeadlessReplay(options);
    }
  }
  dm::Engine::Shutdown();  // the preference system commits and closes the store
  return code;
}
