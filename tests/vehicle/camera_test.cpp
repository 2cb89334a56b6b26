// The race cameras: the chase view at rest and reversing, the view cycle over the truck's
// camera mounts, the switcher's listener and minimap, and the cinematic spot choice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/math/maths.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "vehicle/camera_manager.h"
#include "vehicle/child_camera_position.h"
#include "vehicle/cinematic_camera.h"
#include "vehicle/player_camera.h"
#include "vehicle_fixture.h"

namespace dm::test {
namespace {

using Mode = PlayerCamera::CameraMode;

// Scene for the camera tests: Truck() and View() build it and leave the rigidbody and the camera
// in the two fields, for tests that set a speed or read the field of view.
class CameraTest : public VehicleTest {
 protected:
  // A player-tagged truck at HEADING degrees with MOUNTS camera mounts ("Mount0", ...).
  GameObject* Truck(int mounts, float heading = 0) {
    GameObject* truck = GameObject::Create("Truck");
    // The view is not handed the truck anywhere in these tests, so the truck has to carry the
    // player tag before the first frame runs.
    truck->SetTag("Player");
    truck->transform()->SetPositionAndRotation({10, 2, 20}, Quat::Euler(0, heading, 0));
    body = truck->AddComponent<Rigidbody>();
    // There is no ground under the truck. With gravity on it would fall during the simulated
    // seconds, and the velocities that a test sets would gain a downward part.
    body->SetUseGravity(false);
    GameObject* parent = GameObject::Create("CameraMounts", truck->transform());
    for (int i = 0; i < mounts; ++i) {
      GameObject* m = GameObject::Create("Mount" + std::to_string(i), parent->transform());
      // Mount i sits at z = 1 + i in the truck's frame, so Mount0 is at 1 and Mount3 at 4, and no
      // two mounts share a place.
      m->transform()->SetLocalPosition({0, 2, 1.0f + i});
      m->AddComponent<ChildCameraPosition>();
    }
    return truck;
  }
  // Keeps the camera in the field and returns the view. Tests that need a truck build it before
  // calling this.
  PlayerCamera* View() {
    GameObject* go = GameObject::Create("PlayerCamera");
    camera = go->AddComponent<Camera>();
    return go->AddComponent<PlayerCamera>();
  }

