// Who hears a trigger or collision notice, and in what order: only the components whose
// type handles it, in component order, the collider's object before its body's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"

namespace dm::test {
namespace {

using Log = std::vector<std::string>;

// Writes "id:notice" for every notice it handles.
struct Logger : Component {
  Logger(std::string id, Log* log) : id(std::move(id)), log(log) {}
  void OnTriggerEnter(Collider*) override { log->push_back(id + ":enter"); }
  void OnTriggerStay(Collider*) override { log->push_back(id + ":stay"); }
  void OnTriggerExit(Collider*) override { log->push_back(id + ":exit"); }
  void OnCollisionEnter(const Collision&) override { log->push_back(id + ":hit"); }
  std::string id;
  Log* log;
};

// Handles only the stay notice.
struct StayOnly : Component {
  StayOnly(std::string id, Log* log) : id(std::move(id)), log(log) {}
  void OnTriggerStay(Collider*) override { log->push_back(id + ":stay"); }
  std::string id;
  Log* log;
};

// Handles the enter notice through the class it derives from.
struct EnterBase : Component {
  EnterBase(std::string id, Log* log) : id(std::move(id)), log(log) {}
  void OnTriggerEnter(Collider*) override { log->push_back(id + ":enter"); }
  std::string id;
  Log* log;
};
struct EnterInherited : EnterBase {
  using EnterBase::EnterBase;
};

// Its override cannot be seen from outside, so it must still be called.
class HiddenStay : public Component {
 public:
  HiddenStay(std::string id, Log* log) : id_(std::move(id)), log_(log) {}

 private:
  void OnTriggerStay(Collider*) override { log_->push_back(id_ + ":stay"); }
  std::string id_;
  Log* log_;
};

struct Silent : Component {};

class NoticeDeliveryTest : public PhysicsTest {
 protected:
  // A trigger gate at the origin and a weightless body with its box on a child object,
  // starting inside the gate.
  void SetUp() override {
    PhysicsTest::SetUp();
    gate = GameObject::Create("Gate");
    gate->AddComponent<BoxCollider>(Vector3(4))->SetIsTrigger(true);
    racer = GameObject::Create("Racer");
    body = racer->AddComponent<Rigidbody>();
    body->SetMass(10);
    body->SetUseGravity(false);
    box = GameObject::Create("RacerBox", racer->transform());
    box->AddComponent<BoxCollider>(Vector3(1));
  }
  // Steps until something is logged (at most a few steps); returns the log and clears it.
  Log FirstNotices() {
    for (int i = 0; i < 5 && log.empty(); ++i) Ticks(1);
    return Take();
  }
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }
  // Drives the body out of the gate; returns the exit notices heard on the way.
  Log DriveOutExits() {
    body->SetVelocity({0, 0, 20});
    Ticks(25);
    Log exits;
    for (const std::string& s : Take()) {
      if (s.ends_with(":exit")) exits.push_back(s);
    }
    return exits;
  }

  Log log;
  GameObject* gate = nullptr;
  GameObject* racer = nullptr;
  GameObject* box = nullptr;
  Rigidbody* body = nullptr;
};

TEST_F(NoticeDeliveryTest, OnlyHandlersHearInComponentOrderColliderObjectBeforeBodyObject) {
  gate->AddComponent<StayOnly>("gStay", &log);
  gate->AddComponent<Silent>();
  gate->AddComponent<Logger>("gAll", &log);
  gate->AddComponent<EnterInherited>("gInherited", &log);
  gate->AddComponent<HiddenStay>("gHidden", &log);
  racer->AddComponent<Logger>("rAll", &log);
  box->AddComponent<Silent>();
  box->AddComponent<Logger>("bAll", &log);

  // The gate's collider is older, so its side hears first.
  EXPECT_EQ(FirstNotices(), (Log{"gAll:enter", "gInherited:enter", "bAll:enter", "rAll:enter"}));
  Ticks(1);
  EXPECT_EQ(Take(), (Log{"gStay:stay", "gAll:stay", "gHidden:stay", "bAll:stay", "rAll:stay"}));
  EXPECT_EQ(DriveOutExits(), (Log{"gAll:exit", "bAll:exit", "rAll:exit"}));
}

TEST_F(NoticeDeliveryTest, AComponentAddedOrRemovedInsideATriggerHearsFromTheNextStepOn) {
  auto* leaving = gate->AddComponent<Logger>("gLeaving", &log);
  gate->AddComponent<Logger>("gStaying", &log);
  box->AddComponent<Silent>();  // the box's object starts with no handler at all
  ASSERT_EQ(FirstNotices(), (Log{"gLeaving:enter", "gStaying:enter"}));

  box->AddComponent<Logger>("bLate", &log);
  Destroy(leaving);
  Ticks(1);  // the removal takes effect at the end of the frame, after this step's notices
  EXPECT_EQ(Take(), (Log{"gLeaving:stay", "gStaying:stay", "bLate:stay"}));
  Ticks(1);
  EXPECT_EQ(Take(), (Log{"gStaying:stay", "bLate:stay"})) << "no enter for a pair already inside";
  EXPECT_EQ(DriveOutExits(), (Log{"gStaying:exit", "bLate:exit"}));
}

TEST_F(NoticeDeliveryTest, ACopiedObjectsHandlersHearLikeTheOriginals) {
  gate->AddComponent<Logger>("gate", &log);
  box->AddComponent<StayOnly>("box", &log);
  box->transform()->SetLocalPosition({0, 0, 50});  // the original stays clear of the gate
  GameObject* copy = Instantiate(racer, Vector3(0, 0, 0), Quat::identity);
  copy->transform()->GetChild(0)->SetLocalPosition({0, 0, 0});
  EXPECT_EQ(FirstNotices(), (Log{"gate:enter"}));
  Ticks(1);
  EXPECT_EQ(Take(), (Log{"gate:stay", "box:stay"}));
}

// Destroys the body's whole object from its first stay notice.
struct SelfDestroyer : Component {
  explicit SelfDestroyer(Log* log) : log(log) {}
  void OnTriggerStay(Collider*) override {
    log->push_back("destroyer:stay");
    Destroy(transform()->root()->gameObject());
  }
  Log* log;
};

TEST_F(NoticeDeliveryTest, AHandlerThatDestroysItsObjectEndsItsNoticesWithoutAnExit) {
  gate->AddComponent<Logger>("gate", &log);
  box->AddComponent<SelfDestroyer>(&log);
  box->AddComponent<Logger>("box", &log);
  racer->AddComponent<Logger>("racer", &log);
  ASSERT_EQ(FirstNotices(), (Log{"gate:enter", "box:enter", "racer:enter"}));
  Ticks(1);
  // The object goes at the end of the frame: the rest of this step's notices still arrive.
  EXPECT_EQ(Take(), (Log{"gate:stay", "destroyer:stay", "box:stay", "racer:stay"}));
  Ticks(5);
  EXPECT_EQ(Take(), Log{});
}

}  // namespace
}  // namespace dm::test
