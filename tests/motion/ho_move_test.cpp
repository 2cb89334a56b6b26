// hoMove: loop modes and visiting orders, pace changes, stops, pause, the lead object,
// the run-in, restarts and set-up errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "motion_fixture.h"

namespace dm {
namespace {

using HoMoveTest = test::MotionTest;
using test::PointRecorder;
using Loop = hoMove::LoopType;

const std::vector<Vector3> kLine = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};  // A, B, C: 1 s apart

struct LoopCase {
  const char* name;
  Loop loop;
  bool closePath;
  std::vector<Vector3> points;
  double seconds;
  std::string visits;  // waypoint messages in order
  // An open loop jumps back to A as its next segment starts, so A's message of each new
  // pass comes while the object still stands on C.
  bool jumpsBack = false;
};

TEST_F(HoMoveTest, EachLoopModeVisitsTheWaypointsInItsOrder) {
  const std::vector<Vector3> triangle = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  const LoopCase cases[] = {
      // Ping-pong turns at C, sending its message once, and again at A.
      {"ping-pong", Loop::pingPong, false, kLine, 5.5, "ABCBAB"},
      {"none ends on the last point", Loop::none, false, kLine, 6, "ABC"},
      {"loop jumps back to the first point", Loop::loop, false, kLine, 4.5, "ABCABCA", true},
      {"closed loop walks the closing segment", Loop::loop, true, triangle, 5.5, "ABCABC"},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    hoMove* mover = MakeMover(MakePath(c.points), c.loop, nullptr, c.name);
    mover->closePath = c.closePath;
    mover->StartMove();
    Simulate(c.seconds);
    auto* rec = mover->GetComponent<PointRecorder>();
    EXPECT_EQ(Joined(rec->names), c.visits);
    // Each message came with the object standing on its waypoint.
    for (size_t i = 0; i < rec->names.size(); ++i) {
      const bool fromC = c.jumpsBack && i > 0 && rec->names[i] == "A";
      const Vector3 expected = c.points[fromC ? 2 : static_cast<size_t>(rec->names[i][0] - 'A')];
      EXPECT_NEAR(Vec3::Distance(rec->positions[i], expected), 0, 1e-3f) << rec->names[i];
    }
  }
}

TEST_F(HoMoveTest, RandomVisitsAllPointsInShuffledPassesStartingWhereTheObjectStands) {
  hoMove* mover = MakeMover(MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}), Loop::random);
  mover->currentPoint = 2;
  mover->StartMove();
  std::vector<std::vector<int>> passes;
  auto* rec = mover->GetComponent<PointRecorder>();
  // A pass of n points sends n - 1 messages; its last point opens the next pass.
  Simulate(60);
  std::vector<int> visited;
  for (const std::string& n : rec->names) visited.push_back(n[0] - 'A');
  ASSERT_GE(visited.size(), 13u);
  EXPECT_EQ(visited[0], 2);
  std::set<std::vector<int>> orders;
  for (size_t start = 0; start + 4 <= visited.size(); start += 3) {
    std::vector<int> pass(visited.begin() + static_cast<long>(start), visited.begin() + static_cast<long>(start) + 4);
    std::vector<int> sorted = pass;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3})) << "pass from message " << start;
    orders.insert(std::vector<int>(pass.begin() + 1, pass.end()));
  }
  EXPECT_GT(orders.size(), 1u);  // reshuffled, not the same order every pass
}

struct SpeedCase {
  const char* name;
  hoMove::TimeValue timeValue;
  float newSpeed;
  float timeScale;
};

TEST_F(HoMoveTest, ChangeSpeedSetsTheTweensTimeScaleAndKeepsItForNewPasses) {
  const SpeedCase cases[] = {
      {"speed 5 to 10 doubles the pace", hoMove::TimeValue::speed, 10, 2.0f},
      {"a path time of 5 s made 10 s halves it", hoMove::TimeValue::time, 10, 0.5f},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    hoMove* mover = MakeMover(MakePath(kLine), Loop::pingPong, nullptr, c.name);
    mover->timeValue = c.timeValue;
    mover->speed = 5;
    mover->StartMove();
    Frames(2);
    mover->ChangeSpeed(c.newSpeed);
    EXPECT_FLOAT_EQ(mover->tween.timeScale(), c.timeScale);
    // Ping-pong makes a new tween at the turn; the changed pace carries over to it.
    const std::int64_t first = mover->tween.id();
    Simulate(12);
    ASSERT_NE(mover->tween.id(), first);
    EXPECT_FLOAT_EQ(mover->tween.timeScale(), c.timeScale);
  }
}

