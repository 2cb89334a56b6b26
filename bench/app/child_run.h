// Runs the game as a child process for the whole-process benchmarks: its environment, where
// its output goes, and what it cost (wall time, peak resident memory).
#pragma once

#include <filesystem>
#include <optional>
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

// The window benchmarks' command line: `--frames N` (at least 1) and `--dustmark PATH`.
struct WindowRunArgs {
  std::string dustmark;
  int frames = 600;
};
WindowRunArgs ParseWindowRunArgs(int argc, char** argv, const std::string& dustmark);

// A fresh folder /tmp/PREFIX-XXXXXX for one benchmark's profile and files; none if it cannot be made.
std::optional<std::filesystem::path> MakeRunFolder(const std::string& prefix);

}  // namespace dm::bench
