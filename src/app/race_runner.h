// Headless races from the command line: a level's race scene launched as the menu would,
// run to its end, and its results as a table and a JSON report.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/game_types.h"

namespace dm::app {

struct RaceRequest {
  int level = 1;            // row of the level table
  int racers = -1;          // the player included; -1: the level's own
  int laps = -1;            // -1: the level's own
  bool autopilot = false;   // the computer drives the player's truck
  double seconds = -1;      // stop after this much game time; -1: the race's end (or the cap)
  // Overrides the soak tests use to race every track as a circuit at each difficulty.
  std::optional<RaceType> raceType;
  std::optional<AiDifficulty> difficulty;
  bool untilAllFinished = false;  // run on past the race's end until every racer is home
};

struct RacerResult {
  int position = 0;
  std::string name, vehicle, status;  // status: "finished", "knocked out" or "running"
  bool player = false;
  double bestLap = 0;    // s; 0: no lap done
  double totalTime = 0;  // s raced
  int respawns = 0;      // asked for by its computer driver
  double longestStuck = 0;  // s in one go at or below the stuck speed or getting nowhere on the route
  int spins = 0;            // times it slid more than 60 degrees off its heading at speed
  // Where it stood at the last frame a playback of the race's replay shows (m); empty
  // without a replay.
  std::optional<std::array<double, 3>> replayEndPosition;
  double driftPoints = -1;  // banked drift points; -1: the racer carries no drift scorer
};

struct RaceResult {
  bool ran = false;
  std::string error;  // why it did not run
  int level = 0;
  std::string scene, raceType, state;
  int laps = 0;
  unsigned seed = 0;
  double simulatedSeconds = 0, wallSeconds = 0;
  std::vector<RacerResult> racers;  // in finishing order
  // How the field raced, for tuning the drivers: places gained that held for a second,
  // seconds a racer spent with another alongside (summed over racers), and the time from
  // the first to the last finisher.
  int passes = 0;
  double sideBySideSeconds = 0;
  double finishSpread = 0;
};

// Runs the race on the running engine (the preference store open, the scenes registered).
RaceResult RunRace(const RaceRequest& request);

// The report: JSON of the fields the README lists, and the table printed at the end.
std::string RaceReportJson(const RaceResult& result);
std::string RaceResultsTable(const RaceResult& result);

}  // namespace dm::app