TEST_F(HoMoveTest, StopAtPointGrowsToThePathKeepingItsValues) {
  const std::vector<Vector3> five = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  struct {
    std::vector<float> given, expected;
  } cases[] = {
      {{}, {0, 0, 0, 0, 0}},
      {{1.5f, 2}, {1.5f, 2, 0, 0, 0}},
      {{1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (auto& c : cases) {
    hoMove* mover = MakeMover(MakePath(five), Loop::loop);
    mover->StopAtPoint = c.given;
    mover->StartMove();
    EXPECT_EQ(mover->StopAtPoint, c.expected);
  }
}

TEST_F(HoMoveTest, MessagesAreFittedToTheWaypointsAndGetMessageOptionGrowsTheLists) {
  hoMove* mover = MakeMover(MakePath(kLine), Loop::none);
  MessageOptions* m = mover->GetMessageOption(1, 2);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->message.size(), 3u);
  EXPECT_EQ(m->vect3.size(), 3u);
  mover->GetMessageOption(5, 0);  // beyond the path: trimmed at start
  EXPECT_EQ(mover->_messages.size(), 6u);
  mover->StartMove();
  EXPECT_EQ(mover->_messages.size(), 3u);
  EXPECT_EQ(mover->GetMessageOption(-1, 0), nullptr);
}

TEST_F(HoMoveTest, ALeadObjectStopsItsSiblingMoversWhenItReachesItsLastPoint) {
  GameObject* convoy = GameObject::Create("Convoy");
  PathManager* shortPath = MakePath({{0, 0, 0}, {10, 0, 0}});
  PathManager* longPath = MakePath({{0, 0, 50}, {100, 0, 50}, {200, 0, 50}});
  hoMove* lead = MakeMover(shortPath, Loop::none, convoy->transform(), "Lead");
  lead->Isengine = true;
  hoMove* a = MakeMover(longPath, Loop::loop, convoy->transform(), "A");
  hoMove* b = MakeMover(longPath, Loop::loop, convoy->transform(), "B");
  hoMove* c = MakeMover(longPath, Loop::loop, nullptr, "C");
  for (hoMove* m : {lead, a, b, c}) m->StartMove();
  Simulate(1.5);  // the lead needs 1 s for its one segment
  for (hoMove* m : {a, b}) {
    SCOPED_TRACE(m->gameObject()->name());
    EXPECT_FALSE(m->tween.Valid());
    const Vector3 held = m->transform()->position();
    Simulate(0.5);
    EXPECT_EQ(m->transform()->position(), held);
  }
  EXPECT_TRUE(c->tween.Valid());  // not a sibling: keeps going
}

TEST_F(HoMoveTest, PausingDuringAStopEndsItAndAfterResumeTheObjectLeavesAtOnce) {
  hoMove* mover = MakeMover(MakePath(kLine), Loop::none);
  mover->StopAtPoint = {0, 3, 0};
  mover->StartMove();
  Simulate(1.5);  // standing at B since about 1 s, for 3 s
  ASSERT_EQ(Joined(mover->GetComponent<PointRecorder>()->names), "AB");
  mover->Pause();
  Simulate(1.0);
  EXPECT_NEAR(mover->transform()->position().x, 10, 1e-3f);
  mover->Resume();
  Simulate(0.3);  // the stop would have lasted until about 4 s
  EXPECT_GT(mover->transform()->position().x, 11);
}

TEST_F(HoMoveTest, PauseHoldsAMovingObjectAndResumeContinues) {
  hoMove* mover = MakeMover(MakePath(kLine), Loop::none);
  mover->StartMove();
  Simulate(0.5);
  mover->Pause();
  const Vector3 held = mover->transform()->position();
  Simulate(1);
  EXPECT_EQ(mover->transform()->position(), held);
  mover->Resume();
  Simulate(2);
  EXPECT_NEAR(mover->transform()->position().x, 20, 1e-3f);
}

TEST_F(HoMoveTest, TheRunInLeadsFromWhereTheObjectStandsOntoThePathOnce) {
  hoMove* mover = MakeMover(MakePath(kLine), Loop::loop);
  mover->transform()->SetPosition({-10, 0, 0});
  mover->moveToPath = true;
  mover->StartMove();
  Simulate(0.5);
  EXPECT_LT(mover->transform()->position().x, 0);  // still on the way in
  Simulate(1.2);
  auto* rec = mover->GetComponent<PointRecorder>();
  ASSERT_FALSE(rec->names.empty());
  EXPECT_EQ(rec->names[0], "A");
  EXPECT_NEAR(Vec3::Distance(rec->positions[0], kLine[0]), 0, 1e-3f);
  EXPECT_FALSE(mover->moveToPath);
}

TEST_F(HoMoveTest, AStoppedMoverStartedAgainGoesOnFromItsWaypointAlongThePath) {
  hoMove* mover = MakeMover(MakePath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}), Loop::none);
  mover->StartMove();
  Simulate(2.5);
  mover->Stop();
  ASSERT_EQ(mover->currentPoint, 2);
  mover->StartMove();
  Simulate(3);
  auto* rec = mover->GetComponent<PointRecorder>();
  EXPECT_EQ(Joined(rec->names), "ABCCD");
  EXPECT_NEAR(mover->transform()->position().x, 30, 1e-3f);  // on the path, not shifted off it
}

