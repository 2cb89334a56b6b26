// What the command line asks of one run of the game.
#pragma once

#include <cstdint>
#include <string>

namespace dm::app {

struct RunOptions {
  bool headless = false;
  long frames = -1;         // stop after this many frames; -1: no limit
  double seconds = -1;      // stop after this many seconds of frame time; -1: no limit
  std::uint32_t seed = 0;   // 0: a seed from the clock
  std::string dataDir;      // empty: the user's data folder
  std::string logFile;      // empty: stderr only
  std::string screenshot;   // PNG written after the last frame; empty: none
  std::string scenario;     // scenario file to run; empty: none
  std::string scene;        // scene to open on instead of the first; empty: the first
  double frameTime = -1;    // fixed seconds per frame; -1: 1/60 headless, real time in a window
  // A headless race (--race LEVEL): 0 for none.
  int raceLevel = 0;
  int racers = -1;          // the player included; -1: the level's own
  int laps = -1;            // -1: the level's own
  bool autopilot = false;   // the computer drives the player's truck
  std::string report;       // JSON report file; empty: none
  std::string saveReplay;   // replay file a --race writes; empty: none
  // A replay file to play back (--replay FILE) instead of starting at the menu; empty: none.
  std::string replay;
};

}  // namespace dm::app
