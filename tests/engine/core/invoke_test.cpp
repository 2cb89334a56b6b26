// Delayed calls by name: due time, repetition, cancelling, survival of deactivation,
// and messages sent by name.
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine_fixture.h"

namespace dm {
namespace {

// Checks calls that components schedule by name. Caller binds "Ping" in Awake, which AddComponent
// has already run on an active object when it returns, so a test can call Invoke straight away.
// The tests then move the clock with Simulate and read the call count and the game time noted by
// the last call. Tally keeps its count outside the component, for the cases where the component is
// destroyed.
struct Caller : Component {
  int calls = 0;
  float calledAt = -1;
  void Awake() override {
    Bind("Ping", [this] {
      ++calls;
      calledAt = Time::time();
    });
  }
};

using InvokeTest = test::EngineTest;

TEST_F(InvokeTest, FiresOnceAtTheRightGameTime) {
  auto* c = GameObject::Create("c")->AddComponent<Caller>();
  c->Invoke("Ping", 2.0f);
  EXPECT_TRUE(c->IsInvoking("Ping"));
  // The two steps bracket the due time: 1.9 s is just short of 2.0, and 0.2 s more makes 2.1.
  Simulate(1.9);
  EXPECT_EQ(c->calls, 0);
  Simulate(0.2);
  EXPECT_EQ(c->calls, 1);
  // The call runs in a frame and not at the exact due moment, hence the tolerance of 1.5 / 60 =
  // 0.025 s.
  EXPECT_NEAR(c->calledAt, 2.0f, 1.5f / 60);
  Simulate(3);
  EXPECT_EQ(c->calls, 1);
  EXPECT_FALSE(c->IsInvoking("Ping"));
}

TEST_F(InvokeTest, IsNotCancelledWhenItsPanelIsHidden) {
  GameObject* panel = GameObject::Create("WatchVideoPanel");
  auto* c = panel->AddComponent<Caller>();
  c->Invoke("Ping", 1.0f);
  panel->SetActive(false);  // a page change hides the panel
  Simulate(1.1);
  EXPECT_EQ(c->calls, 1);
}

TEST_F(InvokeTest, StandsStillAtTimeScaleZero) {
  auto* c = GameObject::Create("c")->AddComponent<Caller>();
  c->Invoke("Ping", 0.5f);
  Time::SetTimeScale(0);
  // These two seconds add no game time, so the full 0.5 s is still to wait when the scale returns
  // to 1.
  Simulate(2);
  EXPECT_EQ(c->calls, 0);
  Time::SetTimeScale(1);
  Simulate(0.6);
  EXPECT_EQ(c->calls, 1);
}

TEST_F(InvokeTest, RepeatsUntilCancelled) {
  auto* c = GameObject::Create("c")->AddComponent<Caller>();
  c->InvokeRepeating("Ping", 0.5f, 1.0f);
  Simulate(3.6);  // at 0.5, 1.5, 2.5, 3.5
  EXPECT_EQ(c->calls, 4);
  c->CancelInvoke("Ping");
  // Without the cancel, calls would be due at 4.5, 5.5 and 6.5, all within these three seconds.
  Simulate(3);
  EXPECT_EQ(c->calls, 4);
  EXPECT_FALSE(c->IsInvoking());
}

// Counts its calls outside itself, so a call that reached it after its end would show.
struct Tally : Component {
  // Awake binds the lambda before a test can set this. The lambda reads the pointer when it runs,
  // so it must be set before the first call is due.
  int* calls = nullptr;
  void Awake() override {
    Bind("Ping", [this] { ++*calls; });
  }
};

TEST_F(InvokeTest, EndsWithItsComponentAndWarnsOnUnknownNames) {
  auto* c = GameObject::Create("c")->AddComponent<Caller>();
  c->Invoke("Missing", 0.1f);
  Simulate(0.2);
  EXPECT_TRUE(Log::Contains("Missing couldn't be called"));

  // One object destroyed whole; on another, one component destroyed beside one that stays.
  int goneWithObject = 0, goneAlone = 0, stays = 0;
  auto* withObject = GameObject::Create("Doomed")->AddComponent<Tally>();
  GameObject* keeper = GameObject::Create("Keeper");
  auto* alone = keeper->AddComponent<Tally>();
  auto* sibling = keeper->AddComponent<Tally>();
  withObject->calls = &goneWithObject;
  alone->calls = &goneAlone;
  sibling->calls = &stays;
  for (Tally* t : {withObject, alone, sibling}) t->InvokeRepeating("Ping", 0.5f, 0.25f);
  Destroy(withObject->gameObject());
  // The sibling on the same object has the same name bound, so ending this component's calls must
  // not end those of the other.
  Destroy(alone);
  Simulate(1);
  EXPECT_EQ(goneWithObject, 0);
  EXPECT_EQ(goneAlone, 0);
  EXPECT_EQ(stays, 3) << "at 0.5, 0.75 and 1.0: the calls themselves still run";
}

TEST_F(InvokeTest, SendMessageCallsEveryComponentThatBoundTheName) {
  GameObject* go = GameObject::Create("go");
  auto* a = go->AddComponent<Caller>();
  auto* b = go->AddComponent<Caller>();
  // The result is the number of components that had the name bound. No frame runs before the next
  // check, so the calls happen inside SendMessage itself.
  EXPECT_EQ(go->SendMessage("Ping"), 2);
  EXPECT_EQ(a->calls + b->calls, 2);
  EXPECT_EQ(go->SendMessage("Nothing"), 0);
}

}  // namespace
}  // namespace dm
