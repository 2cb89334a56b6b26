// Trigger and collision notices, and the collision layers that decide who meets whom.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_overlaps.h"
#include "physics_fixture.h"
#include "test_world.h"
#include "recorder.h"

namespace dm::test {
namespace {

// Steps scenes in which bodies pass triggers, land, slide and change layers, and checks what the
// objects were told and where the bodies went. Recorder components, added before the steps that
// matter, count enter, stay, exit and collision calls and keep the names of what entered.
// BodyWithChildBox puts the box on a child of the body, so a trigger notice has to reach both
// objects, and a layer has to be set on the child to count.
class NoticeTest : public PhysicsTest {};

// A body whose box sits on a child object, as on the trucks.
Rigidbody* BodyWithChildBox(const std::string& name, const Vector3& at, const Vector3& size = Vector3(1)) {
  GameObject* root = GameObject::Create(name);
  root->transform()->SetPosition(at);
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetMass(10);
  // The child's own name matters: trigger logs name the object that holds the collider, as in
  // "RacerBox".
  GameObject* box = GameObject::Create(name + "Box", root->transform());
  box->AddComponent<BoxCollider>(size);
  return rb;
}

TEST_F(NoticeTest, ATriggerReportsEnterOnceAndExitOnceWhenABodyPassesThrough) {
  GameObject* gate = GameObject::Create("Gate");
  gate->transform()->SetPosition({0, 0, 10});
  gate->AddComponent<BoxCollider>(Vector3(4, 4, 2))->SetIsTrigger(true);
  auto* gateLog = gate->AddComponent<Recorder>();

  Rigidbody* racer = BodyWithChildBox("Racer", {0, 0, 0});
  racer->SetUseGravity(false);
  racer->SetVelocity({0, 0, 10});
  auto* racerLog = racer->gameObject()->AddComponent<Recorder>();
  auto* boxLog = racer->transform()->GetChild(0)->gameObject()->AddComponent<Recorder>();

  // Gate and box overlap while the racer's z runs from 8.5 to 11.5, that is from 0.85 s to 1.15 s
  // at 10 m/s. One second ends in the middle, and the 15 or so steps inside explain the bound on
  // stay.
  Seconds(1);
  EXPECT_EQ(gateLog->enter, 1);
  EXPECT_EQ(gateLog->exit, 0) << "still inside half way";
  Seconds(2);
  for (Recorder* log : {gateLog, racerLog, boxLog}) {
    EXPECT_EQ(log->enter, 1);
    EXPECT_EQ(log->exit, 1);
    EXPECT_GT(log->stay, 5);
  }
  EXPECT_EQ(gateLog->enteredBy, std::vector<std::string>{"RacerBox"});
  EXPECT_EQ(racerLog->enteredBy, std::vector<std::string>{"Gate"}) << "the body's object hears of it too";
  EXPECT_NEAR(racer->velocity().z, 10, 1e-3f) << "a trigger does not push";
}

TEST_F(NoticeTest, EachBoxOfATwoBoxBodyEntersAndLeavesATurnedGateOnItsOwn) {
  // A gate turned 30 degrees across the path; the body's cab box sits ahead of its bed box
  // and higher, as on the trucks, so the cab enters first and leaves first.
  GameObject* gate = GameObject::Create("Gate");
  gate->transform()->SetPositionAndRotation({0, 0, 12}, Quat::Euler(0, 30, 0));
  gate->AddComponent<BoxCollider>(Vector3(6, 6, 1))->SetIsTrigger(true);
  auto* gateLog = gate->AddComponent<Recorder>();
  GameObject* root = GameObject::Create("Racer");
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetMass(10);
  rb->SetUseGravity(false);
  GameObject* bed = GameObject::Create("Bed", root->transform());
  bed->AddComponent<BoxCollider>(Vector3(2, 1, 3));
  GameObject* cab = GameObject::Create("Cab", root->transform());
  cab->transform()->SetLocalPosition({0, 1, 3});
  cab->AddComponent<BoxCollider>(Vector3(2, 1, 1.5f));
  auto* bedLog = bed->AddComponent<Recorder>();
  auto* cabLog = cab->AddComponent<Recorder>();
  rb->SetVelocity({0, 0, 10});
  // The turned gate's near face meets the boxes' leading corners, at x = 1, near z 10.85. The
  // cab's front starts at 3.75 and gets there after 0.71 s, the bed's starts at 1.5 and needs 0.93
  // s; 0.84 s lies between.
  Seconds(0.84f);  // the cab is in, the bed not yet
  EXPECT_EQ(cabLog->enter, 1);
  EXPECT_EQ(bedLog->enter, 0);
  Seconds(2.16f);
  for (Recorder* log : {bedLog, cabLog}) {
    EXPECT_EQ(log->enter, 1);
    EXPECT_EQ(log->exit, 1);
    EXPECT_EQ(log->enteredBy, std::vector<std::string>{"Gate"});
  }
  EXPECT_EQ(gateLog->enteredBy, (std::vector<std::string>{"Cab", "Bed"}));
  EXPECT_EQ(gateLog->exit, 2);
}

// A long box drifting slowly out of a turned trigger: the exit comes in the first step its
// box is clear of the trigger's, not a step or more later while old contact points wear off.
TEST_F(NoticeTest, ABoxDriftingOutOfATurnedTriggerLeavesTheStepItIsClear) {
  const Vector3 zoneSize(12, 4, 30), boxSize(2, 1, 5);
  GameObject* zone = GameObject::Create("Zone");
  zone->transform()->SetRotation(Quat::Euler(0, 25, 0));
  zone->AddComponent<BoxCollider>(zoneSize)->SetIsTrigger(true);
  auto* zoneLog = zone->AddComponent<Recorder>();
  Rigidbody* racer = BodyWithChildBox("Racer", {0, 0.5f, 0}, boxSize);
  racer->transform()->SetRotation(Quat::Euler(0, 60, 0));
  racer->SetUseGravity(false);
  const Vector3 velocity = Quat::Euler(0, 60, 0) * Vector3(0, 0, 0.5f);  // 1 cm a step
  auto overlapping = [&] {
    const Transform* z = zone->transform();
    const Transform* r = racer->transform();
    return BoxesOverlap(ToBt(z->position(), z->rotation()), ToBt(zoneSize * 0.5f), ToBt(r->position(), r->rotation()),
                        ToBt(boxSize * 0.5f));
  };
  int clearStep = -1, exitStep = -1;
  for (int step = 0; step < 2000 && exitStep < 0; ++step) {
    // Set every step: a body this slow would fall asleep.
    racer->SetVelocity(velocity);
    racer->SetAngularVelocity(Vector3(0));
    if (clearStep < 0 && !overlapping()) clearStep = step;
    Ticks(1);
    if (zoneLog->exit > 0) exitStep = step;
  }
  ASSERT_GT(clearStep, 0);
  EXPECT_EQ(zoneLog->enter, 1);
  EXPECT_EQ(exitStep, clearStep);
}

// Static boxes are not worked out again every step: one moved by its transform must still
// meet what is at its new place, and let go of what it left.
TEST_F(NoticeTest, ATriggerMovedByItsTransformMeetsWhatIsWhereItNowIs) {
  GameObject* gate = GameObject::Create("Gate");
  gate->transform()->SetPosition({0, 0, 50});
  gate->AddComponent<BoxCollider>(Vector3(4, 4, 2))->SetIsTrigger(true);
  auto* gateLog = gate->AddComponent<Recorder>();
  Rigidbody* racer = BodyWithChildBox("Racer", {0, 0, 0});
  racer->SetUseGravity(false);
  Ticks(5);
  EXPECT_EQ(gateLog->enter, 0);
  gate->transform()->SetPosition({0, 0, 0.5f});
  Ticks(1);
  EXPECT_EQ(gateLog->enter, 1) << "moved onto the resting body";
  gate->transform()->SetPosition({0, 0, -50});
  Ticks(1);
  EXPECT_EQ(gateLog->exit, 1) << "and off it again";
}

// A step too short for Bullet to dispatch keeps the overlaps of the last one, as it keeps
// Bullet's contact points; a part that has left since is no longer among them.
TEST_F(NoticeTest, AStepTooShortToDispatchKeepsOverlapsButNotOfAPartThatLeft) {
  GameObject* gate = GameObject::Create("Gate");
  gate->AddComponent<BoxCollider>(Vector3(4))->SetIsTrigger(true);
  auto* gateLog = gate->AddComponent<Recorder>();
  Rigidbody* racer = BodyWithChildBox("Racer", {0, 0, 0});
  racer->SetUseGravity(false);
  Ticks(2);
  ASSERT_EQ(gateLog->enter, 1);
  const int stays = gateLog->stay;
  PhysicsWorld& world = PhysicsWorld::Get();
  world.Step(0);
  world.DeliverEvents();
  EXPECT_EQ(gateLog->stay, stays + 1) << "still inside";

  Destroy(racer->transform()->GetChild(0)->gameObject());
  Engine::Get().Frame(0);  // the part goes at the end of a frame without a step
  world.Step(0);
  world.DeliverEvents();
  EXPECT_EQ(gateLog->stay, stays + 1);
  EXPECT_EQ(gateLog->exit, 0) << "a part that leaves the world ends without notices";
}

TEST_F(NoticeTest, ATriggerRidingABodyReportsWhatItPassesButNotItsOwnBody) {
  GameObject* post = GameObject::Create("Post");
  post->transform()->SetPosition({0, 0, 10});
  post->AddComponent<BoxCollider>(Vector3(1, 4, 1));
  Rigidbody* racer = BodyWithChildBox("Racer", {3, 0, 0});
  racer->SetUseGravity(false);
  racer->SetVelocity({0, 0, 10});
  // A wide sensor on the racer that sweeps over the post beside its path.
  GameObject* sensor = GameObject::Create("Sensor", racer->transform());
  // The sensor reaches from x -1 to 7 and so covers the post at 0, while the racer's own box, from
  // 2.5 to 3.5, passes it by.
  sensor->AddComponent<BoxCollider>(Vector3(8, 1, 1))->SetIsTrigger(true);
  auto* racerLog = racer->gameObject()->AddComponent<Recorder>();
  Seconds(2.5f);
  // A second enter would mean that the sensor had reported the box of the body it rides on.
  EXPECT_EQ(racerLog->enter, 1);
  EXPECT_EQ(racerLog->exit, 1);
  EXPECT_EQ(racerLog->enteredBy, std::vector<std::string>{"Post"});
  EXPECT_NEAR(racer->transform()->position().x, 3, 1e-3f) << "the post was only swept by the trigger";
}

TEST_F(NoticeTest, ASurfacesMaterialDecidesHowFarABoxSlides) {
  auto material = [](float friction, PhysicsMaterial::Combine combine) {
    auto m = std::make_shared<PhysicsMaterial>();
    m->dynamicFriction = m->staticFriction = friction;
    m->frictionCombine = combine;
    return m;
  };
  struct Case {
    const char* name;
    std::shared_ptr<PhysicsMaterial> ground;
    float minSpeed, maxSpeed;  // after 1 s from 6 m/s
  } cases[] = {
      {"ice: the lower friction, zero, wins", material(0, PhysicsMaterial::Combine::Minimum), 5.9f, 6.01f},
      {"no material: 0.6 on 0.6", nullptr, 0, 0.01f},
      {"half-way: average of 0 and 0.6", material(0, PhysicsMaterial::Combine::Average), 3.0f, 3.3f},
  };
  float x = 0;
  std::vector<Rigidbody*> boxes;
  for (const Case& c : cases) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({x += 10, -0.5f, 20});
    floor->AddComponent<BoxCollider>(Vector3(4, 1, 60))->SetSharedMaterial(c.ground);
    Rigidbody* box = BodyWithChildBox("Slider", {x, 0.5f, 0});
    Ticks(1);
    box->SetVelocity({0, 0, 6});
    boxes.push_back(box);
  }
  // Friction of 0.3 takes about 2.9 m/s in a second and leaves some 3.1 of the 6; 0.6 takes twice
  // that and stops the box. The earlier boxes also slide during the later cases' setup steps.
  Seconds(1);
  for (size_t i = 0; i < boxes.size(); ++i) {
    float speed = boxes[i]->velocity().z;
    EXPECT_GE(speed, cases[i].minSpeed) << cases[i].name;
    EXPECT_LE(speed, cases[i].maxSpeed) << cases[i].name;
  }
}

TEST_F(NoticeTest, ALandingReportsOneCollisionWithTheSpeedOfImpact) {
  GameObject* ground = TestWorld::CreateGround();
  auto* groundLog = ground->AddComponent<Recorder>();
  Rigidbody* crate = BodyWithChildBox("Crate", {0, 2.5f, 0});
  auto* crateLog = crate->gameObject()->AddComponent<Recorder>();
  Seconds(3);

  ASSERT_EQ(crateLog->collisions, 1) << "resting on the ground is not a new collision";
  const Collision& hit = crateLog->firstCollision;
  // Fallen 2 m: sqrt(2 g h) = 6.26 m/s, measured before the contact took it away.
  EXPECT_NEAR(glm::length(hit.relativeVelocity), 6.26f, 0.3f);
  EXPECT_EQ(hit.gameObject, ground);
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_GE(hit.contactCount(), 1);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f) << "normal points from the ground to the crate";
  EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.05f);

  // The ground has no body of its own but still gets its notice, seen from its side: it names the
  // crate and its normal is reversed. Unlike a trigger log, it names the body's object and not the
  // child with the box.
  ASSERT_EQ(groundLog->collisions, 1);
  EXPECT_EQ(groundLog->firstCollision.gameObject, crate->gameObject());
  EXPECT_EQ(groundLog->firstCollision.rigidbody, crate);
  EXPECT_NEAR(groundLog->firstCollision.GetContact(0).normal.y, -1, 1e-3f);
}

