// Rigid bodies: resting on the mesh, forces in every mode, kinematic moves, teleports,
// copies and repeatable runs.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/math/maths.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheel_collider.h"
#include "physics_fixture.h"
#include "test_world.h"

namespace dm::test {
namespace {

// Builds small scenes from engine objects, steps them and checks what bodies, transforms,
// colliders and raycasts report. Box supplies the single-body cases, while the later ones build
// hierarchies by hand to see which body a collider belongs to. Most cases change something, tick,
// then read, because a force or kinematic move shows its result only after a step; a few read
// before the tick on purpose. RunScene stands outside the fixture, so it starts the engine and
// steps frames itself.
class BodyTest : public PhysicsTest {
 protected:
  // The object is placed before the Rigidbody is added, so the body starts at its spot instead of
  // being moved there later.
  Rigidbody* Box(const std::string& name, const Vector3& at, float mass = 10, const Vector3& size = Vector3(1)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    go->AddComponent<BoxCollider>(size);
    return rb;
  }
};

TEST_F(BodyTest, ADroppedBoxComesToRestOnTheMeshGround) {
  TestWorld::CreateGround();
  Rigidbody* box = Box("Crate", {3, 4, -2});
  Seconds(3);
  Vector3 p = box->transform()->position();
  // A 1 m cube resting on ground at height 0 has its centre half a side up. The 3.5 m fall takes
  // under a second, which leaves about two for it to settle.
  EXPECT_NEAR(p.y, 0.5f, 0.01f);
  EXPECT_NEAR(p.x, 3, 0.05f);
  EXPECT_NEAR(p.z, -2, 0.05f);
  EXPECT_LT(glm::length(box->velocity()), 0.01f);
  // Landed flat: the box did not tip over on the triangles.
  EXPECT_LT(Quat::Angle(box->transform()->rotation(), Quat::identity), 1.0f);
}

TEST_F(BodyTest, ForcesAddedInEachModeChangeTheVelocityAsTheModeSays) {
  // Force and Impulse divide by the mass, Force and Acceleration scale by the 0.02 s step. A push
  // of 10 on 2 kg thus gives 0.1, 0.2, 5 and 10 m/s in turn.
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step of a 2 kg body pushed with 10
  } cases[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  float x = 0;
  for (const Case& c : cases) {
    // Bodies from earlier passes stay in the world and keep gliding, so each new one starts 10 m
    // further along x, clear of them.
    Rigidbody* rb = Box("Pushed", {x += 10, 10, 0}, 2);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    Ticks(1);
    rb->AddForce({10, 0, 0}, c.mode);
    Ticks(1);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << "mode " << static_cast<int>(c.mode);
  }
}

TEST_F(BodyTest, RelativeForcesAndTorquesUseTheBodysOwnAxes) {
  Rigidbody* rb = Box("Turned", {0, 10, 0}, 2);
  rb->transform()->SetRotation(Quat::Euler(0, 90, 0));  // forward is now +x (right)
  rb->SetUseGravity(false);
  Ticks(1);
  // The body's own +z points along world +x after the turn, so (0, 0, 4) arrives as (4, 0, 0).
  // VelocityChange ignores the 2 kg, otherwise x would read 2.
  rb->AddRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
  Ticks(1);
  EXPECT_NEAR(rb->velocity().x, 4, 1e-3f);
  EXPECT_NEAR(rb->velocity().z, 0, 1e-3f);

  rb->SetVelocity(Vector3(0));
  rb->AddRelativeTorque({0, 30, 0});  // positive about up: forward turns towards right
  Ticks(10);
  EXPECT_GT(rb->angularVelocity().y, 0);
  // The yaw is measured from the 90 degrees the body started at, so only the turn made by the
  // torque counts.
  EXPECT_GT(Maths::DeltaAngle(90, rb->transform()->eulerAngles().y), 0);
}

TEST_F(BodyTest, AForceOffTheCentreOfMassAlsoTurnsTheBody) {
  Rigidbody* rb = Box("Lever", {0, 10, 0}, 2, {4, 0.2f, 0.2f});
  rb->SetUseGravity(false);
  Ticks(1);
  // Pushing the right end forwards turns forward towards left: negative yaw.
  rb->AddForceAtPosition({0, 0, 10}, rb->position() + Vector3(2, 0, 0), ForceMode::Impulse);
  Ticks(1);
  // An impulse of 10 on 2 kg gives 5 m/s wherever it is applied; the offset only adds spin. The
  // arm (2, 0, 0) crossed with (0, 0, 10) is -20 about up. Divided by the bar's inertia, 2 / 12 *
  // (16 + 0.04) = 2.67, that is roughly -7.5 rad/s before any damping or limit, so -1 leaves a
  // wide margin.
  EXPECT_NEAR(rb->velocity().z, 5, 1e-3f);
  EXPECT_LT(rb->angularVelocity().y, -1);
}

TEST_F(BodyTest, KinematicBodiesAndMovedTransformsTakeTheWorldWithThem) {
  TestWorld::CreateGround();
  Rigidbody* lift = Box("Lift", {0, 2, 0}, 5, {2, 0.2f, 2});
  lift->SetIsKinematic(true);
  Ticks(5);
  EXPECT_NEAR(lift->transform()->position().y, 2, 1e-5f) << "kinematic bodies do not fall";
  lift->MovePosition({0, 3, 0});
  Ticks(1);
  EXPECT_NEAR(lift->transform()->position().y, 3, 1e-5f);

  // A dynamic body moved through its transform jumps there and keeps its velocity.
  Rigidbody* crate = Box("Crate", {10, 0.5f, 0});
  // With gravity on, a single step would sink the crate by about 4 mm, far beyond the 1e-4 allowed
  // on y below.
  crate->SetUseGravity(false);
  crate->SetVelocity({0, 0, 1});
  Ticks(1);
  crate->transform()->SetPosition({20, 5, 0});
  Ticks(1);
  EXPECT_NEAR(crate->transform()->position().x, 20, 1e-4f);
  EXPECT_NEAR(crate->transform()->position().y, 5, 1e-4f);
  EXPECT_NEAR(crate->velocity().z, 1, 1e-3f);
}

TEST_F(BodyTest, ACopiedTruckIsATruckOfItsOwn) {
  TestWorld::CreateGround();
  TestTruck original = TestWorld::CreateTruck({0, 0, 0});
  // The copy is taken before the original has stepped, and stands 10 m aside so that both can
  // settle without touching.
  GameObject* copy = Instantiate(original.root, Vector3(10, TestWorld::TruckRideHeight(), 0), Quat::identity);
  Seconds(2);
  auto* body = copy->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_NEAR(body->mass(), 1500, 1e-3f);
  EXPECT_NEAR(copy->transform()->position().x, 10, 0.01f);
  EXPECT_NEAR(copy->transform()->position().y, TestWorld::TruckRideHeight(), 0.02f);
  EXPECT_NEAR(original.position().x, 0, 0.01f);
}

// A short scene with a truck, a wall and tumbling crates, run twice from scratch.
Vector3 RunScene() {
  EngineConfig config;
  // Both runs use the same seed, so anything drawn from it repeats as well.
  config.seed = 7;
  Engine::Init(config);
  TestWorld::CreateGround();
  TestWorld::CreateWall({0, 1, 30}, {20, 2, 1});
  TestTruck truck = TestWorld::CreateTruck({0, 0, 0});
  for (int i = 0; i < 5; ++i) {
    GameObject* go = GameObject::Create("Crate");
    // Crate 2, for example, starts at (0, 5, 12), turned by 20 and 40 degrees. The crates hang in
    // a slanted row between the truck and the wall, so they land at different times and on their
    // edges.
    go->transform()->SetPositionAndRotation({i - 2.0f, 3 + i, 12}, Quat::Euler(10 * i, 20 * i, 0));
    go->AddComponent<Rigidbody>()->SetMass(20);
    go->AddComponent<BoxCollider>(Vector3(1));
  }
  for (int i = 0; i < 250; ++i) {
    // The last input changes from 0 to 10 at frame 101, so the run covers a change of controls
    // midway through its 5 seconds.
    truck.Drive(800, 0, i > 100 ? 10 : 0);
    Engine::Get().Frame(0.02);
  }
  return truck.position();
}

TEST_F(BodyTest, TheSameSceneGivesTheSameResultEveryRun) {
  Vector3 first = RunScene();
  Vector3 second = RunScene();
  // The comparison is exact on purpose: a difference in the last bit, such as from a changed order
  // of contacts, must fail.
  EXPECT_EQ(first.x, second.x);
  EXPECT_EQ(first.y, second.y);
  EXPECT_EQ(first.z, second.z);
  // Two trucks that never moved would also agree, so the distance is checked too.
  EXPECT_GT(first.z, 5) << "the truck did drive";
}


// Part sits under Crate, and Sensor and Wheel sit under Part. A body is added to Crate, then to
// Part, and they are switched off in reverse order, so the owner goes from none to outer, inner,
// outer and back to none.
TEST_F(BodyTest, CollidersWheelsAndTriggersJoinTheNearestBodyAsBodiesComeAndGo) {
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->SetPosition({0, 5, 0});
  GameObject* part = GameObject::Create("Part", crate->transform());
  auto* solid = part->AddComponent<BoxCollider>(Vector3(1));
  GameObject* sensorObject = GameObject::Create("Sensor", part->transform());
  auto* sensor = sensorObject->AddComponent<BoxCollider>(Vector3(0.5f));
  sensor->SetIsTrigger(true);
  auto* wheel = GameObject::Create("Wheel", part->transform())->AddComponent<WheelCollider>();
  // The ray drops through x = z = 0 and meets the top of the solid box at 5.5 before the smaller
  // sensor inside it. A null result stands for a miss as well as for a hit without a body.
  auto hitBody = [] {
    RaycastHit hit;
    return Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit) ? hit.rigidbody : nullptr;
  };
  Ticks(1);
  EXPECT_EQ(hitBody(), nullptr) << "static without a body";
  EXPECT_EQ(solid->attachedRigidbody(), nullptr);
  EXPECT_EQ(sensor->attachedRigidbody(), nullptr);

