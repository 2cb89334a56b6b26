// hoMove: set-up, control operations, messages and clips. The movement routines are in
// ho_move_walk.cpp.
#include "motion/ho_move.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace dm {
namespace {
// Prepares a mover for its path and controls it while it travels. StartMove copies the usable
// waypoints, checks path and speed, and starts the Move routine, which calls back here for
// positions, stop times, messages and clips. Both sides share currentPoint, the tween, the waiting
// flag and run_, so a control operation takes effect in the middle of a walk. SetPath and Reset go
// through Stop first, so that no old walk runs on with the changed state.
constexpr float kCrossFade = 0.2f;  // seconds
}  // namespace

void hoMove::Start() {
  if (!anim) anim = gameObject()->GetComponentInChildren<Animation>();
  if (onStart) StartMove();
}

void hoMove::StartMove() {
  if (!pathContainer) {
    Log::Warning(Str(gameObject()->name(), " has no path! Please set Path Container."));
    return;
  }
  waypoints.clear();
  for (const Ref<GameObject>& w : pathContainer->waypoints) {
    // Dropping missing entries closes the gaps, and stop times and messages are looked up by the
    // new index. For a path of A, missing, C, the entries at index 1 apply to C.
    if (w) waypoints.push_back(w);
  }
  if (waypoints.size() != pathContainer->waypoints.size()) {
    Log::Warning(Str(gameObject()->name(), ": ", pathContainer->waypoints.size() - waypoints.size(),
                     " waypoints of its path are missing; moving along the others."));
  }
  const int n = static_cast<int>(waypoints.size());
  if (n < 2) {
    // One point has no segment to walk: a looping pass over it would never wait for anything.
    Log::Warning(Str(gameObject()->name(), " needs a path of at least two waypoints to move; it has ", n, "."));
    return;
  }
  if (speed <= 0) {
    Log::Warning(Str(gameObject()->name(), " has speed ", speed, "; set a speed above 0 to move."));
    return;
  }
  // A second start restarts from where the object is rather than running two walks at once.
  StopRoutine("Move");
  tween.Destroy();
  ++run_;
  // The tween is created with this pace, and ChangeSpeed works out its scale against it, so it
  // must stay fixed until the next start.
  originSpeed = speed;
  if (static_cast<int>(StopAtPoint.size()) < n) StopAtPoint.resize(static_cast<size_t>(n), 0.0f);
  if (!_messages.empty()) FitMessages();
  // The point is kept from an earlier walk so that a restart carries on from there; a point of 7
  // on a path of five becomes 4.
  currentPoint = std::clamp(currentPoint, 0, n - 1);
  StartRoutine(Move(), "Move");
}

void hoMove::SetPath(PathManager* newPath) {
  Stop();
  pathContainer = newPath;
  // Cleared before StartMove, which would otherwise begin at the old path's index. If the new path
  // is refused, the mover stays stopped.
  currentPoint = 0;
  StartMove();
}

void hoMove::Stop() {
  ++run_;
  StopAllRoutines();
  Tween::Stop(gameObject());
  tween = {};
  PlayIdle();
}

void hoMove::Reset() {
  Stop();
  currentPoint = 0;
  // Reads the path itself rather than the waypoints list, so it also works before the first
  // StartMove. Without a first waypoint the object stays where it is.
  if (pathContainer && !pathContainer->waypoints.empty() && pathContainer->waypoints.front()) {
    transform()->SetPosition(pathContainer->waypoints.front()->transform()->position() + Vector3(0, sizeToAdd, 0));
  }
}

void hoMove::Pause() {
  // The flag holds the walk between segments and cuts a stop short; pausing the tween halts the
  // segment under way. Resume has to undo both.
  waiting = true;
  Tween::Pause(gameObject());
  PlayIdle();
}

void hoMove::Resume() {
  waiting = false;
  Tween::Resume(gameObject());
  PlayWalk();
}

void hoMove::ChangeSpeed(float value) {
  // A path time of 0 would be a divisor below. A speed of 0 is accepted and holds the tween still
  // with a scale of 0.
  if (value < 0 || (value == 0 && timeValue == TimeValue::time)) {
    Log::Warning(Str(gameObject()->name(), ": ChangeSpeed(", value, ") ignored; ",
                     timeValue == TimeValue::time ? "a path time must be above 0." : "a speed cannot be negative."));
    return;
  }
  speed = value;
  if (!tween || originSpeed <= 0) return;
  // Going from speed 5 to 10 gives a scale of 2. For times the ratio is inverted: from 10 seconds
  // to 5 also gives 2.
  tween.SetTimeScale(timeValue == TimeValue::speed ? value / originSpeed : originSpeed / value);
}

MessageOptions* hoMove::GetMessageOption(int waypointID, int messageID) {
  if (waypointID < 0 || messageID < 0) {
    Log::Warning(Str(gameObject()->name(), ": GetMessageOption(", waypointID, ", ", messageID,
                     ") needs indices of 0 or more."));
    return nullptr;
  }
  // Fills up to the index asked for: index 3 on an empty list makes four entries, each with a
  // blank message.
  while (static_cast<int>(_messages.size()) <= waypointID) {
    _messages.emplace_back();
    _messages.back().AddBlank();
  }
  MessageOptions& m = _messages[static_cast<size_t>(waypointID)];
  m.Grow(messageID + 1);
  return &m;
}

void hoMove::FitMessages() {
  const size_t n = waypoints.size();
  while (_messages.size() < n) {
    _messages.emplace_back();
    _messages.back().AddBlank();
  }
  // The loop has already filled a short list, so this only cuts: with six entries and four
  // waypoints the last two are lost.
  _messages.resize(n);
}

void hoMove::SendMessages(int point) {
  // Messages are per waypoint; a list that does not match the path is not sent at all.
  if (_messages.size() != waypoints.size() || point < 0 || point >= static_cast<int>(_messages.size())) return;
  const MessageOptions& m = _messages[static_cast<size_t>(point)];
  for (int i = 0; i < static_cast<int>(m.message.size()); ++i) m.Send(gameObject(), i);
}

float hoMove::StopTime(int point) const {
  // A point outside the list counts as 0, which the walk takes as passing through.
  return point >= 0 && point < static_cast<int>(StopAtPoint.size()) ? StopAtPoint[static_cast<size_t>(point)] : 0.0f;
}

void hoMove::StopSiblings() {
  Transform* parent = transform()->parent();
  if (!parent) {
    // A lead object at the top of the scene has no siblings: it stops itself.
    Stop();
    return;
  }
  // The children include this object, so the lead mover is stopped along with the others.
  std::vector<Transform*> children = parent->children();
  for (Transform* child : children) {
    for (hoMove* mover : child->gameObject()->GetComponents<hoMove>()) mover->Stop();
  }
}

void hoMove::PlayClip(const std::string& clip) {
  // Returning early leaves whatever clip is playing as it is.
  if (!anim || clip.empty() || !anim->HasClip(clip)) return;
  if (crossfade) {
    anim->CrossFade(clip, kCrossFade);
  } else {
    anim->Play(clip);
  }
}

Vector3 hoMove::WaypointPosition(int index) const {
  const Ref<GameObject>& w = waypoints[static_cast<size_t>(index)];
  // The index must be in range. StartMove kept only waypoints that existed, so the zero position
  // stands in for one destroyed since then.
  return (w ? w->transform()->position() : Vector3(0)) + Vector3(0, sizeToAdd, 0);
}

}  // namespace dm
