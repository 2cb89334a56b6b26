// Cost of one physics step with 1, 8 and 32 trucks on a 20,000-triangle road: our wheel
// colliders on the engine's world beside Bullet's own ray-cast vehicle, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench_scene.h"
#include "engine/core/log.h"

namespace {

using dm::bench::Scene;

// Times one physics step of two rival scenes under the same loop. BM_TruckStep and
// BM_RaycastVehicleStep build their scene before the timed loop and pass it to RunScene, which
// sends it back to the start every kStepsPerRun steps with the clock stopped. Capture notes each
// run's time as it is reported, and main looks those times up by benchmark name to print the
// comparison.
void RunScene(benchmark::State& state, Scene& scene) {
  const int count = static_cast<int>(state.range(0));
  int steps = 0;
  for (auto _ : state) {
    scene.Step();
    if (++steps == dm::bench::kStepsPerRun) {
      state.PauseTiming();
      scene.Reset();
      steps = 0;
      state.ResumeTiming();
    }
  }
  // An inverted rate is time divided by the count: 1,000 steps of 8 trucks in 0.08 s give 0.08 /
  // 8,000 = 10 us per truck and step.
  state.counters["us_per_truck"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["mean_speed"] = scene.MeanSpeed();
  state.counters["lane_offset"] = scene.MaxLaneOffset();
}

void BM_TruckStep(benchmark::State& state) {
  auto scene = dm::bench::MakeTruckScene(static_cast<int>(state.range(0)));
  RunScene(state, *scene);
}

void BM_RaycastVehicleStep(benchmark::State& state) {
  auto scene = dm::bench::MakeRaycastVehicleScene(static_cast<int>(state.range(0)));
  RunScene(state, *scene);
}

// MinTime becomes part of the benchmark's name, so the /min_time:1.000 that main searches for must
// change with it.
BENCHMARK(BM_TruckStep)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_RaycastVehicleStep)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Keeps each run's time per step so the closing line can compare the two.
class Capture : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // With repetitions, the mean, median and the like arrive as runs too; only measured runs are
      // kept, and a later repetition overwrites an earlier one.
      if (r.run_type == Run::RT_Iteration) microseconds[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> microseconds;  // per step, in the benchmarks' unit
};

}  // namespace

int main(int argc, char** argv) {
  dm::Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  Capture capture;
  benchmark::RunSpecifiedBenchmarks(&capture);
  benchmark::Shutdown();
  for (int n : {1, 8, 32}) {
    std::string suffix = "/" + std::to_string(n) + "/min_time:1.000";
    auto truck = capture.microseconds.find("BM_TruckStep" + suffix);
    auto vehicle = capture.microseconds.find("BM_RaycastVehicleStep" + suffix);
    // A benchmark filter can leave either half out; that row is then skipped.
    if (truck == capture.microseconds.end() || vehicle == capture.microseconds.end()) continue;
    // The stored time is for a step of all n trucks: 40 us with 8 trucks is 5 us each.
    std::printf("%2d trucks: truck %.2f us, raycast vehicle %.2f us per truck and step\n", n, truck->second / n,
                vehicle->second / n);
  }
  auto truck = capture.microseconds.find("BM_TruckStep/8/min_time:1.000");
  auto vehicle = capture.microseconds.find("BM_RaycastVehicleStep/8/min_time:1.000");
  if (truck != capture.microseconds.end() && vehicle != capture.microseconds.end() && vehicle->second > 0) {
    std::printf("ratio truck/raycast-vehicle (8 trucks): %.2f\n", truck->second / vehicle->second);
  } else {
    std::printf("ratio truck/raycast-vehicle (8 trucks): n/a (run both 8-truck benchmarks)\n");
  }
  return 0;
}
