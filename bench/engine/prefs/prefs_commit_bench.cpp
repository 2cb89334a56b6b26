// Cost of the preference store's end-of-frame commit: a frame of N writes then Commit, on a
// real file, and a read from memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace {

// Times writing, committing and reading preferences in a store under the temporary directory. Each
// measurement empties that one directory, opens the store there and closes it before the next
// begins, so they must not overlap. After the registered benchmarks, main times a frame of ten
// writes by hand, prints the mean and deletes the directory.
std::filesystem::path FreshDir() {
  auto dir = std::filesystem::temp_directory_path() / "dustmark_prefs_bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_FrameOfWritesAndCommit(benchmark::State& state) {
  dm::Prefs::Open(FreshDir());
  int v = 0;
  for (auto _ : state) {
    // The counter never repeats, so each write changes its key's stored value.
    for (int i = 0; i < state.range(0); ++i) dm::Prefs::SetInt("key" + std::to_string(i), ++v);
    dm::Prefs::Commit();
  }
  dm::Prefs::Close();
}
BENCHMARK(BM_FrameOfWritesAndCommit)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The store is opened empty and nothing is set, leaving only the cost of the call itself.
void BM_CommitWithNothingPending(benchmark::State& state) {
  dm::Prefs::Open(FreshDir());
  for (auto _ : state) dm::Prefs::Commit();
  dm::Prefs::Close();
}
BENCHMARK(BM_CommitWithNothingPending);

void BM_Read(benchmark::State& state) {
  dm::Prefs::Open(FreshDir());
  dm::Prefs::SetInt("Currency", 12500);
  for (auto _ : state) benchmark::DoNotOptimize(dm::Prefs::GetInt("Currency"));
  dm::Prefs::Close();
}
BENCHMARK(BM_Read);

double MicrosecondsPerTenWriteFrame() {
  dm::Prefs::Open(FreshDir());
  const int frames = 2000;
  // Opening and closing stay outside the timed span, while building the key strings falls inside
  // it.
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < 10; ++i) dm::Prefs::SetInt("key" + std::to_string(i), f);
    dm::Prefs::Commit();
  }
  auto t1 = std::chrono::steady_clock::now();
  dm::Prefs::Close();
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
  dm::Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("preference frame of 10 writes and a commit: %.1f us\n", MicrosecondsPerTenWriteFrame());
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / "dustmark_prefs_bench");
  return 0;
}
