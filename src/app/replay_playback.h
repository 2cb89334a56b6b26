// Playing a saved replay (--replay FILE): the recorded race's scene rebuilt from the file's
// set-up with the recorded racers, its frames played back by the scene's replay recorder
// under the cinematic camera, with the replay panel.
#pragma once

#include <string>

#include "app/run_options.h"
#include "race/replay_file.h"

namespace dm::app {

// Writes the recorded race's preferences (to memory: the caller keeps the profile read-only)
// and queues its scene; the playback takes over once the racers are on the grid. False,
// with ERROR set, when the file's race cannot be rebuilt in this game.
bool StartReplay(const ReplayRecording& recording, std::string& error);

// Without a window: plays the replay at normal speed to its last frame shown, then prints a
// one-line summary and where each racer stands. 0 when it played to the end.
int RunHeadlessReplay(const RunOptions& options);

}  // namespace dm::app
