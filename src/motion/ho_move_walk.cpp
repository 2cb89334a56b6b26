// hoMove's movement: the run-in, the passes over the waypoints segment by segment, stops,
// and what each loop mode does at the end of a pass.
#include "motion/ho_move.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace dm {

void hoMove::ComputePoints() {
  const int n = static_cast<int>(waypoints.size());
  wpPos.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) wpPos[static_cast<size_t>(i)] = WaypointPosition(i);
}

void hoMove::CreateTween(const std::vector<Vector3>& points) {
  PlayWalk();
  const bool bySpeed = timeValue == TimeValue::speed;
  PathTweenOptions options{
      .type = pathtype,
      .closed = closePath,
      .relative = true,
      .local = local,
      .orientToPath = orientToPath || lockAxis.any(),
      .lookAhead = lookAhead,
      .lockRotation = lockAxis,
      .lockPosition = lockPosition,
      .speedBased = bySpeed,
      .duration = originSpeed,
      .ease = bySpeed ? Ease::Linear : easetype,
  };
  tween = Tween::Path(gameObject(), points, options);
  // A pace changed earlier carries over to every new pass.
  if (speed != originSpeed) ChangeSpeed(speed);
}

int hoMove::FirstSegment() const {
  // The segment that leaves currentPoint in this pass's order; 0 at the start of a pass, and
  // the right one when a stopped mover starts again from where it stood.
  const int n = static_cast<int>(wpPos.size());
  int p = currentPoint;
  if (looptype == LoopType::random) {
    p = rndIndex;
  } else if (looptype == LoopType::pingPong && repeat) {
    p = n - 1 - currentPoint;
  }
  return std::clamp(p, 0, std::max(0, n - 1));
}

void hoMove::StartRandomPass() {
  rndIndex = 0;
  ComputePoints();
  tween.Destroy();
  const int n = static_cast<int>(wpPos.size());
  rndArray.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) rndArray[static_cast<size_t>(i)] = i;
  for (int m = n; m >= 2; --m) {
    const int r = Random::Range(0, m);
    std::swap(wpPos[static_cast<size_t>(m - 1)], wpPos[static_cast<size_t>(r)]);
    std::swap(rndArray[static_cast<size_t>(m - 1)], rndArray[static_cast<size_t>(r)]);
  }
  // The pass starts where the object stands.
  auto at = std::find(rndArray.begin(), rndArray.end(), currentPoint);
  if (at != rndArray.end()) {
    const auto k = static_cast<size_t>(at - rndArray.begin());
    std::swap(wpPos[k], wpPos[0]);
    std::swap(rndArray[k], rndArray[0]);
  }
  CreateTween(wpPos);
}

Routine hoMove::Move() {
  if (moveToPath) {
    co_await RunIn();
  } else {
    ComputePoints();
    if (repeat && looptype == LoopType::pingPong) std::reverse(wpPos.begin(), wpPos.end());
    const int n = static_cast<int>(waypoints.size());
    transform()->SetPosition(WaypointPosition(currentPoint));
    if (orientToPath && currentPoint < n - 1) transform()->LookAt(WaypointPosition(currentPoint + 1));
  }
  if (looptype == LoopType::random) {
    StartRandomPass();
  } else {
    CreateTween(wpPos);
  }
  co_await Walk();
}

Routine hoMove::RunIn() {
  const int n = static_cast<int>(waypoints.size());
  std::vector<Vector3> points{local ? transform()->localPosition() : transform()->position()};
  for (int i = 0; i < std::min(n, 4) - 1; ++i) points.push_back(WaypointPosition(i));
  CreateTween(points);
  tween.Play();
  co_await tween.PlayPart(-1, 1);
  moveToPath = false;
  tween.Destroy();
  ComputePoints();
}

Routine hoMove::StopAt() {
  tween.Pause();
  PlayIdle();
  const double deadline = Time::timeAsDouble() + StopTime(currentPoint);
  // Pause ends a stop: after Resume the object leaves at once.
  while (!waiting && Time::timeAsDouble() < deadline) co_await NextFrame{};
}

Routine hoMove::Walk() {
  const int run = run_;
  int p = FirstSegment();
  std::int64_t passStart = Time::frameCount();
  for (;;) {
    const int n = static_cast<int>(wpPos.size());
    if (p >= n - 1) {
      // The pass is over. Ping-pong and random turn here; their turning point's messages
      // and stop come at the start of the next pass.
      if (looptype == LoopType::none || looptype == LoopType::loop) {
        SendMessages(currentPoint);
        if (run != run_) co_return;
        if (StopTime(currentPoint) > 0) co_await StopAt();
      }
      switch (looptype) {
        case LoopType::none:
          tween.Destroy();
          PlayIdle();
          if (Isengine) StopSiblings();
          co_return;
        case LoopType::loop:
          if (closePath) {
            PlayWalk();
            tween.Play();
            co_await tween.PlayPart(currentPoint, -1);
          }
          // Without a closing segment the object jumps back when the next segment starts.
          currentPoint = 0;
          break;
        case LoopType::pingPong:
          tween.Destroy();
          if (repeat) {
            ComputePoints();
            repeat = false;
          } else {
            repeat = true;
            ComputePoints();
            std::reverse(wpPos.begin(), wpPos.end());
          }
          CreateTween(wpPos);
          break;
        case LoopType::random:
          StartRandomPass();
          break;
      }
      // A pass over points that all coincide takes no time; never loop without a frame.
      if (Time::frameCount() == passStart) co_await NextFrame{};
      passStart = Time::frameCount();
      p = FirstSegment();
      continue;
    }
    SendMessages(currentPoint);
    if (run != run_) co_return;
    if (StopTime(currentPoint) > 0) co_await StopAt();
    while (waiting) co_await NextFrame{};
    PlayWalk();
    tween.Play();
    co_await tween.PlayPart(p, p + 1);
    if (looptype == LoopType::random) {
      ++rndIndex;
      currentPoint = rndArray[static_cast<size_t>(std::min<int>(rndIndex, n - 1))];
    } else if (looptype == LoopType::pingPong && repeat) {
      --currentPoint;
    } else {
      ++currentPoint;
    }
    ++p;
  }
}

}  // namespace dm
