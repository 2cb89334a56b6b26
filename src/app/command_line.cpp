// Reading the dustmark command line. Numbers are taken as text and checked here, so a
// refusal says what the option takes (CLI11's own range checks let NaN through and print
// the range of a double).
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <system_error>

#include <CLI/CLI.hpp>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace dm::app {
namespace {

// from_chars reads the longest numeric prefix and the end test refuses whatever is left, so "12x"
// stops at the x and fails, and so does empty text. It skips no leading spaces and takes no plus
// sign. T sets the range: a number too large for it comes back as an error rather than wrapped.
// "12x" has already stored 12 in value when false is returned, so a caller must not use value
// after a refusal.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && at == end;
}

// Works as ParseWhole does, but from_chars also reads "nan" and "inf" as valid doubles. The
// isfinite test is needed because NaN compares false with both ends of a range and would pass the
// callers' limits.
bool ParseReal(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && at == end && std::isfinite(value);
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine result;
  RunOptions& o = result.line.options;
  // The parser keeps references to these strings and to the fields of result, so they all have to
  // stay in place until cli.parse has run.
  std::string frames, seconds, seed, frameTime;

  CLI::App cli{"Dustmark: arcade truck racing.\n"
               "Without options it opens a window and starts at the menu."};
  cli.add_flag("--headless", o.headless, "Run without window or sound: fixed frame time, as fast as possible");
  // The option pointers are kept for their count(), which tells an option that was given from one
  // left out. One left out skips its check below and leaves the default in RunOptions.
  auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->type_name("N");
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after S seconds of frame time")->type_name("S");
  auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source (same seed, same race)")->type_name("N");
  auto* frameTimeOpt =
      cli.add_option("--frame-time", frameTime, "Fixed seconds per frame, 0.001 to 0.5 (default 1/60 when headless)")
          ->type_name("S");
  auto* dataDirOpt = cli.add_option("--data-dir", o.dataDir,
                                    "Folder of the saved profile (default: $XDG_DATA_HOME/dustmark)");
  auto* logFileOpt = cli.add_option("--log-file", o.logFile, "Also write the log to FILE");
  auto* settingsOpt = cli.add_option("--settings", result.line.settingsFile,
                                     "Settings file of key = value lines (default: $XDG_CONFIG_HOME/dustmark/settings.ini)");
  cli.add_option("--set", result.line.sets, "Override one setting: --set key=value (repeatable)");
  auto* screenshotOpt =
      cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE (use with --frames)");
  cli.add_option("--scene", o.scene, "Open on the scene NAME (a track's name shows its grid) instead of the first");
  std::string race, racers, laps;
  auto* raceOpt = cli.add_option("--race", race, "Run level N's race headless to its end and print the results (with --headless)")
                      ->type_name("LEVEL");
  auto* racersOpt = cli.add_option("--racers", racers, "Racers in a --race, the player included, 1 to 10 (default: the level's)")
                        ->type_name("N");
  auto* lapsOpt = cli.add_option("--laps", laps, "Laps of a --race, 1 to 1000 (default: the level's)")->type_name("N");
  cli.add_flag("--autopilot", o.autopilot, "In a --race, the computer drives the player's truck");
  auto* reportOpt = cli.add_option("--report", o.report, "Write the --race results as JSON to FILE");
  auto* saveReplayOpt =
      cli.add_option("--save-replay", o.saveReplay, "Save the --race's replay to FILE (play it with --replay FILE)");
  auto* replayOpt = cli.add_option("--replay", o.replay,
                                   "Play the replay FILE back (in a window; with --headless, print where it ends)");
  // ExistingFile is tested inside cli.parse, so a missing scenario file is reported through the
  // catch block and not through refuse.
  cli.add_option("--scenario", o.scenario,
                 "Run the scenario FILE (in a window; with --headless, without); exit 0 when every expectation holds")
      ->check(CLI::ExistingFile);

  try {
    // A request for --help also arrives as a ParseError, so the catch block handles the help text
    // as well as real mistakes.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    // exit picks the code and the stream: help goes to out with 0, an error to err with a non-zero
    // code. Both are caught in strings because printing is left to the caller.
    result.exitCode = cli.exit(e, out, err);
    result.message = out.str() + err.str();
    return result;
  }

  // Returns a copy of result with run still false, which is how the caller knows not to use the
  // options.
  auto refuse = [&](const std::string& why) {
    result.exitCode = 2;
    result.message = why + "\nRun with --help for more information.\n";
    return result;
  };
  // The order matters: count() first, then the parse, then the range, which reads the number just
  // stored. "-5" parses and is refused by the range; 0 is accepted.
  if (framesOpt->count() > 0 && (!ParseWhole(frames, o.frames) || o.frames < 0 || o.frames > kMaxFrames)) {
    return refuse(Str("--frames takes a whole number of frames from 0 to ", kMaxFrames, ", not '", frames, "'."));
  }
  if (secondsOpt->count() > 0 && (!ParseReal(seconds, o.seconds) || o.seconds < 0 || o.seconds > kMaxSeconds)) {
    return refuse(Str("--seconds takes a number of seconds from 0 to ", static_cast<long>(kMaxSeconds),
                      " (a year), not '", seconds, "'."));
  }
  // No range test follows because the type of o.seed is the range, enforced by from_chars. The
  // limits in the message have to agree with that type.
  if (seedOpt->count() > 0 && !ParseWhole(seed, o.seed)) {
    return refuse(Str("--seed takes a whole number from 0 to 4294967295, not '", seed, "'."));
  }
  // The lower limit also keeps an explicit 0 out, since main takes a frame time of 0 or less as
  // not given and puts its own in.
  if (frameTimeOpt->count() > 0 && (!ParseReal(frameTime, o.frameTime) || o.frameTime < 0.001 || o.frameTime > 0.5)) {
    return refuse(Str("--frame-time takes seconds per frame from 0.001 to 0.5, not '", frameTime, "'."));
  }
  // Level 0 must be refused here because the checks below read raceLevel 0 as "no --race". Whether
  // the level exists is found out later, in RunRace.
  if (raceOpt->count() > 0 && (!ParseWhole(race, o.raceLevel) || o.raceLevel < 1 || o.raceLevel > 1000)) {
    return refuse(Str("--race takes a level number from 1 to 1000, not '", race, "'."));
  }
  // The player is counted in: RunRace turns 10 into 9 opponents and 1 into none. A 0 there means
  // the level's own number, as it does for laps, so neither option accepts it.
  if (racersOpt->count() > 0 && (!ParseWhole(racers, o.racers) || o.racers < 1 || o.racers > 10)) {
    return refuse(Str("--racers takes a number of racers from 1 to 10 (the grid's slots), not '", racers, "'."));
  }
  if (lapsOpt->count() > 0 && (!ParseWhole(laps, o.laps) || o.laps < 1 || o.laps > 1000)) {
    return refuse(Str("--laps takes a number of laps from 1 to 1000, not '", laps, "'."));
  }
  // Has to come after the --race check, which fills raceLevel. Counts are used rather than values,
  // so an option given with a default-looking or empty value is still noticed.
  if (o.raceLevel == 0 && (racersOpt->count() > 0 || lapsOpt->count() > 0 || o.autopilot || reportOpt->count() > 0 ||
                           saveReplayOpt->count() > 0)) {
    return refuse("--racers, --laps, --autopilot, --report and --save-replay belong to a --race LEVEL.");
  }
  if (replayOpt->count() > 0 && (o.raceLevel > 0 || !o.scene.empty())) {
    return refuse("--replay opens the recorded race's own scene: leave out --race and --scene.");
  }
  if (o.raceLevel > 0 && !o.headless) return refuse("--race runs without a window: add --headless.");
  if (o.raceLevel > 0 && (!o.scenario.empty() || !o.scene.empty())) {
    return refuse("--race opens its level's own scene: leave out --scene and --scenario.");
  }
  // An empty path would quietly mean "the default" (or nothing): say so instead.
  struct PathOption {
    // The value is a reference into result, so the table must not outlive this call.
    const CLI::Option* option;
    const std::string& value;
    const char* why;
  };
  const PathOption paths[] = {
      {dataDirOpt, o.dataDir, "--data-dir is empty; leave it out to keep the profile in the default folder"},
      {settingsOpt, result.line.settingsFile, "--settings is empty; leave it out to read the default settings file"},
      {logFileOpt, o.logFile, "--log-file is empty; leave it out to log to the terminal only"},
      {screenshotOpt, o.screenshot, "--screenshot is empty; name the PNG file to write"},
      {reportOpt, o.report, "--report is empty; name the JSON file to write"},
      {saveReplayOpt, o.saveReplay, "--save-replay is empty; name the replay file to write"},
      {replayOpt, o.replay, "--replay is empty; name the replay file to play"},
  };
  // An option left out and one given as "" both hold an empty string; only count() separates them.
  // The first match in table order is the one reported.
  for (const PathOption& p : paths) {
    if (p.option->count() > 0 && p.value.empty()) return refuse(Str(p.why, "."));
  }
  // Set only after every check has passed; each earlier return leaves it false.
  result.run = true;
  return result;
}