  auto* outer = crate->AddComponent<Rigidbody>();
  outer->SetUseGravity(false);
  EXPECT_EQ(solid->attachedRigidbody(), outer) << "asked before the world has settled it";
  Ticks(1);
  EXPECT_EQ(hitBody(), outer);
  EXPECT_EQ(wheel->attachedRigidbody(), outer);
  EXPECT_EQ(solid->attachedRigidbody(), outer);
  EXPECT_EQ(sensor->attachedRigidbody(), outer);

  auto* inner = part->AddComponent<Rigidbody>();
  inner->SetUseGravity(false);
  Ticks(1);
  EXPECT_EQ(hitBody(), inner) << "the nearer body takes its parts";
  EXPECT_EQ(wheel->attachedRigidbody(), inner);
  // This compares the physics-side records rather than the components, so it shows that the
  // trigger itself was handed over.
  EXPECT_EQ(sensor->state()->rider, inner->state());

  // The component is disabled, not removed, so the search for the nearest body has to pass over it
  // and go on up to Crate.
  inner->SetEnabled(false);
  Ticks(1);
  EXPECT_EQ(hitBody(), outer) << "and gives them back when it goes";
  EXPECT_EQ(wheel->attachedRigidbody(), outer);
  EXPECT_EQ(sensor->state()->rider, outer->state());

