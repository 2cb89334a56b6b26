// Headless frame loop.
#include "app/headless_runner.h"

#include <atomic>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace dm::app {
namespace {
// Atomic because a signal handler sets it through RequestStop while the loop reads it. It is never
// set back to false.
std::atomic<bool> gStop{false};
}

void RequestStop() { gStop = true; }
bool StopRequested() { return gStop; }

int RunHeadless(const RunOptions& options) {
  Engine& engine = Engine::Get();
  const double dt = engine.config().frameTime;
  long frame = 0;
  double elapsed = 0;
  if (options.frames < 0 && options.seconds < 0) {
    Log::Info("Running headless until the game quits or Ctrl-C; --seconds or --frames stop it sooner.");
  }
  while (!gStop && !engine.quitRequested()) {
    if (options.frames >= 0 && frame >= options.frames) break;
    // Half a frame of slack absorbs rounding in the sum: at dt 0.02 and a limit of 1 s, 49 frames
    // give 0.98 + 0.01 and go on, 50 give about 1.01 and stop.
    if (options.seconds >= 0 && elapsed + dt * 0.5 >= options.seconds) break;
    engine.Frame(dt);
    ++frame;
    elapsed += dt;
  }
  Log::Info(Str("Headless run ended after ", frame, " frames (", elapsed, " s, game time ", Time::time(),
                " s) in scene '", SceneManager::GetActiveScene().name, "'."));
  return 0;
}

}  // namespace dm::app
