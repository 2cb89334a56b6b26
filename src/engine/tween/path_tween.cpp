// Path tweens: timing along the path, partial playback, orientation and axis locks.
#include "engine/tween/path_tween.h"

#include <algorithm>

#include "engine/core/log.h"

namespace dm {
namespace {
// A look-ahead of 0 still needs a direction: the path just ahead of the object.
constexpr float kMinLookAhead = 1e-3f;
}  // namespace

PathTween::PathTween(GameObject* target, std::vector<Vector3> points, const PathTweenOptions& options)
    : TweenState(Kind::Path, target, TweenOptions{.local = options.local, .ignoreTimeScale = options.ignoreTimeScale},
                 options.ease),
      path_(std::move(points), options.type, options.closed),
      options_(options) {
  if (options_.speedBased) {
    if (options_.duration > 0) {
      duration_ = path_.length() / options_.duration;
    } else {
      Log::Warning(Str("A path tween on ", target->name(), " has speed ", options_.duration,
                       "; it needs a speed above 0 and jumps to its end instead."));
    }
  } else {
    duration_ = std::max(0.0f, options_.duration);
  }
  paused_ = true;
}

float PathTween::PercentAtTime(float seconds) const {
  if (duration_ <= 0) return seconds > 0 ? 1.0f : 0.0f;
  float t = seconds / duration_;
  return options_.speedBased ? std::clamp(t, 0.0f, 1.0f) : Evaluate(ease_, t);
}

float PathTween::TimeAtPoint(int index, bool asEnd) const {
  if (index < 0) return asEnd ? duration_ : 0.0f;
  const float pct = path_.PercentAt(index);
  if (pct <= 0) return 0;
  if (pct >= 1) return duration_;
  if (options_.speedBased || ease_ == Ease::Linear) return pct * duration_;
  // Eased: the first moment the eased progress reaches the point's share of the path.
  constexpr int kSteps = 256;
  float lo = 0, hi = 1;
  for (int i = 1; i <= kSteps; ++i) {
    float t = static_cast<float>(i) / kSteps;
    if (Evaluate(ease_, t) >= pct) {
      hi = t;
      lo = static_cast<float>(i - 1) / kSteps;
      break;
    }
  }
  for (int i = 0; i < 24; ++i) {
    float mid = 0.5f * (lo + hi);
    (Evaluate(ease_, mid) >= pct ? hi : lo) = mid;
  }
  return hi * duration_;
}

void PathTween::Play() {
  paused_ = false;
  if (PartDone() && elapsed_ < duration_) {
    goal_ = duration_;
    goalIndex_ = -1;
  }
}

int PathTween::PlayPart(int from, int to) {
  const int n = path_.pointCount();
  auto valid = [n](int i) { return i >= -1 && i <= n; };
  if (!valid(from) || !valid(to)) {
    Log::Warning(Str("A path tween on ", target_ ? target_->name() : std::string("?"), " was asked for the part ",
                     from, " to ", to, " of a path with ", n, " points; playing the whole path instead."));
    from = -1;
    to = -1;
  }
  elapsed_ = TimeAtPoint(from, false);
  goal_ = TimeAtPoint(to, true);
  goalIndex_ = to;
  paused_ = false;
  ++partSerial_;
  if (PartDone() && target_) {
    // Nothing to travel (a zero-length part or path): arrive at once.
    if (!moved_) StartMoving();
    const Vector3 exact = path_.PointAtIndex(to);
    Show(&exact);
  }
  return partSerial_;
}

bool PathTween::IsPlaying() const { return !paused_ && !killed_ && !PartDone(); }

void PathTween::StartMoving() {
  moved_ = true;
  Transform* t = target_.Get()->transform();
  const Vector3 here = local_ ? t->localPosition() : t->position();
  if (options_.relative) path_.Translate(here - path_.PointAt(PercentAtTime(elapsed_)));
  heldPosition_ = here;
  heldAngles_ = local_ ? t->localEulerAngles() : t->eulerAngles();
}

bool PathTween::Advance(float dt) {
  if (PartDone() || !target_) return false;
  if (!moved_) StartMoving();
  const float dir = goal_ >= elapsed_ ? 1.0f : -1.0f;
  elapsed_ += dir * dt;
  // Float frame steps fall just short of a whole part: a hair's breadth counts as there.
  constexpr float kSlack = 1e-5f;
  const bool arrived = dir > 0 ? elapsed_ + kSlack >= goal_ : elapsed_ - kSlack <= goal_;
  if (arrived) {
    elapsed_ = goal_;
    const Vector3 exact = path_.PointAtIndex(goalIndex_);
    Show(&exact);
    return false;
  }
  Show(nullptr);
  return false;
}

void PathTween::Show(const Vector3* exact) {
  Transform* t = target_.Get()->transform();
  const float pct = PercentAtTime(elapsed_);
  Vector3 p = exact ? *exact : path_.PointAt(pct);
  const AxisLock& lp = options_.lockPosition;
  if (lp.x) p.x = heldPosition_.x;
  if (lp.y) p.y = heldPosition_.y;
  if (lp.z) p.z = heldPosition_.z;
  local_ ? t->SetLocalPosition(p) : t->SetPosition(p);
  if (!options_.orientToPath) return;

  const float ahead = std::max(options_.lookAhead, kMinLookAhead);
  Vector3 dir;
  if (pct + ahead <= 1) {
    dir = path_.PointAt(pct + ahead) - p;
  } else if (path_.closed()) {
    dir = path_.PointAt(pct + ahead - 1) - p;
  } else {
    // Past the end of an open path: keep the heading of its last stretch.
    dir = path_.PointAt(1) - path_.PointAt(std::max(0.0f, 1 - ahead));
  }
  // The object does not move along a held axis, so the heading does not tilt along it.
  if (lp.x) dir.x = 0;
  if (lp.y) dir.y = 0;
  if (lp.z) dir.z = 0;
  if (Vec3::SqrMagnitude(dir) < 1e-10f) return;
  Vector3 angles = Quat::EulerAngles(Quat::LookRotation(Vec3::Normalized(dir)));
  const AxisLock& lr = options_.lockRotation;
  if (lr.x) angles.x = heldAngles_.x;
  if (lr.y) angles.y = heldAngles_.y;
  if (lr.z) angles.z = heldAngles_.z;
  local_ ? t->SetLocalEulerAngles(angles) : t->SetEulerAngles(angles);
}

}  // namespace dm