TEST_F(NoticeTest, LayersDecideWhatABodyLandsOn) {
  struct Case {
    const char* name;
    int bodyLayer;
    int slabLayer;
    bool landsOnSlab;
  } cases[] = {
      {"default on default", LayerMask::kDefault, LayerMask::kDefault, true},
      {"ignore-collision through default", LayerMask::kIgnoreCollision, LayerMask::kDefault, false},
      {"default through ignore-collision", LayerMask::kDefault, LayerMask::kIgnoreCollision, false},
      {"ignore-collision on track", LayerMask::kIgnoreCollision, LayerMask::kTrack, true},
      {"ignore-collision through ignore-collision", LayerMask::kIgnoreCollision, LayerMask::kIgnoreCollision, false},
  };
  TestWorld::CreateGround();
  float x = 0;
  std::vector<std::pair<const Case*, Rigidbody*>> bodies;
  for (const Case& c : cases) {
    x += 10;
    GameObject* slab = GameObject::Create("Slab");
    slab->transform()->SetPosition({x, 2, 0});
    // The slab's top is at 2.25, so a 1 m box on it rests at 2.75; one that falls through ends on
    // the ground at 0.5.
    slab->AddComponent<BoxCollider>(Vector3(4, 0.5f, 4));
    slab->SetLayer(c.slabLayer);
    Rigidbody* rb = BodyWithChildBox("Faller", {x, 4, 0});
    // The box is on the child, so the layer must go down to it.
    rb->gameObject()->SetLayerRecursively(c.bodyLayer);
    bodies.push_back({&c, rb});
  }
  Seconds(2);
  for (auto& [c, rb] : bodies) {
    float y = rb->transform()->position().y;
    EXPECT_NEAR(y, c->landsOnSlab ? 2.75f : 0.5f, 0.03f) << c->name;
  }
}

