// Peak resident memory of whole window runs: `dustmark --scene TRACK --frames 600
// --screenshot ...` on SDL's offscreen driver for every track, read from the child's rusage.
// The closing line is the largest peak. `--frames N` and `--dustmark PATH` change the run.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "child_run.h"
#include "content/track/track_layout.h"

int main(int argc, char** argv) {
  const auto [dustmark, frames] = dm::bench::ParseWindowRunArgs(argc, argv, DUSTMARK_EXECUTABLE);
  const auto folder = dm::bench::MakeRunFolder("dustmark-memory");
  if (!folder) {
    std::printf("window run peak memory: no temporary folder; nothing measured\n");
    return 1;
  }
  const std::filesystem::path dir = *folder;

  std::printf("%-12s %10s %10s\n", "track", "peak MB", "wall s");
  double worst = 0;
  std::string worstTrack;
  int failed = 0;
  for (const std::string& track : dm::content::ListTrackLayouts()) {
    const std::string shot = (dir / (track + ".png")).string();
    const dm::bench::ChildResult r =
        dm::bench::RunChild({dustmark, "--scene", track, "--frames", std::to_string(frames), "--screenshot", shot,
                             "--data-dir", (dir / "profile").string(), "--set", "audio=null"},
                            {.output = (dir / (track + ".log")).string(), .offscreen = true});
    std::printf("%-12s %10.1f %10.2f%s\n", track.c_str(), r.peakMb, r.wallSeconds,
                r.succeeded ? "" : "  (run failed; see its log)");
    if (!r.succeeded) ++failed;
    if (r.peakMb > worst) {
      worst = r.peakMb;
      worstTrack = track;
    }
  }
  if (failed == 0) std::filesystem::remove_all(dir);
  else std::printf("logs of the failed runs are in %s\n", dir.c_str());
  std::printf("window run peak memory (%d frames): %.0f MB, %s\n", frames, worst, worstTrack.c_str());
  return failed == 0 ? 0 : 1;
}
