// Routines: game-time waits freeze with the time scale, real-time waits do not,
// nesting, stopping by id and name, and stopping with the object.
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine_fixture.h"

namespace dm {
namespace {

// Checks coroutines that a component runs across frames. Each routine of Script marks its progress
// in stage, so a test can tell from one number how far it has come. StartRoutine runs the body to
// its first wait, and later frames resume it once the wait is over. The tests advance the clock
// and check that a routine resumes neither early nor late, and that it stops by id, by name or
// with its object.
struct Script : Component {
  int stage = 0;
  float resumedAt = -1;

  Routine WaitGame(float s) {
    stage = 1;
    co_await Seconds(s);
    stage = 2;
    resumedAt = Time::time();
  }
  Routine WaitReal(float s) {
    co_await RealSeconds(s);
    stage = 2;
  }
  Routine Inner() {
    co_await Seconds(0.5f);
    stage += 10;
  }
  // Each step adds its own digit: 10 from the inner routine, 110 once this one goes on, 1110 a
  // frame later.
  Routine Outer() {
    co_await Inner();
    stage += 100;
    co_await NextFrame{};
    stage += 1000;
  }
  Routine Forever() {
    for (;;) {
      ++stage;
      co_await NextFrame{};
    }
  }
  Routine Fixed() {
    for (int i = 0; i < 3; ++i) {
      co_await FixedStep{};
      ++stage;
    }
  }
};

class RoutineTest : public test::EngineTest {
 protected:
  Script* MakeScript() { return GameObject::Create("s")->AddComponent<Script>(); }
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnce) {
  Script* s = MakeScript();
  s->StartRoutine(s->WaitGame(1));
  EXPECT_EQ(s->stage, 1);
}

TEST_F(RoutineTest, GameTimeWaitStandsStillAtTimeScaleZeroAndResumes) {
  Script* s = MakeScript();
  s->StartRoutine(s->WaitGame(1));
  // Half of the wait passes before the freeze, so the test also shows that the time already waited
  // is kept.
  Simulate(0.5);
  Time::SetTimeScale(0);
  Simulate(5);
  EXPECT_EQ(s->stage, 1) << "frozen game time must not finish the wait";
  Time::SetTimeScale(1);
  // Game time is now 0.95 s, since the five frozen seconds do not count; the 0.1 s below brings it
  // to 1.05.
  Simulate(0.45);
  EXPECT_EQ(s->stage, 1);
  Simulate(0.1);
  EXPECT_EQ(s->stage, 2);
  EXPECT_NEAR(s->resumedAt, 1.0f, 1.5f / 60);
}

TEST_F(RoutineTest, RealTimeWaitGoesOnAtTimeScaleZero) {
  Script* s = MakeScript();
  Time::SetTimeScale(0);
  s->StartRoutine(s->WaitReal(1));
  Simulate(1.05);
  EXPECT_EQ(s->stage, 2);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
  Script* s = MakeScript();
  s->StartRoutine(s->Outer());
  Simulate(0.4);
  EXPECT_EQ(s->stage, 0);
  // Going one frame at a time catches the very frame in which the inner routine ends; one frame
  // more would already give 1110. The limit of 20 makes a wait that never ends fail instead of
  // hanging the test.
  int frames = 0;
  while (s->stage == 0 && frames++ < 20) Frames(1);
  EXPECT_EQ(s->stage, 110) << "the outer routine goes on in the frame the inner one ends";
  EXPECT_NEAR(Time::time(), 0.5f, 1.5f / 60);
  Frames(1);
  EXPECT_EQ(s->stage, 1110);
}

// A routine that has run to its wait keeps that wait when it changes hands, whichever
// way it is moved.
TEST_F(RoutineTest, AMovedRoutineKeepsTheWaitItReached) {
  // The routine was never given to StartRoutine, so the engine does not resume it and the test
  // ticks it by hand. The first tick comes long before the second is up and must change nothing;
  // the next one, after 1.05 s more, must finish it.
  auto waitsItsSecond = [this](Script* s, Routine& moved) {
    Frames(1);
    moved.Tick(Routine::Phase::Frame);
    EXPECT_EQ(s->stage, 1) << "resumed at once instead of waiting a second";
    Simulate(1.05);
    moved.Tick(Routine::Phase::Frame);
    EXPECT_EQ(s->stage, 2);
  };
  for (bool byAssignment : {false, true}) {
    SCOPED_TRACE(byAssignment ? "move assignment" : "move construction");
    Script* s = MakeScript();
    Routine original = s->WaitGame(1);
    // Begin runs the body up to its co_await, so there is a wait in progress to carry over when
    // the routine is moved.
    original.Begin();
    ASSERT_EQ(s->stage, 1);
    if (byAssignment) {
      Routine moved;
      moved = std::move(original);
      waitsItsSecond(s, moved);
    } else {
      Routine moved(std::move(original));
      waitsItsSecond(s, moved);
    }
  }
}

TEST_F(RoutineTest, FixedStepWaitsCountPhysicsTicks) {
  Script* s = MakeScript();
  s->StartRoutine(s->Fixed());
  Engine::Get().Frame(0.02);
  EXPECT_EQ(s->stage, 1);
  // The loop waits anew after each tick, so going from 1 to 3 means it was resumed twice within
  // this one frame.
  Engine::Get().Frame(0.04);  // two ticks in one frame
  EXPECT_EQ(s->stage, 3);
}

TEST_F(RoutineTest, StopsByIdByNameAndWithItsObject) {
  Script* s = MakeScript();
  RoutineId id = s->StartRoutine(s->Forever());
  Frames(2);
  s->StopRoutine(id);
  int at = s->stage;
  Frames(3);
  EXPECT_EQ(s->stage, at);

  // The name is bound to a function that makes the routine, since a coroutine runs through only
  // once and each start needs a new one.
  s->BindRoutine("Forever", [s] { return s->Forever(); });
  s->StartRoutine("Forever");
  Frames(2);
  s->StopRoutine("Forever");
  at = s->stage;
  Frames(2);
  EXPECT_EQ(s->stage, at);

  s->StartRoutine(s->Forever());
  s->gameObject()->SetActive(false);
  // Read after the deactivation, so any later step of the routine would raise stage above it.
  at = s->stage;
  s->gameObject()->SetActive(true);
  Frames(3);
  EXPECT_EQ(s->stage, at) << "deactivation stops routines for good";
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  Script* s = MakeScript();
  s->gameObject()->SetActive(false);
  // An id of 0 means that no routine was started.
  EXPECT_EQ(s->StartRoutine(s->Forever()), 0);
  EXPECT_TRUE(Log::Contains("is inactive"));
}

TEST_F(RoutineTest, DestroyedObjectTakesItsRoutinesAlong) {
  Script* s = MakeScript();
  RoutineId id = s->StartRoutine(s->Forever());
  // The object lives until the end of the first frame, so the second one is where a leftover
  // routine would touch freed memory. The check then asks the engine by id, as the component is
  // gone.
  Destroy(s->gameObject());
  Frames(2);  // must not resume into a freed component
  EXPECT_FALSE(Engine::Get().RoutineRunning(id));
}

// IsDone is all that a type needs here to be awaited.
struct Pollable {
  bool done = false;
  bool IsDone() const { return done; }
};

struct Waiter : Component {
  Pollable* request = nullptr;
  bool finished = false;
  Routine Run() {
    // The test sets done after the wait has begun, so the wait must look at this very object,
    // which has to outlive it.
    co_await *request;
    finished = true;
  }
};

TEST_F(RoutineTest, AwaitsAnythingThatReportsDone) {
  Pollable request;
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  w->request = &request;
  w->StartRoutine(w->Run());
  Frames(3);
  EXPECT_FALSE(w->finished);
  request.done = true;
  Frames(1);
  EXPECT_TRUE(w->finished);
}

}  // namespace
}  // namespace dm
