// Race scenes with physics: the track's scene objects, trucks standing on every grid slot, and
// a body driven along the centre line meeting the finish and every gate once per lap.
#include <gtest/gtest.h>

#include <map>

#include "content/track/race_scenes.h"
#include "content/track/track_layout.h"
#include "content/truck/truck_builder.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "physics_fixture.h"
#include "race/checkpoint.h"
#include "race/waypoint_circuit.h"

namespace dm::content {
namespace {

// Each parameterised test builds the scene of one layout and checks it against the geometry
// TrackGeometryFor returns for the same name, so expected counts come from the generator and not
// from fixed numbers. Two of them then step the physics: one lets trucks settle on the grid, the
// other moves a probe round the lap and counts trigger entries by object name. The last two tests
// go through SceneManager instead. Its registrations are shared state, so both tests clear them at
// the start and the end.
class RaceSceneTest : public test::PhysicsTest, public ::testing::WithParamInterface<std::string> {};

// Walks the record's containers and compares child counts, tags and component types with the
// geometry. The containers are asserted first because the later lines dereference them.
TEST_P(RaceSceneTest, TrackObjectsCarryTheirLayersTagsAndMarkers) {
  TrackScene scene = BuildRaceScene(GetParam());
  ASSERT_NE(scene.root, nullptr);
  const TrackGeometry& g = *TrackGeometryFor(GetParam());
  TrackManager* rec = scene.record;
  ASSERT_TRUE(rec->mPathContainer && rec->SpawnPointObj && rec->MainChecpointkParent && rec->CheckPointObj &&
              rec->SpeedTrapObj && rec->CinematicCamParent && rec->timeTrialStartPoint);
  EXPECT_EQ(rec->mPathContainer->transform()->childCount(), static_cast<int>(g.racingLine.size()));
  // The route on the path follows the racing line, which cuts the bends a little.
  auto* route = rec->mPathContainer->GetComponent<WaypointCircuit>();
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->numPoints, static_cast<int>(g.racingLine.size()));
  EXPECT_LT(Vec3::Distance(route->GetRoutePosition(0), g.racingLine.front().position), 1e-3f);
  // The route may differ from the centre line by 5 percent, for example 50 m on a 1000 m lap.
  EXPECT_NEAR(route->Length(), g.line.Length(), 0.05f * g.line.Length());
  EXPECT_GE(rec->SpawnPointObj->transform()->childCount(), 8);
  EXPECT_EQ(rec->CinematicCamParent->transform()->childCount(), static_cast<int>(g.cameraPositions.size()));
  EXPECT_TRUE(rec->CheckPointObj->transform()->IsChildOf(rec->MainChecpointkParent->transform()));
  EXPECT_TRUE(rec->SpeedTrapObj->transform()->IsChildOf(rec->MainChecpointkParent->transform()));
  EXPECT_EQ(scene.finishLine->tag(), "FinishLine");
  EXPECT_TRUE(scene.finishLine->GetComponent<BoxCollider>()->isTrigger());
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("NitroTrigger").size(), g.nitroTriggers.size());

  auto markers = rec->MainChecpointkParent->GetComponentsInChildren<Checkpoint>(true);
  EXPECT_EQ(markers.size(), g.timeCheckpoints.size() + g.speedTraps.size());
  for (Checkpoint* m : markers) {
    // The container a marker sits under decides what type it must have, so a marker filed under
    // the wrong parent fails here.
    bool trap = m->transform()->IsChildOf(rec->SpeedTrapObj->transform());
    EXPECT_EQ(m->checkpointType, trap ? Checkpoint::CheckpointType::Speedtrap : Checkpoint::CheckpointType::TimeCheckpoint);
    if (!trap) {
      EXPECT_GT(m->timeToAdd, 0);
    }
  }
  // Solid track parts are on the "Track" layer; only the gravel carries a physics material.
  int gravel = 0;
  for (MeshCollider* c : scene.root->GetComponentsInChildren<MeshCollider>()) {
    EXPECT_EQ(c->gameObject()->layer(), LayerMask::kTrack) << c->gameObject()->name();
    // The collider sits on a child of the "GravelTraps" object, so the parent's name is the one to
    // compare.
    bool isGravel = c->transform()->parent()->gameObject()->name() == "GravelTraps";
    // Comparing the two booleans checks both directions: gravel without a material fails, and so
    // does any other part with one.
    EXPECT_EQ(c->sharedMaterial() != nullptr, isGravel) << c->gameObject()->name();
    gravel += isGravel;
  }
  EXPECT_EQ(gravel, static_cast<int>(g.penaltyPatches.size()));
}

