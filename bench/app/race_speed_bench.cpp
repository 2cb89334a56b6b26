// Race speed: headless races of 1, 8 and 10 trucks (`dustmark --headless --race LEVEL --racers N
// --laps 2 --autopilot`), each process pinned to one core, as simulated race seconds per wall
// second read off the race report. The closing line is the figure for 8 trucks.
// `--level N` picks the level (default 1), `--laps N` the laps, `--dustmark PATH` the executable.
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "child_run.h"

namespace {

struct Speed {
  bool ok = false;
  double simulated = 0, wall = 0;
};

// One race in a child process; its report gives the game time and the wall time it took.
Speed Race(const std::string& exe, int level, int racers, int laps, const std::filesystem::path& dir) {
  const std::string report = (dir / ("race_" + std::to_string(racers) + ".json")).string();
  const std::string log = (dir / ("race_" + std::to_string(racers) + ".log")).string();
  std::vector<std::string> args = {exe, "--headless", "--race", std::to_string(level), "--racers", std::to_string(racers),
                                   "--laps", std::to_string(laps), "--autopilot", "--seed", "1",
                                   "--data-dir", (dir / "profile").string(), "--report", report, "--log-file", log};
  const dm::bench::ChildResult run = dm::bench::RunChild(args);  // its log is the --log-file
  Speed s;
  if (!run.started) return s;
  if (!run.succeeded) {
    std::fprintf(stderr, "the race of %d trucks failed; see %s\n", racers, log.c_str());
    return s;
  }
  std::ifstream in(report);
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.contains("simulatedSeconds") || !j.contains("wallSeconds")) return s;
  s.simulated = j["simulatedSeconds"].get<double>();
  s.wall = j["wallSeconds"].get<double>();
  s.ok = s.wall > 0;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::string exe = DUSTMARK_EXECUTABLE;
  int level = 1, laps = 2;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--dustmark") == 0) exe = argv[i + 1];
    if (std::strcmp(argv[i], "--level") == 0) level = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--laps") == 0) laps = std::atoi(argv[i + 1]);
  }
  // One core: the first this process may use (so `taskset -c N` picks it); children inherit it.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (!CPU_ISSET(cpu, &allowed)) continue;
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      sched_setaffinity(0, sizeof one, &one);
      std::printf("pinned to core %d\n", cpu);
      break;
    }
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("dustmark_race_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  double eight = 0;
  bool ok = true;
  for (int racers : {1, 8, 10}) {
    const Speed s = Race(exe, level, racers, laps, dir);
    if (!s.ok) {
      ok = false;
      continue;
    }
    const double ratio = s.simulated / s.wall;
    std::printf("%2d trucks: %.1f s of race in %.2f s of wall clock: %.0f x real time\n", racers, s.simulated, s.wall, ratio);
    if (racers == 8) eight = ratio;
  }
  std::filesystem::remove_all(dir);
  if (!ok) return 1;
  std::printf("race speed (8 trucks): %.0f x real time\n", eight);
  return 0;
}
