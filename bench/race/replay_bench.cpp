// Replay recording cost per racer-frame, and the file size of a minute of an 8-truck race.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "race/car_controller.h"
#include "race/replay_file.h"
#include "race/replay_manager.h"
#include "race/statistics.h"

namespace {

constexpr int kTrucks = 8;
constexpr int kStepsPerMinute = 50 * 60;

// A recorder handed KTRUCKS trucks that stand still: recording reads the same fields either way.
dm::ReplayManager* EightTrucks() {
  auto* recorder = dm::GameObject::Create("RaceManager")->AddComponent<dm::ReplayManager>();
  std::vector<dm::Statistics*> stats;
  for (int i = 0; i < kTrucks; ++i) {
    dm::GameObject* truck = dm::GameObject::Create("Truck" + std::to_string(i));
    truck->AddComponent<dm::Rigidbody>();
    truck->AddComponent<dm::Car_Controller>()->SetEnabled(false);
    stats.push_back(truck->AddComponent<dm::Statistics>());
  }
  recorder->GetRacersAndStartRecording(stats);
  return recorder;
}

void BM_RecordRacerFrame(benchmark::State& state) {
  dm::Engine::Init();
  dm::ReplayManager* recorder = EightTrucks();
  int steps = 0;
  for (auto _ : state) {
    recorder->FixedUpdate();
    // A minute of racing at a time, as a race grows its lists, then start over.
    if (++steps == kStepsPerMinute) {
      state.PauseTiming();
      for (dm::Racer& r : recorder->racers) r.vehicleState.clear();
      steps = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * kTrucks);
  dm::Engine::Shutdown();
}
BENCHMARK(BM_RecordRacerFrame);

}  // namespace

int main(int argc, char** argv) {
  dm::Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // A minute of eight trucks weaving round, saved as the game saves it.
  dm::ReplayRecording minute;
  minute.scene = "Red Canyon";
  for (int t = 0; t < kTrucks; ++t) {
    dm::ReplayRecording::Track track{"Truck" + std::to_string(t), {}};
    for (int f = 0; f < kStepsPerMinute; ++f) {
      const float s = static_cast<float>(f) * 0.02f;
      dm::VehicleState v;
      v.Position = {std::sin(s * 0.1f) * 300, 1, std::cos(s * 0.1f) * 300};
      v.Velocity = {30, 0, 5};
      v.Throttle = 1;
      v.Steer = std::sin(s);
      track.frames.push_back(v);
    }
    minute.racers.push_back(std::move(track));
  }
  const size_t bytes = dm::ReplayFile::Encode(minute).size();
  std::printf("replay size (8 trucks): %zu KB per minute\n", (bytes + 512) / 1024);
  return 0;
}
