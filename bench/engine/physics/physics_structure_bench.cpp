// Cost of one body joining and leaving worlds of 100 to 10,000 static colliders: with
// per-item handles and queued attachments it should not grow with the world.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace dm;

// Times one body leaving and rejoining a world that already holds a given number of static
// colliders, to show whether the cost depends on the world's size. Each run starts its own engine,
// fills the world, applies the queued work before the clock starts, and shuts the engine down
// again. Capture keeps the reported times for main, which compares the smallest and largest
// worlds.
void BM_BodyJoinsAndLeaves(benchmark::State& state) {
  const int statics = static_cast<int>(state.range(0));
  EngineConfig config;
  config.seed = 1;
  Engine::Init(config);
  for (int i = 0; i < statics; ++i) {
    GameObject* go = GameObject::Create("Post");
    // Rows of 100, 3 apart: post 250 stands at x = 150, z = 6.
    go->transform()->SetPosition(Vector3(static_cast<float>(i % 100) * 3, 0, static_cast<float>(i / 100) * 3));
    go->AddComponent<BoxCollider>(Vector3(1));
  }
  GameObject* crate = GameObject::Create("Crate");
  // The posts have x and z of 0 or more, so the crate stays clear of them at every world size.
  crate->transform()->SetPosition(Vector3(-50, 5, -50));
  auto* body = crate->AddComponent<Rigidbody>();
  GameObject::Create("Lid", crate->transform())->AddComponent<BoxCollider>(Vector3(1));
  PhysicsWorld& world = PhysicsWorld::Get();
  world.ApplyPending();
  for (auto _ : state) {
    body->SetEnabled(false);
    // Applied after each switch, so the world handles the leaving before the body is asked to
    // rejoin; one iteration therefore costs both.
    world.ApplyPending();
    body->SetEnabled(true);
    world.ApplyPending();
  }
  Engine::Shutdown();
}

BENCHMARK(BM_BodyJoinsAndLeaves)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Capture : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration) microseconds[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> microseconds;
};

}  // namespace

int main(int argc, char** argv) {
  dm::Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  Capture capture;
  benchmark::RunSpecifiedBenchmarks(&capture);
  benchmark::Shutdown();
  // These names carry the Arg values registered above and must change with them.
  auto small = capture.microseconds.find("BM_BodyJoinsAndLeaves/100");
  auto large = capture.microseconds.find("BM_BodyJoinsAndLeaves/10000");
  if (small != capture.microseconds.end() && large != capture.microseconds.end() && small->second > 0) {
    // A factor near 1 means the cost does not follow the world's size: 2.0 us and 2.2 us print
    // x1.1.
    std::printf("body join and leave: %.2f us among 100 colliders, %.2f us among 10,000 (x%.1f)\n", small->second,
                large->second, large->second / small->second);
  } else {
    std::printf("body join and leave: n/a (run the 100 and 10,000 cases)\n");
  }
  return 0;
}
