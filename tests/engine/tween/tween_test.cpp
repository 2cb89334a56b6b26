// Move, scale, rotate and value tweens on a headless engine: end values, loops, clocks,
// replacement and per-object control.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/maths.h"
#include "engine/tween/tween.h"
#include "engine_fixture.h"

namespace dm {
namespace {

using TweenTest = test::EngineTest;

void ExpectVec(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST_F(TweenTest, ValueTweenDeliversItsExactEndValueOnTheLastStep) {
  // The knock-out hint chains two tweens on exact 1.0 and 0.0 tests; 0.1 -> 1.0 and
  // 0.92 -> 0.0 are values whose float difference does not add back exactly.
  GameObject* owner = GameObject::Create("director");
  std::vector<float> seen;
  bool second = false, finished = false;
  std::function<void(float)> change = [&](float v) {
    seen.push_back(v);
    if (v == 1.0f && !second) {
      second = true;
      Tween::ValueTo(owner, 0.92f, 0.0f, change, {.time = 0.5f, .delay = 1.0f});
    }
    if (v == 0.0f) finished = true;
  };
  Tween::ValueTo(owner, 0.1f, 1.0f, change, {.time = 0.5f});
  Simulate(0.6);
  ASSERT_TRUE(second);
  EXPECT_FALSE(finished);
  const size_t afterFirst = seen.size();
  Simulate(0.9);  // still inside the second tween's delay: no steps
  EXPECT_EQ(seen.size(), afterFirst);
  Simulate(0.7);
  EXPECT_TRUE(finished);
  EXPECT_EQ(seen.back(), 0.0f);
  EXPECT_EQ(Tween::Count(owner), 0);
  // Values rise then fall, each tween monotone on its way.
  for (size_t i = 1; i < afterFirst; ++i) EXPECT_GE(seen[i], seen[i - 1]);
  for (size_t i = afterFirst + 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
}

struct FromCase {
  const char* name;
  TweenHandle (*start)(GameObject*, const Axes&, const TweenOptions&);
  Axes from;
  Vector3 (*read)(GameObject*);
  Vector3 expectedStart;
  float endTolerance;  // 0: exactly; rotations are normalised on every write, so one ulp
};

TEST_F(TweenTest, FromTweensShowTheirStartAtOnceAndEndOnTheObjectsOwnValue) {
  auto pos = [](GameObject* g) { return g->transform()->position(); };
  auto scale = [](GameObject* g) { return g->transform()->localScale(); };
  auto euler = [](GameObject* g) { return g->transform()->eulerAngles(); };
  // Own values: position (3, 4, 5), scale (2, 2, 1), rotation (0, 30, 0).
  const FromCase cases[] = {
      {"move y from above", &Tween::MoveFrom, Axes::Y(504), pos, {3, 504, 5}, 0},
      {"move x from the left", &Tween::MoveFrom, Axes::X(-497), pos, {-497, 4, 5}, 0},
      {"scale x, y from zero", &Tween::ScaleFrom, Axes::XY(0, 0), scale, {0, 0, 1}, 0},
      {"rotate z from 90", &Tween::RotateFrom, Axes::Z(90), euler, {0, 30, 90}, 1e-4f},
  };
  for (const FromCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create(c.name);
    go->transform()->SetPosition({3, 4, 5});
    go->transform()->SetLocalScale({2, 2, 1});
    go->transform()->SetEulerAngles({0, 30, 0});
    const Vector3 own = c.read(go);
    const Quaternion ownRotation = go->transform()->rotation();
    c.start(go, c.from, {.time = 0.5f, .delay = 0.3f, .ease = Ease::OutBack});
    ExpectVec(c.read(go), c.expectedStart, 1e-3f);
    Simulate(0.2);  // during the delay the object waits at its start value
    ExpectVec(c.read(go), c.expectedStart, 1e-3f);
    Simulate(0.7);
    EXPECT_EQ(Tween::Count(go), 0);
    if (c.endTolerance == 0) {
      EXPECT_EQ(c.read(go), own);  // exactly, not nearly
    } else {
      ExpectVec(c.read(go), own, c.endTolerance);
    }
    EXPECT_NEAR(Quat::Angle(go->transform()->rotation(), ownRotation), 0.0f, 1e-3f);
  }
}

TEST_F(TweenTest, MoveToChangesOnlyTheNamedAxisAndCallsItsCompletion) {
  GameObject* camera = GameObject::Create("MainMenuCamera");
  camera->transform()->SetPosition({1, 2, 3});
  int done = 0;
  Tween::MoveTo(camera, Axes::Z(-75), {.time = 1.5f, .onComplete = [&] { ++done; }});
  Simulate(0.75);
  Vector3 mid = camera->transform()->position();
  EXPECT_EQ(mid.x, 1);
  EXPECT_EQ(mid.y, 2);
  EXPECT_LT(mid.z, 3);
  EXPECT_GT(mid.z, -75);
  Simulate(1.0);
  EXPECT_EQ(camera->transform()->position(), Vector3(1, 2, -75));
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, PingPongAndLoopKeepRepeating) {
  GameObject* owner = GameObject::Create("pulse");
  float pingPong = -1, loop = -1;
  Tween::ValueTo(owner, 0, 1, [&](float v) { pingPong = v; },
                 {.time = 1, .loop = TweenOptions::LoopType::PingPong});
  Tween::ValueTo(owner, 0, 1, [&](float v) { loop = v; }, {.time = 1, .loop = TweenOptions::LoopType::Loop});
  // Sample at a quarter into each of four runs: ping-pong goes up, down, up, down;
  // loop goes up every time, starting again from 0.
  const float pingPongExpected[] = {0.25f, 0.75f, 0.25f, 0.75f};
  Simulate(0.25);
  for (int run = 0; run < 4; ++run) {
    SCOPED_TRACE(run);
    EXPECT_NEAR(pingPong, pingPongExpected[run], 0.02f);
    EXPECT_NEAR(loop, 0.25f, 0.02f);
    Simulate(1.0);
  }
  EXPECT_EQ(Tween::Count(owner), 2);
}

TEST_F(TweenTest, TweensStandStillAtTimeScaleZeroUnlessTheyIgnoreIt) {
  GameObject* owner = GameObject::Create("hud");
  float scaled = 0, unscaled = 0;
  Tween::ValueTo(owner, 0, 1, [&](float v) { scaled = v; }, {.time = 1});
  Tween::ValueTo(owner, 0, 1, [&](float v) { unscaled = v; }, {.time = 1, .ignoreTimeScale = true});
  Simulate(0.5);
  const float frozenAt = scaled;
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(scaled, frozenAt);
  EXPECT_EQ(unscaled, 1.0f);
  Time::SetTimeScale(1);
  Simulate(0.6);
  EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, ARestartedFromTweenEndsOnTheOwnValueNotOnTheMidwayPosition) {
  // A countdown text restarts its scale-in every second and a panel re-runs its entrance
  // when shown again: the second "from" must not take the half-grown value as its rest.
  GameObject* text = GameObject::Create("countdown");
  text->transform()->SetLocalScale({1, 1, 1});
  Tween::ScaleFrom(text, Axes::XY(0, 0), {.time = 0.5f});
  Simulate(0.2);
  ASSERT_LT(text->transform()->localScale().x, 1.0f);
  Tween::ScaleFrom(text, Axes::XY(0, 0), {.time = 0.5f});
  EXPECT_EQ(Tween::Count(text), 1);  // the newer tween replaced the older
  Simulate(0.6);
  EXPECT_EQ(text->transform()->localScale(), Vector3(1, 1, 1));

  // A relative "from" counts its offset from the place at rest, also when restarted.
  GameObject* row = GameObject::Create("row");
  row->transform()->SetPosition({0, 100, 0});
  Tween::MoveFrom(row, Axes::Y(500), {.time = 0.5f, .relative = true});
  EXPECT_EQ(row->transform()->position().y, 600);
  Simulate(0.2);
  Tween::MoveFrom(row, Axes::Y(500), {.time = 0.5f, .relative = true});
  EXPECT_EQ(row->transform()->position().y, 600);
  Simulate(0.6);
  EXPECT_EQ(row->transform()->position(), Vector3(0, 100, 0));
}

TEST_F(TweenTest, StopPauseAndResumeActOnEveryTweenOfOneObjectOnly) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  float va = 0, vb = 0;
  Tween::ValueTo(a, 0, 10, [&](float v) { va = v; }, {.time = 1});
  Tween::MoveFrom(a, Axes::Y(5), {.time = 1});
  Tween::ValueTo(b, 0, 10, [&](float v) { vb = v; }, {.time = 1});
  Simulate(0.25);
  Tween::Pause(a);
  const float heldA = va;
  const float heldY = a->transform()->position().y;
  Simulate(0.25);
  EXPECT_EQ(va, heldA);
  EXPECT_EQ(a->transform()->position().y, heldY);
  EXPECT_GT(vb, heldA);
  Tween::Resume(a);
  Simulate(0.25);
  EXPECT_GT(va, heldA);
  Tween::Stop(a);
  EXPECT_EQ(Tween::Count(a), 0);
  EXPECT_EQ(Tween::Count(b), 1);
  const float stoppedAt = va;
  Simulate(0.5);
  EXPECT_EQ(va, stoppedAt);
  EXPECT_EQ(vb, 10.0f);
}

TEST_F(TweenTest, ATweenEndsQuietlyWithItsObjectAndItsHandleReadsInvalid) {
  GameObject* go = GameObject::Create("gone");
  int calls = 0;
  TweenHandle h = Tween::ValueTo(go, 0, 1, [&](float) { ++calls; }, {.time = 1});
  Simulate(0.1);
  ASSERT_TRUE(h.Valid());
  Destroy(go);
  Frames(1);
  const int before = calls;
  Simulate(0.5);
  EXPECT_EQ(calls, before);
  EXPECT_FALSE(h.Valid());
  h.Pause();  // harmless on a stale handle
  EXPECT_FALSE(h.IsPlaying());
}

TEST_F(TweenTest, TweensOfASwitchedOffObjectWaitForItToComeBack) {
  GameObject* panel = GameObject::Create("panel");
  float v = 0;
  Tween::ValueTo(panel, 0, 1, [&](float x) { v = x; }, {.time = 1});
  Simulate(0.3);
  panel->SetActive(false);
  const float held = v;
  Simulate(1.0);
  EXPECT_EQ(v, held);
  panel->SetActive(true);
  Simulate(0.8);
  EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, TheTweenSystemJoinsEachFreshEngine) {
  // A new engine starts without systems: tweens must still run after a restart.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    GameObject* go = GameObject::Create("x");
    float v = 0;
    Tween::ValueTo(go, 0, 1, [&](float x) { v = x; }, {.time = 0.2f});
    Simulate(0.3);
    EXPECT_EQ(v, 1.0f);
    Engine::Shutdown();
    Engine::Init();
  }
}

}  // namespace
}  // namespace dm