  // Null until Truck() runs; each further call points it at the newest truck.
  Rigidbody* body = nullptr;
  Camera* camera = nullptr;
};

// A heading of 90 turns forward from +z to +x, so behind is towards smaller x. From the truck at
// (10, 2, 20) the view should rest at (5, 3.5, 20).
TEST_F(CameraTest, AtRestTheChaseViewSettlesBehindAndAboveTheTruck) {
  GameObject* truck = Truck(0, 90);
  PlayerCamera* view = View();
  Simulate(8.0);
  const Vector3 t = truck->transform()->position();
  const Vector3 c = view->transform()->position();
  EXPECT_NEAR(c.x, t.x - 5, 0.01f) << "5 behind a truck heading along +x";
  EXPECT_NEAR(c.z, t.z, 0.01f);
  EXPECT_NEAR(c.y, t.y + 1.5f, 0.01f);
  // From the view to the aim point is (5, -1, 0) before normalizing. The dot product of two unit
  // vectors within 1e-4 of 1 means they differ by less than one degree.
  const Vector3 aim = Vec3::Normalized(t + Vector3(0, 0.5f, 0) - c);
  EXPECT_NEAR(Vec3::Dot(view->transform()->forward(), aim), 1, 1e-4f) << "looking 0.5 above its origin";
  EXPECT_FLOAT_EQ(camera->fieldOfView, 50);
  EXPECT_FLOAT_EQ(camera->depth, -1);
}

TEST_F(CameraTest, TheChaseViewStaysInFrontOfAWallBehindTheTruckAndAboveTheRoad) {
  GameObject* truck = Truck(0);  // at (10, 2, 20), heading +z: the view sits 5 behind
  GameObject* wall = GameObject::Create("Barrier");
  wall->SetLayer(LayerMask::kTrack);
  wall->transform()->SetPosition({10, 2, 17});
  // The wall is 0.4 thick around z = 17, so it fills 16.8 to 17.2. Its face towards the truck at z
  // = 20 is the 17.2 tested below.
  wall->AddComponent<BoxCollider>(Vector3(20, 10, 0.4f));
  GameObject* road = GameObject::Create("Crest");
  road->SetLayer(LayerMask::kTrack);
  road->transform()->SetPosition({10, 3.2f, 15});  // a hump under where the view sits
  // The hump's top is at 3.2 + 0.1 = 3.3, and it spans z from 14.5 to 15.5. The undisturbed view
  // would rest at height 2 + 1.5 = 3.5 over z = 15, right above it.
  road->AddComponent<BoxCollider>(Vector3(20, 0.2f, 1));
  PlayerCamera* view = View();
  Simulate(8.0);
  const Vector3 c = view->transform()->position();
  EXPECT_GT(c.z, 17.2f) << "pulled in on this side of the wall";
  EXPECT_LT(c.z, truck->transform()->position().z);
  // wantedPosition is the chase point before the wall pulls the view in: 20 - 5 = 15, beyond the
  // wall. Keeping it apart from the transform lets the view return once the wall is gone.
  EXPECT_NEAR(view->wantedPosition.z, 15, 0.01f) << "the chase itself keeps its distance";
  // Without the wall the view moves back to z = 15, where the hump under it matters for the first
  // time.
  wall->SetActive(false);
  Simulate(1.0);
  EXPECT_GE(view->transform()->position().y, 3.3f + view->clipClearance - 0.01f) << "above the road over the crest";
}

TEST_F(CameraTest, ReversingTurnsTheChaseViewBackwardsUntilItSlowsDown) {
  Truck(0);
  PlayerCamera* view = View();
  MakeInputManager();  // the look flags are read with the camera input
  // Lets the view settle behind the standing truck first, so that the turn measured later comes
  // from the velocity.
  Simulate(3.0);
  // DeltaAngle takes the short way round, so a yaw of 359 counts as 1 degree off and not 359.
  auto headingOffset = [&] { return std::fabs(Maths::DeltaAngle(0, view->transform()->eulerAngles().y)); };
  EXPECT_LT(headingOffset(), 1);
  body->SetVelocity({0, 0, -2.5f});
  Simulate(6.0);
  EXPECT_TRUE(view->lookBack);
  EXPECT_GT(headingOffset(), 170) << "the view looks back along the way the truck goes";
  // The truck still rolls backwards here, just slower. The view turns forward again because of the
  // speed, not because the direction changed.
  body->SetVelocity({0, 0, -1.5f});
  Simulate(6.0);
  EXPECT_FALSE(view->lookBack);
  EXPECT_LT(headingOffset(), 10);
}

// With three mounts the presses give 0, then 2 because mount 1 is skipped, then the chase view
// because there is no mount 3, then 0 again.
TEST_F(CameraTest, TheCameraButtonCyclesChaseAndTheMountsSkippingMountOne) {
  struct Case {
    int mounts;
    std::vector<int> indexes;  // after each press; -1 is the chase view
  } cases[] = {
      {0, {-1, -1}},
      {1, {0, -1, 0}},
      {2, {0, -1, 0}},  // mount 2 does not exist: back to the chase view
      {3, {0, 2, -1, 0}},
      {4, {0, 2, 3, -1}},
  };
  for (const Case& c : cases) {
    Truck(c.mounts);
    PlayerCamera* view = View();
    Frames(1);
    for (size_t press = 0; press < c.indexes.size(); ++press) {
      view->SwitchCameras();
      EXPECT_EQ(view->index, c.indexes[press]) << c.mounts << " mounts, press " << press;
      // Mode and index must agree: a negative index goes with Chase, and 0 or more with Fixed.
      EXPECT_EQ(view->cameraMode, c.indexes[press] < 0 ? Mode::Chase : Mode::Fixed);
    }
    // Restarts the engine so that the next case starts without this case's truck and view. It runs
    // after the last case too, which leaves a running engine for TearDown.
    Engine::Shutdown();
    Engine::Init({});
    // The link made in SetUp went with the old engine, so the pointer has to be replaced.
    link = GameObject::Create("RaceLink")->AddComponent<FakeRaceLink>();
  }
}

TEST_F(CameraTest, TheFixedViewSitsOnItsMountAndTheKeyStepsTheCycle) {
  // The heading of 30 makes the mount's world pose differ from its local one, so a view that
  // copied local values would fail the checks below.
  GameObject* truck = Truck(3, 30);
  PlayerCamera* view = View();
  MakeInputManager();
  Frames(1);
  ScriptedInput::Tap(KeyCode::V);
  Frames(3);
  ASSERT_EQ(view->index, 0);
  EXPECT_TRUE(Log::Contains("CamMode0"));
  const Transform* mount = truck->transform()->Find("CameraMounts/Mount0");
  EXPECT_LT(Vec3::Distance(view->transform()->position(), mount->position()), 1e-3f);
  EXPECT_NEAR(Vec3::Dot(view->transform()->forward(), mount->forward()), 1, 1e-4f);
  view->UseFirstPersonView();
  // 400 less a full turn is 40, which is still above the limit, so the pitch ends at 30.
  view->y = 400;  // brought into range, then clamped to the pitch limit
  Frames(1);
  EXPECT_FLOAT_EQ(view->y, 30);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

// One listener serves all cameras: it becomes a child of whichever camera is switched on. The
// stray one stands for a listener already in the scene, and the count of 1 shows that it does not
// remain as a second.
TEST_F(CameraTest, TheSwitcherMovesTheOneListenerWithTheActiveCamera) {
  GameObject* stray = GameObject::Create("OldEars");
  stray->AddComponent<AudioListener>();
  auto* grid = GameObject::Create("Grid")->AddComponent<Camera>();
  auto* player = GameObject::Create("Player")->AddComponent<Camera>();
  auto* replay = GameObject::Create("Replay")->AddComponent<Camera>();
  GameObject* go = GameObject::Create("CameraManager");
  // The manager stays inactive until its three cameras are assigned, so its start-up sees them
  // all.
  go->SetActive(false);
  auto* m = go->AddComponent<CameraManager>();
  m->startingGridCamera = grid;
  m->playerCamera = player;
  m->cinematicCamera = replay;
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(GameObject::FindObjectsOfType<AudioListener>(true).size(), 1u);
  EXPECT_EQ(m->cameraList.size(), 3u);
  // Each step names a member function and the camera it must leave on; the inner loop also checks
  // that the two others are off.
  struct Step {
    void (CameraManager::*activate)();
    Camera* on;
  } steps[] = {{&CameraManager::ActivateStartingGridCamera, grid},
               {&CameraManager::ActivatePlayerCamera, player},
               {&CameraManager::ActivateCinematicCamera, replay}};
  for (const Step& s : steps) {
    (m->*s.activate)();
    for (Camera* c : {grid, player, replay}) EXPECT_EQ(c->enabled(), c == s.on) << c->name();
    EXPECT_EQ(m->audioListener->transform()->parent(), s.on->transform());
    // A zero local position puts the listener exactly at the camera, with no offset left over from
    // its previous parent.
    EXPECT_EQ(m->audioListener->transform()->localPosition(), Vector3(0));
  }
  // Relies on the loop ending with the cinematic camera active; with the steps in another order
  // the expected result would differ.
  m->SwicthBetweenReplayCameras();
  EXPECT_TRUE(player->enabled()) << "from the cinematic camera back to the player's";
}

// Racing comes up twice, after the grid and after a pause, so the camera has to switch back on as
// well as off. A frame runs after each change because the manager learns the state from the link.
TEST_F(CameraTest, TheMinimapCameraDrawsOnlyWhileRacing) {
  auto* minimap = GameObject::Create("MiniMapCamera")->AddComponent<Camera>();
  auto* m = GameObject::Create("CameraManager")->AddComponent<CameraManager>();
  m->minimapCamera = minimap;
  struct Case {
    RaceState state;
    bool on;
  } cases[] = {{RaceState::StartingGrid, false}, {RaceState::Racing, true}, {RaceState::Paused, false},
               {RaceState::Racing, true},       {RaceState::Complete, false}};
  for (const Case& c : cases) {
    link->state = c.state;
    Frames(1);
    EXPECT_EQ(minimap->enabled(), c.on) << static_cast<int>(c.state);
  }
}

TEST_F(CameraTest, TheCinematicCameraTakesTheSpotClosestToTheTruckAndZoomsIn) {
  GameObject* truck = Truck(0);
  GameObject* spots = GameObject::Create("TrackSpots");
  // From the truck at (10, 2, 20) the distances are about 22.6, 7 and 262, so Spot1 is closest,
  // and it lies well within the 30 units of the narrowest view.
  const Vector3 at[] = {{0, 5, 0}, {12, 5, 26}, {200, 5, 200}};
  for (int i = 0; i < 3; ++i) {
    GameObject::Create("Spot" + std::to_string(i), spots->transform())->transform()->SetPosition(at[i]);
  }
  link->spots = spots;
  GameObject* go = GameObject::Create("CinematicCamera");
  auto* cam = go->AddComponent<Camera>();
  auto* cinematic = go->AddComponent<CinematicCamera>();
  // This parent has no children, so finding three positions later proves that the link's spots
  // took its place.
  cinematic->CameraPositionsParent = GameObject::Create("SceneSpots");  // replaced by the track's
  Simulate(5.0);
  EXPECT_EQ(cinematic->cameraPositions.size(), 3u);
  EXPECT_EQ(cinematic->NowInindex, "Spot1");
  EXPECT_NEAR(cam->fieldOfView, 30, 0.5f) << "within 30 units the view is at its narrowest";
  const Vector3 aim = Vec3::Normalized(truck->transform()->position() - go->transform()->position());
  EXPECT_NEAR(Vec3::Dot(go->transform()->forward(), aim), 1, 1e-4f);
}

}  // namespace
}  // namespace dm::test
