// Per-frame cost of the engine itself: N components that each have an Update, plus
// frame bookkeeping (fixed steps, routines, delayed calls, end of frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {

struct Spinner : dm::Component {
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

void Populate(int components) {
  dm::EngineConfig config;
  config.seed = 1;
  dm::Engine::Init(config);
  // Ten components per object, as a scene of small props would have.
  for (int i = 0; i < components / 10; ++i) {
    dm::GameObject* go = dm::GameObject::Create("prop");
    for (int k = 0; k < 10; ++k) go->AddComponent<Spinner>();
  }
  dm::Engine::Get().Step(1);
}

void BM_EngineFrame(benchmark::State& state) {
  Populate(static_cast<int>(state.range(0)));
  for (auto _ : state) dm::Engine::Get().Frame(1.0 / 60.0);
  state.counters["components"] = static_cast<double>(state.range(0));
  state.counters["ns/component"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  dm::Engine::Shutdown();
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame while 100 components leave and 100 new ones join every frame (one-shot
// sounds, effects, pickups): what leaving costs beside the frame itself.
void BM_EngineFrameWithChurn(benchmark::State& state) {
  Populate(static_cast<int>(state.range(0)));
  std::vector<dm::GameObject*> churn;
  for (int i = 0; i < 100; ++i) {
    churn.push_back(dm::GameObject::Create("shot"));
    churn.back()->AddComponent<Spinner>();
  }
  for (auto _ : state) {
    for (dm::GameObject*& go : churn) {
      dm::Destroy(go);
      go = dm::GameObject::Create("shot");
      go->AddComponent<Spinner>();
    }
    dm::Engine::Get().Frame(1.0 / 60.0);
  }
  state.counters["components"] = static_cast<double>(state.range(0));
  dm::Engine::Shutdown();
}
BENCHMARK(BM_EngineFrameWithChurn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

double MicrosecondsPerFrame(int components) {
  Populate(components);
  const int frames = 2000;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) dm::Engine::Get().Frame(1.0 / 60.0);
  auto t1 = std::chrono::steady_clock::now();
  dm::Engine::Shutdown();
  return std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
  dm::Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("engine frame with 10000 updating components: %.1f us\n", MicrosecondsPerFrame(10000));
  return 0;
}
