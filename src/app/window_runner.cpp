// Window frame loop.
#include "app/window_runner.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/headless_runner.h"
#include "app/scenario_runner.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/input/input_system.h"
#include "engine/platform/sdl_window.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"

namespace dm::app {
namespace {

// A frame longer than this (a breakpoint, a dragged window) counts as this long.
constexpr double kLongestFrame = 0.25;

std::filesystem::path F12Path(const RunOptions& options) {
  std::filesystem::path dir = options.dataDir.empty() ? Prefs::DefaultDataDir() : std::filesystem::path(options.dataDir);
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return dir / "screenshots" / (std::string("dustmark-") + stamp + ".png");
}

}  // namespace

bool DisplayAvailable() { return SdlWindow::DisplayAvailable(); }

int RunWindowed(const RunOptions& options) {
  WindowSettings ws;
  ws.width = std::clamp(Settings::GetInt("window_width", 1280), 320, 7680);
  ws.height = std::clamp(Settings::GetInt("window_height", 720), 240, 4320);
  ws.fullscreen = Settings::GetBool("fullscreen", false);
  ws.vsync = Settings::GetBool("vsync", true);
  SdlWindow* window = SdlWindow::Open(ws);
  Renderer* renderer = window ? Renderer::InstallOpenGl() : nullptr;
  if (!renderer) {
    SdlWindow::Close();
    if (!options.screenshot.empty()) {
      Log::Error(Str("No screenshot: no window with OpenGL 3.3 could be opened for '", options.screenshot, "'."));
      return 1;
    }
    Log::Warning("No window could be opened: running headless instead.");
    Application::SetHeadless(true);
    Renderer::InstallNull();
    return options.scenario.empty() ? RunHeadless(options) : RunScenario(options.scenario, options);
  }
  InputSystem::ConnectWindow();

  const int f12 = SdlWindow::AddEventListener([&options](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat && Renderer::Current())
      Renderer::Current()->RequestScreenshot(F12Path(options));
  });

  if (!options.scenario.empty()) {
    // The scenario steps its own frames at the engine's fixed frame time; the window only
    // adds the event pump and the swap, and ends the run when it is closed.
    const int code = RunScenario(options.scenario, options, [window](double dt) {
      window->PumpEvents();
      if (window->quitRequested()) return false;
      Engine::Get().Frame(dt);
      window->SwapBuffers();
      return true;
    });
    SdlWindow::RemoveEventListener(f12);
    SdlWindow::Close();
    return code;
  }

  Engine& engine = Engine::Get();
  const bool fixedStep = options.frameTime > 0;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  long frame = 0;
  double elapsed = 0;
  bool shotRequested = false;
  while (!StopRequested() && !engine.quitRequested()) {
    if (options.frames >= 0 && frame >= options.frames) break;
    if (options.seconds >= 0 && elapsed >= options.seconds) break;
    window->PumpEvents();
    if (window->quitRequested()) break;
    const Clock::time_point now = Clock::now();
    const double real = std::chrono::duration<double>(now - last).count();
    last = now;
    const double dt = fixedStep ? options.frameTime : std::min(real, kLongestFrame);
    const bool lastFrame = (options.frames >= 0 && frame + 1 >= options.frames) ||
                           (options.seconds >= 0 && elapsed + dt >= options.seconds);
    if (lastFrame && !options.screenshot.empty()) {
      renderer->RequestScreenshot(options.screenshot);
      shotRequested = true;
    }
    engine.Frame(dt);
    window->SwapBuffers();
    ++frame;
    elapsed += dt;
  }
  if (!options.screenshot.empty() && !shotRequested && Renderer::Current()) {
    // No known last frame (no limit given, or the game quit): draw the final state once more.
    Renderer::Current()->RequestScreenshot(options.screenshot);
    Renderer::Current()->OnRender();
  }
  int code = 0;
  if (!options.screenshot.empty()) {
    const Renderer* r = Renderer::Current();
    if (!r || r->lastScreenshot() != std::filesystem::path(options.screenshot)) {
      Log::Error(Str("The screenshot '", options.screenshot, "' was not written."));
      code = 1;
    }
  }
  // Wall clock beside frame time: with a fixed step the two differ, and only the wall
  // clock says how fast frames were drawn.
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  Log::Info(Str("Window run ended after ", frame, " frames (", elapsed, " s of frame time; drawn in ", wall, " s, ",
                wall > 0 ? frame / wall : 0.0, " frames per second)."));
  SdlWindow::RemoveEventListener(f12);
  SdlWindow::Close();
  return code;
}

}  // namespace dm::app