TEST_F(NoticeTest, MovingARacersPartsToIgnoreCollisionLetsOthersDriveThrough) {
  TestWorld::CreateGround();
  Rigidbody* parked = BodyWithChildBox("Parked", {0, 0.5f, 10}, {2, 1, 2});
  Rigidbody* mover = BodyWithChildBox("Mover", {0, 0.5f, 0}, {2, 1, 2});
  // As a respawn does: the descendants change layer, the root keeps its own.
  for (Transform* child : parked->transform()->children()) child->gameObject()->SetLayer(LayerMask::kIgnoreCollision);
  // Two seconds at 8 m/s cover up to 16 m; boxes 2 m deep would otherwise meet with the mover at z
  // 8. Setting the z speed anew each step makes up for friction, and keeping y leaves gravity
  // alone.
  for (int i = 0; i < 100; ++i) {
    mover->SetVelocity({0, mover->velocity().y, 8});
    Ticks(1);
  }
  EXPECT_GT(mover->transform()->position().z, 12) << "drove through the ghost";
  EXPECT_NEAR(parked->transform()->position().z, 10, 0.01f);
  EXPECT_NEAR(parked->transform()->position().y, 0.5f, 0.02f) << "the ghost still stands on the track";

  // Back on "Default", the two meet again.
  for (Transform* child : parked->transform()->children()) child->gameObject()->SetLayer(LayerMask::kDefault);
  mover->transform()->SetPosition({0, 0.5f, 0});
  // At 4 m/s the mover meets the parked body after about 8 m, or 2 s, which leaves the last second
  // for pushing.
  for (int i = 0; i < 150; ++i) {
    mover->SetVelocity({0, mover->velocity().y, 4});
    Ticks(1);
  }
  EXPECT_GT(parked->transform()->position().z, 10.5f) << "pushed along";
}

