// Peak resident memory of whole window runs: `dustmark --scene TRACK --frames 600
// --screenshot ...` on SDL's offscreen driver for every track, read from the child's rusage.
// The closing line is the largest peak. `--frames N` and `--dustmark PATH` change the run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/track/track_layout.h"

extern char** environ;

namespace {

struct RunResult {
  bool ok = false;
  double peakMb = 0;
  double seconds = 0;
};

// Runs ARGS with the offscreen video driver, output to LOG; the peak comes from wait4.
RunResult RunChild(const std::vector<std::string>& args, const std::string& log) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0) envStore.emplace_back(*e);
  }
  envStore.emplace_back("SDL_VIDEODRIVER=offscreen");
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  RunResult r;
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::fprintf(stderr, "could not start %s: %s\n", argv[0], std::strerror(rc));
    return r;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.peakMb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dustmark = DUSTMARK_EXECUTABLE;
  int frames = 600;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames")) frames = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--dustmark")) dustmark = argv[++i];
  }
  char dirTemplate[] = "/tmp/dustmark-memory-XXXXXX";
  if (!mkdtemp(dirTemplate)) {
    std::printf("window run peak memory: no temporary folder; nothing measured\n");
    return 1;
  }
  const std::filesystem::path dir = dirTemplate;

  std::printf("%-12s %10s %10s\n", "track", "peak MB", "wall s");
  double worst = 0;
  std::string worstTrack;
  int failed = 0;
  for (const std::string& track : dm::content::ListTrackLayouts()) {
    const std::string shot = (dir / (track + ".png")).string();
    const RunResult r = RunChild({dustmark, "--scene", track, "--frames", std::to_string(frames), "--screenshot", shot,
                                  "--data-dir", (dir / "profile").string(), "--set", "audio=null"},
                                 (dir / (track + ".log")).string());
    std::printf("%-12s %10.1f %10.2f%s\n", track.c_str(), r.peakMb, r.seconds, r.ok ? "" : "  (run failed; see its log)");
    if (!r.ok) ++failed;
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