// Fills the whole grid before stepping, so the trucks settle side by side and a slot too close to
// its neighbour could show up as movement or tilt.
TEST_P(RaceSceneTest, ATruckOnEverySpawnPointComesToRestOnFourWheels) {
  TrackScene scene = BuildRaceScene(GetParam());
  ASSERT_NE(scene.root, nullptr);
  std::vector<TruckSettings> trucks = LoadTruckTable();
  std::vector<TruckParts> grid;
  Transform* slots = scene.record->SpawnPointObj->transform();
  for (int i = 0; i < slots->childCount(); ++i) {
    Transform* s = slots->GetChild(i);
    TruckBuildOptions opt;
    opt.sounds = false;
    // The modulo reuses truck types when there are more slots than rows in the table.
    grid.push_back(BuildTruck(trucks[i % trucks.size()], s->position(), s->rotation(), opt));
  }
  Ticks(200);
  for (size_t i = 0; i < grid.size(); ++i) {
    SCOPED_TRACE("slot " + std::to_string(i) + " " + grid[i].root->name());
    for (WheelCollider* w : grid[i].root->GetComponentsInChildren<WheelCollider>()) {
      EXPECT_TRUE(w->isGrounded()) << w->gameObject()->name();
    }
    EXPECT_LT(Vec3::Magnitude(grid[i].body->velocity()), 0.2f) << "at rest";
    Vector3 moved = grid[i].root->transform()->position() - slots->GetChild(static_cast<int>(i))->position();
    // Height is left out because a truck may rise or drop as it settles on its wheels.
    EXPECT_LT(Vec3::Magnitude(Vector3(moved.x, 0, moved.z)), 0.5f) << "stays in its slot";
    // A dot product of 0.98 allows a lean of about 11 degrees.
    EXPECT_GT(Vec3::Dot(grid[i].root->transform()->up(), Vec3::up), 0.98f) << "upright";
  }
}

// Counts what the driven body drives into.
struct TriggerLog : Component {
  std::map<std::string, int> entries;
  // Counts by object name, so the gates need distinct names to be told apart. A name seen for the
  // first time starts from zero.
  void OnTriggerEnter(Collider* other) override { ++entries[other->gameObject()->name()]; }
};

// Moves its kinematic body along the centre line, DISTANCE metres per step.
struct LineDriver : Component {
  const CentreLine* line = nullptr;
  float distance = 0, step = 1;
  // The distance is never wrapped here; it runs on past the lap length and At has to accept that.
  // The body is carried 1 m above the line and turned to face along it.
  void FixedUpdate() override {
    distance += step;
    LinePoint p = line->At(distance);
    auto* rb = GetComponent<Rigidbody>();
    rb->MovePosition(p.position + Vector3(0, 1.0f, 0));
    rb->MoveRotation(Quat::LookRotation(p.forward));
  }
};

