// Path tweens: parts between point indices, awaiting them from a routine, relative paths,
// closed paths, pace, orientation and held axes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine_fixture.h"

namespace dm {
namespace {

using PathTweenTest = test::EngineTest;

// Sides are 10 long on the ground plane. Left open, the path has three sides; closed, a fourth
// leads from index 3 back to index 0.
const std::vector<Vector3> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

// The default tolerance covers rounding only. Checks made in mid-movement pass a wider one, since
// the position then depends on where the frame steps fall.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// One row of the table below. An index of -1 means the path's start when used as from and its end
// when used as to; on a closed path that end is the first point again.
struct PartCase {
  const char* name;
  TweenPath::Type type;
  bool closed;
  bool speedBased;
  Ease ease;
  int from, to;
  Vector3 end;
};

TEST_F(PathTweenTest, APartBetweenTwoIndicesEndsExactlyOnItsEndPoint) {
  const PartCase cases[] = {
      {"straight, time-based", TweenPath::Type::Straight, false, false, Ease::Linear, 0, 1, {10, 0, 0}},
      {"curved, speed-based, middle part", TweenPath::Type::Curved, false, true, Ease::Linear, 1, 2, {10, 0, 10}},
      {"curved, eased, two segments", TweenPath::Type::Curved, false, false, Ease::InOutQuad, 1, 3, {0, 0, 10}},
      {"start marker to point 2", TweenPath::Type::Straight, false, false, Ease::Linear, -1, 2, {10, 0, 10}},
      {"closing segment of a closed path", TweenPath::Type::Curved, true, false, Ease::Linear, 3, -1, {0, 0, 0}},
      {"open path to its end marker", TweenPath::Type::Curved, false, false, Ease::OutCubic, 2, -1, {0, 0, 10}},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create(c.name);
    // With speedBased, duration is read as units per second, so the 10 is a speed and one side
    // takes a little over a second. Otherwise it is the time for the whole path, here 4 s.
    TweenHandle h = Tween::Path(go, kSquare,
                                {.type = c.type, .closed = c.closed, .relative = false, .speedBased = c.speedBased,
                                 .duration = c.speedBased ? 10.0f : 4.0f, .ease = c.ease});
    auto wait = h.PlayPart(c.from, c.to);
    EXPECT_FALSE(wait->IsDone());
    // Six seconds outlast every case, so each part has ended and must not have run on past its end
    // point.
    Simulate(6);
    EXPECT_TRUE(wait->IsDone());
    EXPECT_EQ(go->transform()->position(), c.end);  // exactly on the point
    EXPECT_TRUE(h.Valid());  // path tweens stay after their part and their end
  }
}

TEST_F(PathTweenTest, ACurvedPathPassesThroughItsPointsAndBowsBetweenThem) {
  GameObject* go = GameObject::Create("walker");
  TweenHandle h = Tween::Path(go, kSquare, {.type = TweenPath::Type::Curved, .closed = true, .duration = 4});
  h.PlayPart(0, 1);
  Simulate(0.5);  // about half of the first side
  const Vector3 mid = go->transform()->position();
  EXPECT_GT(mid.x, 2);
  EXPECT_LT(mid.x, 8);
  // A straight side would keep z at 0.
  EXPECT_LT(mid.z, -0.1f);  // bows outwards, away from the square's inside
  // The duration still describes the whole path, not the part being played.
  EXPECT_NEAR(h.duration(), 4.0f, 1e-6f);
}

TEST_F(PathTweenTest, APartAwaitedFromARoutineResumesItWhenTheObjectArrives) {
  struct Walker : Component {
    TweenHandle tween;
    std::vector<std::string> log;
    // Starts at a value that is not on the path, so a routine that never resumed cannot pass for
    // an arrival.
    Vector3 arrivedAt1{-1};
    GameObject* go() const { return gameObject(); }
    Routine Walk() {
      // Play would run the whole path; the PlayPart that follows at once must narrow it to the
      // first side.
      tween.Play();
      co_await tween.PlayPart(0, 1);
      // Read right after the wait ends, so it shows that the object is already on the point when
      // the routine resumes.
      arrivedAt1 = go()->transform()->position();
      log.push_back("at 1");
      co_await tween.PlayPart(1, 2);
      log.push_back("at 2");
    }
  };
  GameObject* go = GameObject::Create("walker");
  auto* w = go->AddComponent<Walker>();
  // Speed 5 over sides of 10: two seconds a side.
  w->tween = Tween::Path(go, kSquare, {.type = TweenPath::Type::Straight, .speedBased = true, .duration = 5});
  w->StartRoutine(w->Walk());
  // A side takes 2 s: at 1.9 s the routine must still be waiting, at 2.1 s it has resumed once.
  Simulate(1.9);
  EXPECT_TRUE(w->log.empty());
  Simulate(0.2);
  ASSERT_EQ(w->log.size(), 1u);
  EXPECT_EQ(w->arrivedAt1, Vector3(10, 0, 0));
  Simulate(2.1);
  ASSERT_EQ(w->log.size(), 2u);
  EXPECT_EQ(go->transform()->position(), Vector3(10, 0, 10));
}

TEST_F(PathTweenTest, ARelativePathIsMovedToWhereTheObjectStands) {
  GameObject* go = GameObject::Create("runner");
  go->transform()->SetPosition({100, 5, 0});
  TweenHandle h = Tween::Path(go, kSquare, {.type = TweenPath::Type::Straight, .duration = 3});
  // The path shifts by (100, 5, 0), from its first point to the object, so point 2 at (10, 0, 10)
  // becomes (110, 5, 10).
  h.PlayPart(0, 2);
  Simulate(4);
  EXPECT_EQ(go->transform()->position(), Vector3(110, 5, 10));
  // Not relative: the object jumps onto the path as given.
  GameObject* fixed = GameObject::Create("fixed");
  fixed->transform()->SetPosition({100, 5, 0});
  Tween::Path(fixed, kSquare, {.type = TweenPath::Type::Straight, .relative = false, .duration = 3}).PlayPart(0, 2);
  Simulate(4);
  EXPECT_EQ(fixed->transform()->position(), Vector3(10, 0, 10));
}

TEST_F(PathTweenTest, TimeScalePausesAndTheGameClockSetThePace) {
  GameObject* go = GameObject::Create("cart");
  TweenHandle h = Tween::Path(go, kSquare, {.type = TweenPath::Type::Straight, .duration = 6});  // 2 s a side
  EXPECT_FALSE(h.IsPlaying());  // created paused
  Simulate(0.5);
  EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
  // At double pace a side takes 1 s instead of 2, so half a second reaches x = 5.
  h.SetTimeScale(2);
  h.PlayPart(0, 1);
  Simulate(0.5);
  ExpectVec(go->transform()->position(), {5, 0, 0}, 0.2f);
  h.Pause();
  Simulate(1);
  ExpectVec(go->transform()->position(), {5, 0, 0}, 0.2f);
  h.Play();  // resumes the part it was playing
  // The game clock stops the tween as well, although its own scale is still 2 and it is playing.
  Time::SetTimeScale(0);
  Simulate(1);
  ExpectVec(go->transform()->position(), {5, 0, 0}, 0.2f);
  Time::SetTimeScale(1);
  // Half a side is left, which takes 0.5 s; the extra 0.1 s must not carry the object past the
  // point.
  Simulate(0.6);
  EXPECT_EQ(go->transform()->position(), Vector3(10, 0, 0));
  EXPECT_FALSE(h.IsPlaying());
  // Only the part has ended: two sides remain, so the tween is stopped but not complete.
  EXPECT_FALSE(h.IsComplete());
}

TEST_F(PathTweenTest, OrientingFacesAlongThePathAndHeldAxesStayPut) {
  GameObject* go = GameObject::Create("truck");
  go->transform()->SetPosition({0, 3, 0});
  // The first side climbs 4 over 10, so without the locks the truck would pitch by about 22
  // degrees and leave its height of 3.
  TweenHandle h = Tween::Path(go, {{0, 0, 0}, {10, 4, 0}, {10, 4, 10}},
                              {.type = TweenPath::Type::Straight, .relative = false, .orientToPath = true,
                               .lockRotation = {.x = true}, .lockPosition = {.y = true}, .duration = 2});
  h.PlayPart(0, 1);
  Simulate(0.5);
  Vector3 p = go->transform()->position();
  EXPECT_EQ(p.y, 3);  // y held where the object stood
  EXPECT_GT(p.x, 1);
  Vector3 e = go->transform()->eulerAngles();
  EXPECT_NEAR(e.y, 90, 0.5f);  // facing +x
  EXPECT_NEAR(e.x, 0, 0.5f);   // pitch held
  h.PlayPart(1, 2);
  Simulate(0.4);
  // The held pitch must not stop the yaw from following the turn.
  EXPECT_NEAR(go->transform()->eulerAngles().y, 0, 0.5f);  // facing +z on the second side
}

TEST_F(PathTweenTest, StopOfTheObjectDestroysItsPathTweenAndEndsTheWait) {
  GameObject* go = GameObject::Create("stopper");
  TweenHandle h = Tween::Path(go, kSquare, {.duration = 4});
  auto wait = h.PlayPart(0, 3);
  Simulate(0.5);
  // Stopping destroys the tween, unlike reaching the end of a part. The wait has to finish too, or
  // a routine awaiting it would never resume.
  Tween::Stop(go);
  EXPECT_FALSE(h.Valid());
  EXPECT_TRUE(wait->IsDone());
}

}  // namespace
}  // namespace dm
