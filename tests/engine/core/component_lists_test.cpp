// The engine's update lists: leaving them costs nothing per other component, and the ones
// that stay keep being called in the order they were made, across compaction.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine_fixture.h"

namespace dm {
namespace {

std::vector<int> gCalls;

struct Numbered : Component {
  int number = 0;
  void Update() override { gCalls.push_back(number); }
  void LateUpdate() override { gCalls.push_back(1000 + number); }
};

class ComponentListsTest : public test::EngineTest {
 protected:
  Numbered* Make(int number) {
    auto* n = GameObject::Create("n")->AddComponent<Numbered>();
    n->number = number;
    return n;
  }
  // The Update calls of one frame (late updates left out).
  std::vector<int> OneFrame() {
    gCalls.clear();
    Frames(1);
    std::vector<int> updates;
    for (int c : gCalls) {
      if (c < 1000) updates.push_back(c);
    }
    return updates;
  }
};

TEST_F(ComponentListsTest, DestroyedComponentsLeaveAndTheRestKeepCreationOrderThroughCompaction) {
  std::vector<Numbered*> made;
  for (int i = 0; i < 10; ++i) made.push_back(Make(i));
  EXPECT_EQ(OneFrame(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  // Two holes: too few to close up the list.
  Destroy(made[2]);
  Destroy(made[5]->gameObject());
  EXPECT_EQ(OneFrame(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "destruction waits for the frame's end";
  EXPECT_EQ(OneFrame(), (std::vector<int>{0, 1, 3, 4, 6, 7, 8, 9}));

  // More than half gone: the list is closed up, and the slots must still be right after it.
  for (int i : {0, 1, 3, 4}) Destroy(made[i]);
  Make(10);
  Frames(1);
  EXPECT_EQ(OneFrame(), (std::vector<int>{6, 7, 8, 9, 10}));
  Destroy(made[8]);
  Make(11);
  Frames(1);
  EXPECT_EQ(OneFrame(), (std::vector<int>{6, 7, 9, 10, 11}));
}

// Made in an Update, it waits in the start queue; destroyed at that frame's end, it must
// leave the queue too, or the next frame would start a freed component.
struct Spawner : Component {
  int starts = 0;
  void Update() override {
    if (done) return;
    done = true;
    auto* spawned = gameObject()->AddComponent<Counted>();
    spawned->owner = this;
    Destroy(spawned);
  }
  struct Counted : Component {
    Spawner* owner = nullptr;
    void Start() override { ++owner->starts; }
  };
  bool done = false;
};

TEST_F(ComponentListsTest, AComponentDestroyedWhileWaitingForItsStartNeverStarts) {
  auto* spawner = GameObject::Create("spawner")->AddComponent<Spawner>();
  Frames(3);
  EXPECT_TRUE(spawner->done);
  EXPECT_EQ(spawner->starts, 0);
  EXPECT_EQ(spawner->gameObject()->GetComponents<Spawner::Counted>().size(), 0u);
}

// A child whose teardown destroys its parent: the child goes first, and the parent's list of
// children must no longer name it when the parent's own teardown walks them.
struct TakesParentAlong : Component {
  int* destroyed = nullptr;
  void OnDestroy() override {
    ++*destroyed;
    if (Transform* parent = transform()->parent()) Destroy(parent->gameObject());
  }
};
struct CountsDestroy : Component {
  int* destroyed = nullptr;
  void OnDestroy() override { ++*destroyed; }
};

TEST_F(ComponentListsTest, AChildThatDestroysItsParentWhileGoingLeavesNoTraceInIt) {
  int destroyed = 0;
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  GameObject* sibling = GameObject::Create("sibling", parent->transform());
  child->AddComponent<TakesParentAlong>()->destroyed = &destroyed;
  sibling->AddComponent<CountsDestroy>()->destroyed = &destroyed;
  parent->AddComponent<CountsDestroy>()->destroyed = &destroyed;
  Ref<GameObject> parentRef(parent);
  Frames(1);
  Destroy(child);
  Frames(1);
  EXPECT_FALSE(parentRef) << "the parent went in the same frame's end";
  EXPECT_EQ(destroyed, 3) << "child, then parent and sibling, each once";
}

}  // namespace
}  // namespace dm
