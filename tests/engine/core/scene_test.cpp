// Scene loading: at the end of the frame, survivors kept, the rest destroyed,
// asynchronous progress, loaded notices, unknown scenes refused.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine_fixture.h"

namespace dm {
namespace {

// Registers two scenes and watches which objects exist as frames pass. The fixture first sets up
// the engine, then clears the static registrations and adds two builders that create one object
// each, so finding "Hub" or "MenuManager" tells which scene was built. A test requests a load by
// name or build index, steps the loop with Frames, then looks at objects, progress or notices.
class SceneTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::ClearRegistrations();
    SceneManager::Register("First", 0, [] { GameObject::Create("Hub"); });
    SceneManager::Register("Menu", 1, [] { GameObject::Create("MenuManager"); });
  }
};

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrame) {
  ASSERT_TRUE(SceneManager::LoadScene("First"));
  // Checked before any frame has run: the request alone must not build the scene.
  EXPECT_EQ(GameObject::Find("Hub"), nullptr);
  Frames(1);
  EXPECT_NE(GameObject::Find("Hub"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
}

TEST_F(SceneTest, KeepsObjectsMarkedToSurviveAndDestroysTheRest) {
  SceneManager::LoadScene(0);
  Frames(1);
  GameObject* hub = GameObject::Find("Hub");
  // Only the parent is marked below, so the child has to survive through its place in the
  // hierarchy.
  GameObject* hubChild = GameObject::Create("AdAdapter", hub->transform());
  DontDestroyOnLoad(hub);
  // The Ref turns false once its object is destroyed, so it can still be asked after the load,
  // when a plain pointer would dangle.
  Ref<GameObject> temp(GameObject::Create("Temporary"));
  SceneManager::LoadScene("Menu");
  Frames(1);
  EXPECT_EQ(GameObject::Find("Hub"), hub);
  EXPECT_EQ(GameObject::Find("AdAdapter"), hubChild);
  EXPECT_FALSE(temp);
  EXPECT_NE(GameObject::Find("MenuManager"), nullptr);
}

TEST_F(SceneTest, AsyncLoadReportsRisingProgressOverSeveralFrames) {
  auto op = SceneManager::LoadSceneAsync("Menu");
  ASSERT_TRUE(op);
  std::vector<float> seen;
  // The limit of 20 frames ends the loop if the load never finishes; the assert below then fails
  // instead of the test hanging.
  while (!op->isDone && seen.size() < 20) {
    Frames(1);
    seen.push_back(op->progress);
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_GE(seen.size(), 3u);
  // is_sorted accepts equal neighbours, so progress may pause but not fall.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_NE(GameObject::Find("MenuManager"), nullptr);
}

TEST_F(SceneTest, HeldActivationWaitsAtNinetyPercent) {
  auto op = SceneManager::LoadSceneAsync("Menu");
  op->allowSceneActivation = false;
  // Ten frames give the load time to reach the point where only the permission is lacking. Once
  // that is given, one frame finishes it.
  Frames(10);
  EXPECT_FALSE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone);
}

TEST_F(SceneTest, LoadedListenersHearTheNewSceneAfterItsObjectsExist) {
  bool sawMenuManager = false;
  std::string name;
  SceneManager::AddSceneLoadedListener([&](const Scene& s) {
    name = s.name;
    // Looked up inside the callback, because a check after the frame could not tell whether the
    // objects or the notice came first.
    sawMenuManager = GameObject::Find("MenuManager") != nullptr;
  });
  SceneManager::LoadScene(1);
  Frames(1);
  EXPECT_EQ(name, "Menu");
  EXPECT_TRUE(sawMenuManager);
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithAnErrorLine) {
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  // Only the build indices 0 and 1 are registered.
  EXPECT_FALSE(SceneManager::LoadScene(42));
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(Log::Contains("'Nowhere' couldn't be loaded"));
}

}  // namespace
}  // namespace dm