// A kinematic probe is moved by script, so the result depends on where the triggers stand and not
// on how a truck handles.
TEST_P(RaceSceneTest, ABodyDrivenAlongTheCentreLineEntersTheFinishAndEveryGateOncePerLap) {
  TrackScene scene = BuildRaceScene(GetParam());
  ASSERT_NE(scene.root, nullptr);
  const TrackGeometry& g = *TrackGeometryFor(GetParam());
  GameObject* car = GameObject::Create("Probe");
  // Starting 14 m before distance 0 keeps the probe clear of the line. On a 1000 m lap it runs
  // from -14 to about 1986, passing distance 0 and distance 1000 but not 2000, which gives two
  // crossings.
  LinePoint start = g.line.At(-14);
  car->transform()->SetPositionAndRotation(start.position + Vector3(0, 1, 0), Quat::LookRotation(start.forward));
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  // The box is on a child while the log is on the body's own object, so entries are counted only
  // if trigger events reach the object that holds the Rigidbody.
  GameObject::Create("ProbeBox", car->transform())->AddComponent<BoxCollider>(Vector3(2, 1.5f, 4.5f));
  auto* log = car->AddComponent<TriggerLog>();
  auto* driver = car->AddComponent<LineDriver>();
  driver->line = &g.line;
  driver->distance = -14;
  // With a fixed step of 0.02 s this is 0.8 m, well under the probe's 4.5 m length, so successive
  // positions overlap and a thin gate is not jumped over.
  driver->step = 40 * Time::fixedDeltaTime();  // 40 m/s
  const int laps = 2;
  // The cast drops the last partial step, so the probe never goes beyond two laps.
  Ticks(static_cast<int>(laps * g.line.Length() / driver->step));

  // Exactly one entry per lap is wanted: a missed trigger reads as 0 through the map, and a
  // doubled one as more than laps.
  EXPECT_EQ(log->entries["FinishLine"], laps);
  for (size_t i = 0; i < g.timeCheckpoints.size(); ++i) {
    char name[48];
    // These names must match the ones the scene builder gives its triggers: the index padded to
    // three digits, as in Checkpoint_000.
    std::snprintf(name, sizeof name, "Checkpoint_%03zu", i);
    EXPECT_EQ(log->entries[name], laps) << name;
  }
  for (size_t i = 0; i < g.speedTraps.size(); ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "SpeedTrap_%03zu", i);
    EXPECT_EQ(log->entries[name], laps) << name;
  }
  for (size_t i = 0; i < g.nitroTriggers.size(); ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "NitroTrigger_%03zu", i);
    EXPECT_EQ(log->entries[name], laps) << name;
  }
}

// The layout name becomes the test's suffix, so it may hold only letters, digits and underscores,
// as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Layouts, RaceSceneTest, ::testing::ValuesIn(ListTrackLayouts()),
                         [](const auto& test) { return test.param; });

TEST(RaceScenes, EveryLayoutIsRegisteredUnderItsName) {
  SceneManager::ClearRegistrations();
  SceneManager::Register("First", 0, [] {});
  SceneManager::Register("Menu", 1, [] {});
  int n = RegisterRaceScenes();
  EXPECT_EQ(n, static_cast<int>(ListTrackLayouts().size()));
  // "First" and "Menu" hold 0 and 1, so the race scenes must follow from 2, in the order of the
  // layout list.
  int index = 2;
  for (const std::string& name : ListTrackLayouts()) {
    EXPECT_EQ(SceneManager::GetSceneByName(name).buildIndex, index++) << name;
  }
  SceneManager::ClearRegistrations();
}

// A plain TEST_F on the parameterised fixture: it runs once, has no parameter, and so must not
// call GetParam.
TEST_F(RaceSceneTest, LoadingARaceSceneBuildsTheTrackAndHandsItToTheRaceSetUp) {
  SceneManager::ClearRegistrations();
  SceneManager::Register("First", 0, [] {});
  SceneManager::Register("Menu", 1, [] {});
  int filled = 0;
  std::string filledWith;
  // The callback holds references to the two locals above, so the registrations have to be cleared
  // before this test returns.
  RegisterRaceScenes([&](const TrackScene& scene) {
    ++filled;
    filledWith = scene.root->name();
    EXPECT_NE(scene.record, nullptr);
  });
  ASSERT_TRUE(SceneManager::LoadScene("Glacier"));
  Frames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Glacier");
  EXPECT_EQ(filled, 1);
  EXPECT_EQ(filledWith, "Track_Glacier");
  EXPECT_NE(GameObject::FindWithTag("FinishLine"), nullptr);
  EXPECT_NE(GameObject::Find("Sun"), nullptr);

  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  Frames(2);
  EXPECT_EQ(GameObject::FindWithTag("FinishLine"), nullptr) << "the track goes with its scene";
  SceneManager::ClearRegistrations();
}

}  // namespace
}  // namespace dm::content
