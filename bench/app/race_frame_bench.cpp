// Race frame rate: whole window runs of `dustmark --scene DustBowl` with 8 trucks and the whole
// display at 1280x720 on SDL's offscreen driver (Mesa's software renderer). Two runs differ only
// in the race frames they draw, so start-up, loading and the countdown cancel out of the figure.
// `--frames N` (default 600) and `--dustmark PATH` change the run; the last run's picture is kept.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_run.h"

namespace {

constexpr int kShortFrames = 60;

// Runs ARGS without a display on the offscreen driver, output to LOG; its wall seconds, or -1.
double RunOffscreen(const std::vector<std::string>& args, const std::string& log) {
  const dm::bench::ChildResult r = dm::bench::RunChild(args, {.output = log, .offscreen = true, .withoutDisplay = true});
  if (!r.started) return -1;
  if (!r.succeeded) {
    std::fprintf(stderr, "the run failed; see %s\n", log.c_str());
    return -1;
  }
  return r.wallSeconds;
}

void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Past the nitro offer and the help, the computer drives the player's truck for FRAMES frames.
std::string RaceScenario(int frames, bool picture) {
  std::string s =
      "wait-until-active WatchVideoPanel 10\n"
      "click WatchVideoToGetFullNitro_NoBtnClicked\n"
      "wait-until-active HelpPopups 2\n"
      "click HelpPopup_ContinueBtnClicked\n"
      "wait-until-text countdown GO! 10\n"
      "autopilot on\n"
      "wait-frames " + std::to_string(frames) + "\n";
  if (picture) s += "screenshot race_frame.png\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const auto [dustmark, frames] = dm::bench::ParseWindowRunArgs(argc, argv, DUSTMARK_EXECUTABLE);
  const auto folder = dm::bench::MakeRunFolder("dustmark-race-frame");
  if (!folder) {
    std::printf("race frame (8 trucks, 1280x720): no temporary folder; nothing measured\n");
    return 1;
  }
  const std::filesystem::path dir = *folder;
  const std::string profile = (dir / "profile").string();
  // The race scene reads its field from the preferences, as the menu writes them: 7 opponents.
  Write(dir / "seed.scenario", "set-pref int Opponents 7\nset-pref string IsGotWelcomeGift true\n");
  Write(dir / "short.scenario", RaceScenario(kShortFrames, false));
  Write(dir / "long.scenario", RaceScenario(kShortFrames + frames, true));
  const double seeded = RunOffscreen({dustmark, "--headless", "--data-dir", profile, "--set", "scenario_test_scene=true",
                                  "--scenario", (dir / "seed.scenario").string()},
                                 (dir / "seed.log").string());
  if (seeded < 0) return 1;
  auto race = [&](const char* name) {
    return RunOffscreen({dustmark, "--data-dir", profile, "--seed", "1", "--scene", "DustBowl", "--scenario",
                     (dir / (std::string(name) + ".scenario")).string()},
                    (dir / (std::string(name) + ".log")).string());
  };
  // The working folder is where a scenario's picture goes.
  std::filesystem::current_path(dir);
  const double shortRun = race("short");
  const double longRun = race("long");
  if (shortRun < 0 || longRun < 0 || longRun <= shortRun) {
    std::printf("race frame (8 trucks, 1280x720): the runs failed; see %s\n", dir.c_str());
    return 1;
  }
  std::printf("%d frames: %.2f s; %d frames: %.2f s (start-up and countdown included in both)\n", kShortFrames,
              shortRun, kShortFrames + frames, longRun);
  std::printf("picture of the last frame: %s\n", (dir / "race_frame.png").c_str());
  std::printf("race frame (8 trucks, 1280x720): %.0f fps\n", frames / (longRun - shortRun));
  return 0;
}
