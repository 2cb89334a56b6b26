// Spawns one child, waits for it and reads its cost.
#include "child_run.h"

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

// Starts a program with posix_spawn under an edited copy of this process's environment, blocks
// until it ends and turns its exit status and resource usage into a ChildResult. The clock runs
// from just before the spawn to just after the wait. Two helpers prepare such a run: one reads the
// command line, the other makes a folder for its files.
extern char** environ;

namespace dm::bench {
namespace {

// The '=' check makes the whole name match: DISPLAY fits DISPLAY=:0 but not DISPLAYS=1.
bool Named(const char* entry, const char* name) {
  const size_t n = std::strlen(name);
  return std::strncmp(entry, name, n) == 0 && entry[n] == '=';
}

std::vector<std::string> ChildEnvironment(const ChildOptions& options) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (options.offscreen && Named(*e, "SDL_VIDEODRIVER")) continue;
    if (options.withoutDisplay && (Named(*e, "DISPLAY") || Named(*e, "WAYLAND_DISPLAY"))) continue;
    env.emplace_back(*e);
  }
  if (options.offscreen) env.emplace_back("SDL_VIDEODRIVER=offscreen");
  return env;
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& args, const ChildOptions& options) {
  ChildResult result;
  if (args.empty()) return result;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // envp holds bare pointers into these strings, so envStore must stay alive and unchanged until
  // posix_spawn returns.
  std::vector<std::string> envStore = ChildEnvironment(options);
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Actions run in the order added: descriptor 1 must already be the output file when 2 becomes a
  // copy of it.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::fprintf(stderr, "could not start %s: %s\n", argv[0], std::strerror(rc));
    return result;
  }
  result.started = true;
  int status = 0;
  rusage usage{};
  // wait4 reports this child's own usage, so the peak of an earlier, larger child cannot show up
  // in it.
  if (wait4(pid, &status, 0, &usage) != pid) return result;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  result.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.peakMb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
  return result;
}

WindowRunArgs ParseWindowRunArgs(int argc, char** argv, const std::string& dustmark) {
  WindowRunArgs a{dustmark};
  for (int i = 1; i + 1 < argc; ++i) {
    // A count of 0, or text that atoi reads as 0, becomes 1.
    if (!std::strcmp(argv[i], "--frames")) a.frames = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--dustmark")) a.dustmark = argv[++i];
  }
  return a;
}

std::optional<std::filesystem::path> MakeRunFolder(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return std::nullopt;
  return std::filesystem::path(pattern);
}

}  // namespace dm::bench
