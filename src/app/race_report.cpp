// The race report: the JSON written to --report and the results table printed at the end.
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/race_runner.h"
#include "race/race_manager.h"

namespace dm::app {
namespace {

// Milliseconds are all a race time means; fewer digits keep the file easy to read and compare.
double Ms(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }
// Positions to the millimetre, as the replay file keeps them.
double Mm(double metres) { return std::round(metres * 1000.0) / 1000.0; }

}  // namespace

// ordered_json writes keys in the order they are assigned, so moving a line here changes the
// layout of the file.
std::string RaceReportJson(const RaceResult& r) {
  nlohmann::ordered_json racers = nlohmann::ordered_json::array();
  for (const RacerResult& racer : r.racers) {
    nlohmann::ordered_json j;
    j["position"] = racer.position;
    j["name"] = racer.name;
    j["vehicle"] = racer.vehicle;
    j["player"] = racer.player;
    // A best lap of 0 or less means none was set and is written as null. Both arms are wrapped in
    // ordered_json because the conditional needs one common type.
    j["bestLap"] = racer.bestLap > 0 ? nlohmann::ordered_json(Ms(racer.bestLap)) : nlohmann::ordered_json(nullptr);
    j["totalTime"] = Ms(racer.totalTime);
    j["status"] = racer.status;
    // Left out altogether for a racer that ReplayCapture::Finish gave no position.
    if (racer.replayEndPosition) {
      const auto& at = *racer.replayEndPosition;
      j["replayEndPosition"] = {Mm(at[0]), Mm(at[1]), Mm(at[2])};
    }
    // A negative value marks a racer without drift scoring, whose key is left out; a score of 0 is
    // still written.
    if (racer.driftPoints >= 0) j["driftPoints"] = std::lround(racer.driftPoints);
    racers.push_back(j);
  }
  nlohmann::ordered_json report;
  report["level"] = r.level;
  report["scene"] = r.scene;
  report["raceType"] = r.raceType;
  report["laps"] = r.laps;
  report["seed"] = r.seed;
  report["state"] = r.state;
  report["simulatedSeconds"] = Ms(r.simulatedSeconds);
  report["wallSeconds"] = Ms(r.wallSeconds);
  report["racers"] = racers;
  // dump throws if a string, such as a racer's name, is not valid UTF-8.
  return report.dump(2) + "\n";
}

std::string RaceResultsTable(const RaceResult& r) {
  std::string out;
  // Reused for every line; snprintf cuts text at 255 characters and still terminates it.
  char line[256];
  std::snprintf(line, sizeof line, "Level %d, %s, %s, %d laps: %s after %.2f s of race (%.2f s wall clock)\n", r.level,
                r.scene.c_str(), r.raceType.c_str(), r.laps, r.state.c_str(), r.simulatedSeconds, r.wallSeconds);
  out += line;
  // These widths must match the row format below, or the headings no longer stand over their
  // columns.
  std::snprintf(line, sizeof line, "%-4s %-22s %-12s %-9s %s\n", "pos", "name", "truck", "best lap", "time");
  out += line;
  for (const RacerResult& racer : r.racers) {
    const std::string best = racer.bestLap > 0 ? RaceManager::FormatTime(static_cast<float>(racer.bestLap)) : "--:--:--";
    // Only a finisher shows a time; the others show their status, such as "knocked out", though
    // the JSON report gives a total time for every racer.
    const std::string total =
        racer.status == "finished" ? RaceManager::FormatTime(static_cast<float>(racer.totalTime)) : racer.status;
    const std::string name = racer.name + (racer.player ? " *" : "");
    std::snprintf(line, sizeof line, "%-4d %-22s %-12s %-9s %s\n", racer.position, name.c_str(), racer.vehicle.c_str(),
                  best.c_str(), total.c_str());
    out += line;
    if (racer.driftPoints >= 0) {
      // The five spaces line the text up under the name column, after the four-wide position and
      // its space.
      std::snprintf(line, sizeof line, "     drift points: %ld\n", std::lround(racer.driftPoints));
      out += line;
    }
  }
  return out;
}

}  // namespace dm::app