  outer->SetEnabled(false);
  Ticks(1);
  EXPECT_EQ(hitBody(), nullptr);
  EXPECT_EQ(wheel->attachedRigidbody(), nullptr);
  EXPECT_EQ(sensor->state()->rider, nullptr);
  EXPECT_EQ(solid->attachedRigidbody(), nullptr);
}

// SetParent alone leaves the physics side as it was, but the collider answers with the body
// it now sits under, whether it moved itself or with a parent.
TEST_F(BodyTest, AStaticColliderMovedUnderABodyNamesThatBody) {
  // Objects from the first pass remain in the world during the second, so the checks compare
  // against this pass's own rb.
  for (bool moveParent : {false, true}) {
    SCOPED_TRACE(moveParent ? "its parent moved" : "it moved");
    GameObject* holder = GameObject::Create("Holder");
    GameObject* part = GameObject::Create("Part", holder->transform());
    auto* solid = part->AddComponent<BoxCollider>(Vector3(1));
    auto* sensor = part->AddComponent<SphereCollider>(0.5f);
    sensor->SetIsTrigger(true);
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({5, 0, 0});
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // This tick settles both colliders as static, so the answers after SetParent have to replace
    // ones already given.
    Ticks(1);
    EXPECT_EQ(solid->attachedRigidbody(), nullptr) << "a body elsewhere is not its";
    EXPECT_EQ(sensor->attachedRigidbody(), nullptr);

    (moveParent ? holder : part)->transform()->SetParent(cart->transform());
    // No tick has run since the move. When holder moved, part's direct parent is still the same,
    // so the body is found only by looking further up the hierarchy.
    EXPECT_EQ(solid->attachedRigidbody(), rb);
    EXPECT_EQ(sensor->attachedRigidbody(), rb);
    Ticks(1);
    EXPECT_EQ(solid->attachedRigidbody(), rb);
  }
}

}  // namespace
}  // namespace dm::test
