// Runs the game as a child process for the whole-process benchmarks: its environment, where
// its output goes, and what it cost (wall time, peak resident memory).
#pragma once

#include <string>
#include <vector>

namespace dm::bench {

struct ChildOptions {
  std::string output = "/dev/null";  // the child's stdout and stderr both go here
  bool offscreen = false;            // SDL_VIDEODRIVER=offscreen in place of the caller's
  bool withoutDisplay = false;       // DISPLAY and WAYLAND_DISPLAY left out as well
};

struct ChildResult {
  bool started = false;
  bool succeeded = false;  // it ran and exited with 0
  double wallSeconds = 0;  // from the start to its exit
  double peakMb = 0;       // its peak resident memory
};

// Runs ARGS (ARGS[0] is the executable) and waits for it. A child that cannot start is
// reported on stderr.
ChildResult RunChild(const std::vector<std::string>& args, const ChildOptions& options = {});

}  // namespace dm::bench