TEST_F(HoMoveTest, WithoutAPathContainerItWarnsAndStaysPut) {
  GameObject* go = GameObject::Create("Truck");
  auto* mover = go->AddComponent<hoMove>();
  mover->onStart = true;
  Frames(2);
  EXPECT_TRUE(Log::Contains("Truck has no path! Please set Path Container."));
  EXPECT_FALSE(mover->tween.Valid());
}

TEST_F(HoMoveTest, WalkAndIdleClipsFollowTheMovement) {
  hoMove* mover = MakeMover(MakePath(kLine), Loop::none);
  auto* anim = mover->gameObject()->AddComponent<Animation>();
  anim->AddClip({"walk", 1, true, nullptr});
  anim->AddClip({"idle", 1, true, nullptr});
  mover->walkAnim = "walk";
  mover->idleAnim = "idle";
  mover->onStart = true;
  Frames(2);  // Start finds the animation and starts moving
  EXPECT_EQ(anim->currentClip(), "walk");
  mover->Pause();
  EXPECT_EQ(anim->currentClip(), "idle");
  mover->Resume();
  EXPECT_EQ(anim->currentClip(), "walk");
  Simulate(3);
  EXPECT_EQ(anim->currentClip(), "idle");
}


TEST_F(HoMoveTest, SizeToAddRaisesEveryWaypointAndResetStandsOnTheRaisedFirstOne) {
  hoMove* mover = MakeMover(MakePath(kLine), Loop::none);
  mover->sizeToAdd = 2;
  mover->StartMove();
  Simulate(2.5);
  auto* rec = mover->GetComponent<PointRecorder>();
  ASSERT_EQ(Joined(rec->names), "ABC");
  for (size_t i = 0; i < rec->positions.size(); ++i) {
    EXPECT_NEAR(Vec3::Distance(rec->positions[i], kLine[i] + Vector3(0, 2, 0)), 0, 1e-3f) << rec->names[i];
  }

  // Reset stops the walk and puts the object back on the first point, raised as well.
  mover->currentPoint = 2;
  mover->Reset();
  EXPECT_FALSE(mover->tween.Valid());
  EXPECT_EQ(mover->currentPoint, 0);
  EXPECT_NEAR(Vec3::Distance(mover->transform()->position(), kLine[0] + Vector3(0, 2, 0)), 0, 1e-4f);
  Simulate(0.5);
  EXPECT_NEAR(Vec3::Distance(mover->transform()->position(), kLine[0] + Vector3(0, 2, 0)), 0, 1e-4f) << "and it stays";
}

TEST_F(HoMoveTest, SetPathLeavesTheOldPathAndWalksTheNewOneFromItsFirstPoint) {
  hoMove* mover = MakeMover(MakePath(kLine), Loop::none);
  mover->StartMove();
  Simulate(1.5);  // between B and C
  const std::vector<Vector3> other = {{0, 0, 50}, {0, 0, 60}, {0, 0, 70}};
  mover->SetPath(MakePath(other));
  EXPECT_EQ(mover->currentPoint, 0);
  EXPECT_NEAR(Vec3::Distance(mover->transform()->position(), other[0]), 0, 1e-4f);
  Simulate(3);
  EXPECT_NEAR(Vec3::Distance(mover->transform()->position(), other[2]), 0, 1e-3f);
}

TEST_F(HoMoveTest, OrientToPathFacesTheNextWaypointFromTheStart) {
  hoMove* mover = MakeMover(MakePath(kLine), Loop::none);
  mover->orientToPath = true;
  mover->StartMove();
  // Before the tween has moved anything the object already looks along the first segment.
  EXPECT_NEAR(Vec3::Distance(mover->transform()->forward(), Vector3(1, 0, 0)), 0, 1e-4f);
}

struct EaseCase {
  const char* name;
  Ease ease;
  float xAtHalfTime;  // on a 10 m segment walked in 2 s
};

class HoMoveEase : public test::MotionTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(HoMoveEase, TimeBasedPacingFollowsTheEaseType) {
  const EaseCase& k = GetParam();
  hoMove* mover = MakeMover(MakePath({{0, 0, 0}, {10, 0, 0}}), Loop::none);
  mover->timeValue = hoMove::TimeValue::time;
  mover->speed = 2;  // seconds for the whole path
  mover->easetype = k.ease;
  mover->StartMove();
  Simulate(1);
  EXPECT_NEAR(mover->transform()->position().x, k.xAtHalfTime, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Eases, HoMoveEase,
                         ::testing::Values(EaseCase{"Linear", Ease::Linear, 5}, EaseCase{"InQuad", Ease::InQuad, 2.5f},
                                           EaseCase{"OutQuad", Ease::OutQuad, 7.5f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace dm
