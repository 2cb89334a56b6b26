// Track generation time per layout, and the triangles each track draws. The closing line is the
// largest triangle count of any track (the software-renderer budget is 30,000).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "content/track/track_generator.h"
#include "engine/core/log.h"

namespace {

using dm::content::TrackLayout;

// Times track generation for each layout, then builds every track once more, untimed, to print its
// size and find the largest. Layouts is the shared list: it loads on the first call and keeps its
// order afterwards, so the index main registers as a benchmark's argument picks the same layout
// inside BM_GenerateTrack. The table is printed even when a filter leaves the benchmarks out.
std::vector<TrackLayout>& Layouts() {
  static std::vector<TrackLayout> all = dm::content::LoadAllTrackLayouts();
  return all;
}

void BM_GenerateTrack(benchmark::State& state) {
  const TrackLayout& layout = Layouts()[static_cast<size_t>(state.range(0))];
  state.SetLabel(layout.name);
  for (auto _ : state) {
    dm::content::TrackGeometry g = dm::content::GenerateTrack(layout);
    // Uses the result, so the compiler cannot drop the generation as dead work.
    benchmark::DoNotOptimize(g.road.positions.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  dm::Log::SetEcho(false);
  for (size_t i = 0; i < Layouts().size(); ++i) {
    benchmark::RegisterBenchmark("GenerateTrack", BM_GenerateTrack)->Arg(static_cast<int>(i))->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::size_t most = 0;
  std::string which;
  std::printf("%-12s %8s %9s %8s %8s %8s %8s\n", "track", "length", "triangles", "road", "terrain", "scenery", "lap (s)");
  for (const TrackLayout& l : Layouts()) {
    dm::content::TrackGeometry g = dm::content::GenerateTrack(l);
    std::size_t roadTris = g.road.TriangleCount() + g.markings.TriangleCount() + g.kerbs.TriangleCount() +
                           g.shoulders.TriangleCount() + g.barriers.TriangleCount();
    std::printf("%-12s %7.0fm %9zu %8zu %8zu %8zu %8.1f\n", l.name.c_str(), g.line.Length(), g.TriangleCount(), roadTris,
                g.terrain.TriangleCount(), g.scenery.TriangleCount(), g.estimatedLapTime);
    // On a tie the earlier track stays.
    if (g.TriangleCount() > most) most = g.TriangleCount(), which = l.name;
  }
  std::printf("most triangles in one track: %zu (%s)\n", most, which.c_str());
  return 0;
}
