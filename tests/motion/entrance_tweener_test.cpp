// MenuTweener and Trackstweener: staggered entrance delays per list, start values, the
// re-run on every enable, and widgets laid out by a canvas.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine_fixture.h"
#include "motion/menu_tweener.h"
#include "motion/trackstweener.h"

namespace dm {
namespace {

using EntranceTest = test::EngineTest;

struct Widget {
  const char* name;
  std::vector<Ref<GameObject>> EntranceTweener::*list;  // null: an empty entry of the previous list
  Vector3 startOffset;  // position offset at the start; (0, 0, 0) with scaleFromZero
  bool scaleFromZero;
  float menuStart;    // seconds until it starts to move, MenuTweener
  float tracksStart;  // the same, Trackstweener
};

// Three movefrom entries (the middle one empty) and two fromLeft entries start at 1.0,
// (1.1), 1.2, 1.3 and 1.4 s in the menu: the counter steps for the empty entry too.
const Widget kWidgets[] = {
    {"drop1", &EntranceTweener::movefrom_obj, {0, 500, 0}, false, 1.0f, 0.2f},
    {"", &EntranceTweener::movefrom_obj, {}, false, 0, 0},
    {"drop3", &EntranceTweener::movefrom_obj, {0, 500, 0}, false, 1.2f, 0.4f},
    {"left1", &EntranceTweener::fromLeft_obj, {-500, 0, 0}, false, 1.3f, 0.5f},
    {"left2", &EntranceTweener::fromLeft_obj, {-500, 0, 0}, false, 1.4f, 0.6f},
    {"grow1", &EntranceTweener::scalefrom_obj, {}, true, 1.4f, 0.8f},
    {"grow2", &EntranceTweener::scalefrom_obj, {}, true, 1.5f, 0.9f},
    {"rise1", &EntranceTweener::fromDown_obj, {0, -500, 0}, false, 1.2f, 1.2f},
    {"right1", &EntranceTweener::fromRight_obj, {1000, 0, 0}, false, 0.6f, 0.6f},
    {"right2", &EntranceTweener::fromRight_obj, {1000, 0, 0}, false, 0.8f, 0.8f},
};

// Builds the widgets, runs the entrance (AddTweener adds the component to an inactive
// panel and switches it on), and returns the game time at which each widget first moved.
template <class T>
std::map<std::string, float> StartTimes(std::map<std::string, GameObject*>& objects) {
  GameObject* panel = GameObject::Create("Panel");
  panel->SetActive(false);
  auto* tweener = panel->AddComponent<T>();
  for (const Widget& w : kWidgets) {
    GameObject* go = nullptr;
    if (*w.name) {
      go = GameObject::Create(w.name, panel->transform());
      go->transform()->SetPosition({10, 20, 0});
      objects[w.name] = go;
    }
    (tweener->*w.list).push_back(go);
  }
  panel->SetActive(true);
  // MenuTweener starts its tweens in the scene's first frame, Trackstweener on enable.
  Engine::Get().Step();
  std::map<std::string, Vector3> first;
  for (auto& [name, go] : objects) first[name] = go->transform()->position() + go->transform()->localScale();
  std::map<std::string, float> started;
  for (int frame = 0; frame < 150; ++frame) {
    Engine::Get().Step();
    for (auto& [name, go] : objects) {
      Vector3 now = go->transform()->position() + go->transform()->localScale();
      if (!started.count(name) && now != first[name]) started[name] = Time::time();
    }
  }
  return started;
}

TEST_F(EntranceTest, EachListStartsAfterItsStaggeredDelayFromItsOffsetAndEndsWhereItStood) {
  for (bool menu : {true, false}) {
    SCOPED_TRACE(menu ? "MenuTweener" : "Trackstweener");
    Log::ClearHistory();
    std::map<std::string, GameObject*> objects;
    auto started = menu ? StartTimes<MenuTweener>(objects) : StartTimes<Trackstweener>(objects);
    for (const Widget& w : kWidgets) {
      if (!*w.name) continue;
      SCOPED_TRACE(w.name);
      const float expected = menu ? w.menuStart : w.tracksStart;
      ASSERT_TRUE(started.count(w.name));
      // It moves in the first frames after its delay (counted from the first frame).
      EXPECT_GT(started[w.name], expected - 1e-3f);
      EXPECT_LE(started[w.name], expected + 2.0f / 60 + 1e-4f);
      GameObject* go = objects[w.name];
      EXPECT_EQ(go->transform()->position(), Vector3(10, 20, 0));
      EXPECT_EQ(go->transform()->localScale(), Vector3(1));
    }
    EXPECT_TRUE(Log::Contains("rise1 :a: "));
    Engine::Shutdown();
    Engine::Init();
  }
}

TEST_F(EntranceTest, WidgetsShowTheirStartValueDuringTheDelay) {
  std::map<std::string, GameObject*> objects;
  GameObject* panel = GameObject::Create("Panel");
  panel->SetActive(false);
  auto* tweener = panel->AddComponent<Trackstweener>();
  for (const Widget& w : kWidgets) {
    if (!*w.name) continue;
    GameObject* go = GameObject::Create(w.name, panel->transform());
    go->transform()->SetPosition({10, 20, 0});
    (tweener->*w.list).push_back(go);
    objects[w.name] = go;
  }
  panel->SetActive(true);
  for (const Widget& w : kWidgets) {
    if (!*w.name) continue;
    SCOPED_TRACE(w.name);
    GameObject* go = objects[w.name];
    EXPECT_EQ(go->transform()->position(), Vector3(10, 20, 0) + w.startOffset);
    EXPECT_EQ(go->transform()->localScale(), w.scaleFromZero ? Vector3(0) : Vector3(1));
  }
}

TEST_F(EntranceTest, TracksTweenerRerunsEveryTimeItsPanelIsShownAndStillEndsInPlace) {
  GameObject* panel = GameObject::Create("TrackPanel");
  panel->SetActive(false);
  auto* tweener = panel->AddComponent<Trackstweener>();
  GameObject* row = GameObject::Create("row", panel->transform());
  row->transform()->SetPosition({0, 100, 0});
  tweener->movefrom_obj.push_back(row);
  panel->SetActive(true);
  Simulate(0.45);  // half-way in
  ASSERT_GT(row->transform()->position().y, 100.5f);
  panel->SetActive(false);
  panel->SetActive(true);  // shown again mid-entrance
  EXPECT_EQ(row->transform()->position().y, 600);  // back at the start: from 500 above its place
  Simulate(1.0);
  EXPECT_EQ(row->transform()->position(), Vector3(0, 100, 0));
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(row->transform()->position().y, 600);
}

TEST_F(EntranceTest, AWidgetOnACanvasEntersToItsLaidOutPlace) {
  // A widget's Transform follows its layout lazily; the entrance must read the laid-out
  // place, not whatever the Transform held before the first layout.
  Canvas* canvas = UiBuilder::CreateCanvas("Canvas");
  GameObject* button = UiBuilder::CreateNode("Play", canvas->transform());
  auto* rt = button->GetComponent<RectTransform>();
  ASSERT_NE(rt, nullptr);
  rt->Place({0.5f, 0.5f}, {200, -100}, {160, 60});
  GameObject* holder = GameObject::Create("Menu");
  auto* tweener = holder->AddComponent<MenuTweener>();
  tweener->fromLeft_obj.push_back(button);
  Simulate(2.0);
  EXPECT_EQ(rt->anchoredPosition(), Vector2(200, -100));
  rt->ApplyLayout();
  const Vector3 laidOut = button->transform()->localPosition();
  EXPECT_NEAR(laidOut.x, 200, 1e-3f);
  EXPECT_NEAR(laidOut.y, -100, 1e-3f);
}

}  // namespace
}  // namespace dm
