// dustmark: the game's command line. Sets up logging, settings, the preference store and
// the scenes, then runs in a window, headless, or through a scenario file.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/game_scenes.h"
#include "app/headless_runner.h"
#include "app/prefs_system.h"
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

bool ApplySetting(const std::string& pair) {
  size_t eq = pair.find('=');
  if (eq == std::string::npos || eq == 0) {
    dm::Log::Error("--set takes key=value, got '" + pair + "'.");
    return false;
  }
  dm::Settings::Set(pair.substr(0, eq), pair.substr(eq + 1), dm::Settings::Source::CommandLine);
  return true;
}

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

}  // namespace

int main(int argc, char** argv) {
  dm::app::RunOptions options;
  std::string settingsFile;
  std::vector<std::string> sets;

  CLI::App cli{"Dustmark: arcade truck racing.\n"
               "Without options it opens a window and starts at the menu."};
  cli.add_flag("--headless", options.headless, "Run without window or sound: fixed frame time, as fast as possible");
  cli.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--seconds", options.seconds, "Stop after S seconds of frame time")->check(CLI::NonNegativeNumber);
  cli.add_option("--seed", options.seed, "Seed of the random source (same seed, same race)");
  cli.add_option("--frame-time", options.frameTime, "Fixed seconds per frame (default 1/60 when headless)")
      ->check(CLI::Range(0.001, 0.5));
  cli.add_option("--data-dir", options.dataDir, "Folder of the saved profile (default: $XDG_DATA_HOME/dustmark)");
  cli.add_option("--log-file", options.logFile, "Also write the log to FILE");
  cli.add_option("--settings", settingsFile, "Settings file of key = value lines (default: $XDG_CONFIG_HOME/dustmark/settings.ini)");
  cli.add_option("--set", sets, "Override one setting: --set key=value (repeatable)");
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to FILE (use with --frames)");
  cli.add_option("--scene", options.scene, "Open on the scene NAME (a track's name shows its grid) instead of the first");
  cli.add_option("--scenario", options.scenario, "Run the scenario FILE (in a window; with --headless, without); exit 0 when every expectation holds")
      ->check(CLI::ExistingFile);
  CLI11_PARSE(cli, argc, argv);

  if (!options.logFile.empty()) dm::Log::OpenFile(options.logFile);
  std::filesystem::path settingsPath = settingsFile.empty() ? dm::Settings::DefaultFile() : std::filesystem::path(settingsFile);
  if (!dm::Settings::LoadFile(settingsPath) && !settingsFile.empty()) {
    dm::Log::Warning("Settings file " + settingsFile + " could not be read; using defaults.");
  }
  for (const std::string& s : sets) {
    if (!ApplySetting(s)) return 2;
  }
  if (auto assets = dm::Settings::Raw("assets_dir")) dm::Resources::SetAssetsRoot(*assets);

  bool window = WantsWindow(options);
  dm::Application::SetHeadless(!window);
  if (options.frameTime <= 0 && !window) options.frameTime = 1.0 / 60.0;

  std::filesystem::path dataDir = options.dataDir.empty() ? dm::Prefs::DefaultDataDir() : std::filesystem::path(options.dataDir);
  dm::Prefs::Open(dataDir);

  dm::EngineConfig config;
  config.headless = !window;
  config.frameTime = options.frameTime > 0 ? options.frameTime : 1.0 / 60.0;
  config.seed = options.seed;
  dm::Engine& engine = dm::Engine::Init(config);
  engine.System<dm::app::PrefsSystem>();
  dm::Log::Info(dm::Str("Dustmark starting ", window ? "in a window" : "headless", ", seed ", dm::Random::seed(),
                        ", profile in ", dataDir.string()));

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  dm::app::RegisterGameScenes();
  if (options.scene.empty() || !dm::SceneManager::LoadScene(options.scene)) dm::SceneManager::LoadScene(0);

  int code = 0;
  if (window) {
    code = dm::app::RunWindowed(options);
  } else {
    dm::Renderer::InstallNull();  // the whole game runs, nothing is drawn
    code = options.scenario.empty() ? dm::app::RunHeadless(options) : dm::app::RunScenario(options.scenario, options);
  }
  dm::Engine::Shutdown();  // the preference system commits and closes the store
  return code;
}
