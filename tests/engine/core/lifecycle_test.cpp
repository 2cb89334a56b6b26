// Life-cycle order, activation rules, references and deferred destruction.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/instance_map.h"
#include "engine_fixture.h"

namespace dm {
namespace {

// Drives objects through frames and checks which callbacks run, in what order and how often, along
// with references, copies and searches. Recorder components append strings such as "a.Awake" to a
// vector owned by the fixture and reached through gCalls, so a test can clear it, do one thing and
// compare what was written. SetUp aims the pointer before a test body adds any Recorder. Later
// tests use Counter and WheelLink to look at copied values and remapped references.
std::vector<std::string>* gCalls = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // The pointer is used unchecked, so a Recorder may run its callbacks only while a LifecycleTest
  // and its vector are alive.
  void Note(const char* what) { gCalls->push_back(tag_ + "." + what); }
  std::string tag_;
};

class LifecycleTest : public test::EngineTest {
 protected:
  // gtest builds a new fixture for each test, so the vector starts empty and no call carries over
  // from the test before.
  void SetUp() override {
    EngineTest::SetUp();
    gCalls = &calls;
  }
  int CountOf(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
  std::vector<std::string> calls;
};

TEST_F(LifecycleTest, ActiveObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>("a");
  // Both calls happen inside AddComponent, before any frame has run. Start is absent because it
  // waits for the next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  calls.clear();
  Engine::Get().Frame(0.02);  // exactly one fixed step
  // Start comes ahead of the fixed step too, not merely ahead of Update.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveParentDefersAwakeUntilActivation) {
  GameObject* parent = GameObject::Create("parent");
  // The parent is switched off before the child exists, so the child is never active in the
  // hierarchy until the parent is switched on.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", parent->transform());
  child->AddComponent<Recorder>("child");
  Frames(3);
  EXPECT_TRUE(calls.empty()) << "nothing may run under an inactive parent";
  EXPECT_FALSE(child->activeInHierarchy());
  // activeSelf is the child's own flag; the parent's state shows only in activeInHierarchy.
  EXPECT_TRUE(child->activeSelf());

  parent->SetActive(true);
  // No frame lies between SetActive and this check: waking happens inside the call, while Start is
  // left to the frame below.
  EXPECT_EQ(calls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
  Frames(1);
  EXPECT_EQ(CountOf("child.Start"), 1);
  EXPECT_EQ(CountOf("child.Update"), 1);

  // Cleared so that the counts at the end cover the second activation alone; otherwise the first
  // Awake and Start would still be counted.
  calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"child.OnDisable"}));
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(CountOf("child.Awake"), 0) << "Awake runs once per life";
  EXPECT_EQ(CountOf("child.Start"), 0) << "Start runs once per life";
  EXPECT_EQ(CountOf("child.OnEnable"), 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesButKeepsItsObjectAlive) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  r->SetEnabled(false);
  // AddComponent has already run Awake and OnEnable, and SetEnabled may have noted more. Dropping
  // those calls makes the single OnEnable counted below the one from enabling it again.
  calls.clear();
  Frames(2);
  EXPECT_EQ(CountOf("a.Update"), 0);
  EXPECT_EQ(CountOf("a.Start"), 0) << "Start waits until the component is enabled";
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(CountOf("a.OnEnable"), 1);
  EXPECT_EQ(CountOf("a.Start"), 1);
  EXPECT_EQ(CountOf("a.Update"), 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  auto* rec = child->AddComponent<Recorder>("child");
  // One reference each to the destroyed object, its child and the child's component, to show that
  // a single Destroy empties all three.
  Ref<GameObject> parentRef(parent);
  Ref<GameObject> childRef(child);
  Ref<Recorder> recRef(rec);
  Frames(1);
  calls.clear();

  Destroy(parent);
  EXPECT_TRUE(parentRef) << "the object lives until the end of the frame";
  // The raw pointer may still be used here because no frame has ended since Destroy. After the
  // next Frames call only the Refs may be asked.
  EXPECT_TRUE(parent->destroyPending());
  EXPECT_EQ(GameObject::Find("parent"), nullptr) << "but a search no longer finds it";
  Frames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_FALSE(recRef);
  EXPECT_EQ(recRef.Get(), nullptr);
  // OnDestroy being the last entry also proves that the one OnDisable counted below came before
  // it.
  EXPECT_EQ(calls.back(), "child.OnDestroy");
  EXPECT_EQ(CountOf("child.OnDisable"), 1);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  GameObject* go = GameObject::Create("a");
  Ref<GameObject> ref(go);
  Destroy(go, 1.0f);
  // 0.9 seconds fall short of the 1.0 delay; the further 0.2 bring the total to 1.1 and pass it.
  // The gap on either side leaves room for the length of a frame.
  Simulate(0.9);
  EXPECT_TRUE(ref);
  Simulate(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
  GameObject* go = GameObject::Create("a");
  auto* rec = go->AddComponent<Recorder>("a");
  Ref<Recorder> ref(rec);
  Destroy(rec);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(GameObject::Find("a"), go);
}

// The default value of 7 differs from the 42 set in the copy test, so finding 42 in the copy
// proves the state was copied, not built afresh.
struct Counter : Component {
  int updates = 0;
  int value = 7;
  void Update() override { ++updates; }
};

TEST_F(LifecycleTest, InstantiateCopiesTheTreeWithItsComponents) {
  GameObject* original = GameObject::Create("truck");
  original->SetTag("Player");
  GameObject* wheel = GameObject::Create("wheel", original->transform());
  wheel->transform()->SetLocalPosition({1, 0, 2});
  wheel->AddComponent<Counter>()->value = 42;
  GameObject* hidden = GameObject::Create("hidden", original->transform());
  hidden->SetActive(false);

  GameObject* copy = Instantiate(original, Vector3(10, 0, 0), Quat::identity);
  ASSERT_NE(copy, original);
  EXPECT_EQ(copy->tag(), "Player");
  Transform* copyWheel = copy->transform()->Find("wheel");
  ASSERT_NE(copyWheel, nullptr);
  EXPECT_NE(copyWheel, wheel->transform());
  // The copy's root stands at x = 10 without a turn and the wheel's local x is 1, so the wheel
  // lands at 10 + 1 = 11.
  EXPECT_NEAR(copyWheel->position().x, 11.0f, 1e-5f);
  auto* counter = copyWheel->gameObject()->GetComponent<Counter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->value, 42);
  // Transform::Find reaches an inactive child, unlike GameObject::Find, which skips inactive
  // objects.
  EXPECT_FALSE(copy->transform()->Find("hidden")->gameObject()->activeSelf());
  Frames(2);
  // No frame ran before the copy was made, so its counter starts from 0 and two frames give
  // exactly 2.
  EXPECT_EQ(counter->updates, 2);
}

struct WheelLink : Component {
  Ref<GameObject> wheel;
  Ref<GameObject> outside;
  // Only wheel goes through the map, which exchanges an original object for its copy. outside is
  // left alone and keeps the value it was copied with.
  void RemapReferences(const InstanceMap& map) override { wheel = map.Map(wheel); }
};

TEST_F(LifecycleTest, InstantiateLetsComponentsPointAtTheCopiedParts) {
  GameObject* world = GameObject::Create("world");
  GameObject* truck = GameObject::Create("truck");
  GameObject* wheel = GameObject::Create("FL_Wheel", truck->transform());
  auto* link = truck->AddComponent<WheelLink>();
  link->wheel = wheel;
  link->outside = world;

  GameObject* copy = Instantiate(truck);
  auto* copied = copy->GetComponent<WheelLink>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->wheel.Get(), copy->transform()->Find("FL_Wheel")->gameObject());
  EXPECT_EQ(copied->outside.Get(), world) << "links outside the tree stay as they were";
  EXPECT_EQ(link->wheel.Get(), wheel) << "the original keeps its own parts";
}

