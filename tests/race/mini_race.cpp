// The small race scene of the race rule tests.
#include "mini_race.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "frontend/menu_manager.h"
#include "race/race_display.h"
#include "race/opponent_control.h"
#include "race/progress_tracker.h"
#include "race/rank_manager.h"
#include "race/statistics.h"
#include "race/waypoint_circuit.h"
#include "vehicle/player_control.h"

namespace dm::test {
namespace {

// Builds a round track in code and moves racers along it by setting their positions. Open
// registers a scene builder, loads it and steps two frames so the director is running; StartRace
// then waits out the countdown, and Drive carries a racer along while handing it the triggers it
// crosses. Positions are arc lengths from the finish line, which Place turns into points on the
// circle. Racer templates are left inactive, for the director to use as its player and opponent
// cars.
GameObject* RacerTemplate(const std::string& name, bool player) {
  GameObject* t = GameObject::Create(name);
  t->SetActive(false);
  if (player) t->SetTag("Player");
  t->AddComponent<Statistics>()->racerDetails.vehicleName = name;
  t->AddComponent<ProgressTracker>();
  if (player) {
    t->AddComponent<PlayerControl>();
  } else {
    t->AddComponent<OpponentControl>();
  }
  return t;
}

}  // namespace

void MiniRaceTest::SetUp() {
  EngineTest::SetUp();
  Physics::ResetSettings();
  Prefs::DeleteAll();
  MenuManager::CurrentLevel = 3;
  MenuManager::CurrentLevelReward = 336;
  Prefs::SetInt("UnlockedLevels", 3);
}

// The scene is torn down first; the physics settings and preferences are cleared after it, so
// nothing the scene did to them carries over.
void MiniRaceTest::TearDown() {
  EngineTest::TearDown();
  Physics::ResetSettings();
  Prefs::DeleteAll();
}

float MiniRaceTest::LapLength() const { return 2 * Maths::PI * kRadius; }

// Arc 0 lies at (0, 0, 40) facing +x, and the heading is the derivative of the position. A quarter
// lap, 62.8 m, gives an angle of pi/2: the racer stands at (40, 0, 0) facing -z.
void MiniRaceTest::Place(GameObject* racer, float arc, bool reversed) {
  float a = arc / kRadius;
  Vector3 at(kRadius * std::sin(a), 0, kRadius * std::cos(a));
  Vector3 along(std::cos(a), 0, -std::sin(a));
  racer->transform()->SetPositionAndRotation(at, Quat::LookRotation(reversed ? -along : along));
}

void MiniRaceTest::Open(int spawnPoints, int opponentTemplates, const std::function<void(RaceManager&)>& configure,
                        std::vector<Gate> gates) {
  SceneManager::Register("MiniTrack", -1, [=, this] {
    // A second load runs this builder again, and pointers into the earlier scene must not remain.
    nodes.clear();
    gateColliders.clear();
    GameObject* path = GameObject::Create("Path");
    std::vector<Ref<GameObject>> refs;
    for (int k = 0; k < kNodes; ++k) {
      GameObject* n = GameObject::Create("Node_" + std::to_string(k), path->transform());
      Place(n, LapLength() * static_cast<float>(k) / kNodes);
      nodes.push_back(n);
      refs.emplace_back(n);
    }
    path->AddComponent<WaypointCircuit>(refs);
    GameObject* grid = GameObject::Create("SpawnPoints");
    // Slots lie 14, 21, 28 m and so on behind the line.
    for (int k = 0; k < spawnPoints; ++k) Place(GameObject::Create("SpawnPoint_" + std::to_string(k), grid->transform()), -(14.0f + 7.0f * k));
    GameObject* line = GameObject::Create("FinishLine");
    line->SetTag("FinishLine");
    Place(line, 0);
    finish = line->AddComponent<BoxCollider>(Vector3(20, 6, 3));
    finish->SetIsTrigger(true);
    GameObject* checkpoints = GameObject::Create("Checkpoints");
    for (const Gate& g : gates) {
      GameObject* gate = GameObject::Create("Gate", checkpoints->transform());
      Place(gate, g.arc);
      auto* marker = gate->AddComponent<Checkpoint>();
      marker->checkpointType = g.type;
      marker->timeToAdd = g.timeToAdd;
      auto* c = gate->AddComponent<BoxCollider>(Vector3(20, 6, 3));
      c->SetIsTrigger(true);
      gateColliders.push_back({g, c});
    }
    display = GameObject::Create("RaceDisplay")->AddComponent<RaceDisplay>();
    GameObject* main = GameObject::Create("MainContainer");
    // Inactive until the end, so the director and the ranking wake with their containers and cars
    // already set. CONFIGURE runs last before that and can override the values given here.
    main->SetActive(false);
    director = GameObject::Create("RaceManager", main->transform())->AddComponent<RaceManager>();
    ranking = GameObject::Create("RankManager", main->transform())->AddComponent<RankManager>();
    director->pathContainer = path;
    director->spawnpointContainer = grid;
    director->checkpointContainer = checkpoints;
    director->playerCar = RacerTemplate("PlayerTruck", true);
    for (int k = 0; k < opponentTemplates; ++k) director->opponentCars.emplace_back(RacerTemplate("Truck" + std::to_string(k), false));
    director->_playerSpawnPosition = RaceManager::PlayerSpawnPosition::Selected;
    director->playerStartRank = 1;
    director->_aiSpawnType = RaceManager::AISpawnType::Order;
    director->showRacerNames = director->showRacerPointers = false;
    if (configure) configure(*director);
    main->SetActive(true);
  });
  ASSERT_TRUE(SceneManager::LoadScene("MiniTrack"));
  Frames(2);  // built at the end of the first, started in the second
}

void MiniRaceTest::Drive(Statistics* racer, float from, float to, float speed) {
  const float dt = 1.0f / 60.0f;
  const float step = speed * dt * (to >= from ? 1.0f : -1.0f);
  // Rounded down, so the racer may stop up to one step short of TO. At 25 m/s a step is about 0.42
  // m. SPEED must be above zero.
  const int frames = static_cast<int>(std::fabs(to - from) / (speed * dt));
  const float lap = LapLength();
  float s = from;
  // Every component of the racer hears the trigger, as the physics would tell them.
  auto enter = [racer](Collider* c) {
    for (const auto& component : racer->gameObject()->components()) component->OnTriggerEnter(c);
  };
  for (int i = 0; i < frames; ++i) {
    float next = s + step;
    // The floor counts laps, so a rise marks a crossing: going from -0.2 to 0.2 m takes it from -1
    // to 0. Starting exactly on the line does not count, and driving backwards lowers the floor,
    // so it enters nothing. Gates use the same test, shifted by their arc.
    if (std::floor(next / lap) > std::floor(s / lap)) enter(finish);
    for (auto& [gate, collider] : gateColliders) {
      if (std::floor((next - gate.arc) / lap) > std::floor((s - gate.arc) / lap)) enter(collider);
    }
    s = next;
    Place(racer->gameObject(), s, to < from);
    Engine::Get().Frame(dt);
  }
}

void MiniRaceTest::Wait(float seconds) { Simulate(seconds); }

void MiniRaceTest::StartRace() {
  // Gives up quietly after 600 frames, so a caller that depends on the start should check
  // raceStarted. Open must have run first, since the director is read through its instance.
  for (int i = 0; i < 60 * 10 && !RaceManager::instance->raceStarted; ++i) Frames(1);
}

Statistics* MiniRaceTest::Player() const {
  for (Statistics* s : GameObject::FindObjectsOfType<Statistics>()) {
    if (s->IsPlayer()) return s;
  }
  // Null when no racer found is the player's.
  return nullptr;
}

std::vector<Statistics*> MiniRaceTest::Opponents() const {
  std::vector<Statistics*> out;
  for (Statistics* s : GameObject::FindObjectsOfType<Statistics>()) {
    if (!s->IsPlayer()) out.push_back(s);
  }
  return out;
}

}  // namespace dm::test
