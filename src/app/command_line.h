// The dustmark command line: every option read and checked, with a message that says what a
// refused value should be; then the settings file and the --set pairs it names.
#pragma once

#include <string>

#include "engine/core/settings.h"
#include <vector>

#include "app/run_options.h"

namespace dm::app {

struct CommandLine {
  RunOptions options;
  std::string settingsFile;       // empty: the default file
  std::vector<std::string> sets;  // --set key=value, in the order given
};

// Run with LINE, or stop at once with EXITCODE after printing MESSAGE (the help on stdout
// with 0; a refusal on stderr, non-zero).
struct ParsedCommandLine {
  bool run = false;
  int exitCode = 0;
  std::string message;
  CommandLine line;
};

// The widest values the options take: a year of frame time, a frame count that fits any counter.
inline constexpr long kMaxFrames = 2147483647;
inline constexpr double kMaxSeconds = 365.0 * 24 * 3600;

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// Loads the settings file LINE names (or the default one) and applies its --set pairs, with a
// warning for a file that cannot be read and for keys the game does not read. False, with
// the refusal in ERROR, when a pair is not key=value.
bool ApplySettings(const CommandLine& line, SettingsStore& settings, std::string& error);

}  // namespace dm::app