TEST_F(LifecycleTest, FindsByNameTagAndType) {
  GameObject* a = GameObject::Create("Menu");
  GameObject* b = GameObject::Create("Panel", a->transform());
  b->SetTag("FinishLine");
  b->AddComponent<Counter>();
  EXPECT_EQ(GameObject::Find("Panel"), b);
  EXPECT_EQ(GameObject::Find("Menu/Panel"), b);
  EXPECT_EQ(GameObject::FindWithTag("FinishLine"), b);
  EXPECT_EQ(GameObject::FindObjectOfType<Counter>(), b->GetComponent<Counter>());
  EXPECT_EQ(a->GetComponentInChildren<Counter>(), b->GetComponent<Counter>());
  // The search upwards begins at the object itself, so b finds its own Counter.
  EXPECT_EQ(b->GetComponentInParent<Counter>(), b->GetComponent<Counter>());
  b->SetActive(false);
  EXPECT_EQ(GameObject::Find("Panel"), nullptr);
  EXPECT_EQ(GameObject::FindObjectOfType<Counter>(), nullptr);
  // Passing true takes in components on inactive objects, which the plain call above leaves out.
  EXPECT_NE(GameObject::FindObjectOfType<Counter>(true), nullptr);
}

TEST_F(LifecycleTest, FindGivesTheFirstMadeOfItsNameThroughRenamesAndDestruction) {
  GameObject* first = GameObject::Create("Twin");
  GameObject* renamed = GameObject::Create("Other");
  GameObject* last = GameObject::Create("Twin");
  EXPECT_EQ(GameObject::Find("Twin"), first);
  renamed->SetName("Twin");
  EXPECT_EQ(GameObject::Find("Twin"), first);
  EXPECT_EQ(GameObject::Find("Other"), nullptr) << "the old name is gone with the rename";
  first->SetName("Gone");
  EXPECT_EQ(GameObject::Find("Twin"), renamed) << "made before the other twin, though renamed after it";
  EXPECT_EQ(GameObject::Find("Gone"), first);
  // Only marked for destruction so far: the search has to pass over it at once, before the frame's
  // end removes it.
  Destroy(renamed);
  EXPECT_EQ(GameObject::Find("Twin"), last) << "an object on its way out is not found";
  Frames(1);
  EXPECT_EQ(GameObject::Find("Twin"), last);

  // A row of namesakes goes with its parent; the next of the name is found afresh.
  GameObject* row = GameObject::Create("Row");
  // Several objects of one name leave together, so removing one must not leave another behind to
  // be found.
  for (int i = 0; i < 3; ++i) GameObject::Create("Cell", row->transform());
  EXPECT_NE(GameObject::Find("Row/Cell"), nullptr);
  Destroy(row);
  Frames(1);
  EXPECT_EQ(GameObject::Find("Cell"), nullptr);
  EXPECT_EQ(GameObject::Find("Row/Cell"), nullptr);
  GameObject* fresh = GameObject::Create("Cell");
  EXPECT_EQ(GameObject::Find("Cell"), fresh);
  EXPECT_EQ(GameObject::Find("Twin"), last);
}

}  // namespace
}  // namespace dm