TEST_F(NoticeTest, ADestroyedBodyStopsReportingWithoutAnExit) {
  GameObject* gate = GameObject::Create("Gate");
  gate->AddComponent<BoxCollider>(Vector3(4))->SetIsTrigger(true);
  auto* gateLog = gate->AddComponent<Recorder>();
  Rigidbody* racer = BodyWithChildBox("Racer", {0, 0, 0});
  racer->SetUseGravity(false);
  // The racer starts inside the gate, and that counts as an enter though nothing moves.
  Ticks(3);
  ASSERT_EQ(gateLog->enter, 1);
  Destroy(racer->gameObject());
  // These steps let the removal take effect before the stay count is read.
  Ticks(3);
  int stays = gateLog->stay;
  Ticks(3);
  EXPECT_EQ(gateLog->stay, stays);
  // So a listener that counts who is inside cannot rely on an exit for each enter.
  EXPECT_EQ(gateLog->exit, 0);
}


TEST_F(NoticeTest, ATriggerThatLeavesTheWorldAndComesBackEntersAgainWithoutAnExit) {
  GameObject* gate = GameObject::Create("Gate");
  auto* box = gate->AddComponent<BoxCollider>(Vector3(4));
  box->SetIsTrigger(true);
  auto* gateLog = gate->AddComponent<Recorder>();
  Rigidbody* racer = BodyWithChildBox("Racer", {0, 0, 0});
  racer->SetUseGravity(false);
  Ticks(3);
  ASSERT_EQ(gateLog->enter, 1);
  // Out and back between two steps: the old pair is over, a new one begins.
  box->SetEnabled(false);
  box->SetEnabled(true);
  Ticks(2);
  // No step ran while the box was off, so a look at the overlaps once per step would have seen no
  // change; leaving the world has to end the pair by itself.
  EXPECT_EQ(gateLog->enter, 2);
  EXPECT_EQ(gateLog->exit, 0);
}

}  // namespace
}  // namespace dm::test
