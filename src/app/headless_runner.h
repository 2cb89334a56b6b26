// The game without window or audio device: fixed frame time, as fast as the machine goes.
#pragma once

#include "app/run_options.h"

namespace dm::app {

// Runs frames until the game quits or a frame/second limit is reached; returns the exit code.
int RunHeadless(const RunOptions& options);
// Stops the loop cleanly (signal handlers): the preference store is committed on the way out.
void RequestStop();
bool StopRequested();

}  // namespace dm::app
