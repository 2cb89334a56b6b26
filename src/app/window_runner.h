// The game in a window: SDL window with a GL context, the OpenGL renderer, the event pump
// and the real-time frame loop; screenshots on F12 and after the last frame.
#pragma once

#include "app/run_options.h"

namespace dm::app {

// True when a desktop display can be used (X11 or Wayland).
bool DisplayAvailable();
// Runs frames until the window closes, the game quits or a frame/second limit is reached;
// with a scenario, runs the scenario in the window instead.
// With no display (a screenshot run in CI) it draws on SDL's offscreen driver. Returns the
// exit code: 1 when the window or a requested screenshot could not be made.
int RunWindowed(const RunOptions& options);

}  // namespace dm::app