// The file is loaded before the pairs are set. A malformed pair stops at once, with the file and
// the pairs before it already in the store, so after false the caller should not go on with these
// settings.
bool ApplySettings(const CommandLine& line, SettingsStore& settings, std::string& error) {
  namespace fs = std::filesystem;
  const bool named = !line.settingsFile.empty();
  const fs::path file = named ? fs::path(line.settingsFile) : Settings::DefaultFile();
  std::error_code ec;
  // A default file that fails to load is passed over in silence; only a named one gets the
  // warning, and the run goes on either way. With the error_code, is_directory returns false for a
  // missing path instead of throwing.
  if (!settings.LoadFile(file) && named && !fs::is_directory(file, ec)) {
    Log::Warning(Str("Settings file ", file.string(), " could not be read; using defaults."));
  }
  for (const std::string& pair : line.sets) {
    // Splits at the first '=', so "a=b=c" sets a to "b=c" and "a=" sets an empty value. "=x" has
    // no key and is refused.
    const size_t eq = pair.find('=');
    if (eq == std::string::npos || eq == 0) {
      error = Str("--set takes key=value, got '", pair, "'.");
      return false;
    }
    const std::string key = pair.substr(0, eq);
    // An unknown key is only warned about; it is still stored below.
    if (!Settings::IsKnownKey(key)) {
      Log::Warning(Str("--set ", key, ": no such setting, so it changes nothing (known: ", Settings::KnownKeyList(), ")."));
    }
    settings.Set(key, pair.substr(eq + 1), SettingsStore::Source::CommandLine);
  }
  return true;
}

}  // namespace dm::app
