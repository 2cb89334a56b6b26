// PathTween: moves an object along a TweenPath, optionally facing along it, played whole or
// part by part between two of its points. Created paused; it stays after reaching the end.
#pragma once

#include <vector>

#include "engine/math/quaternion.h"
#include "engine/tween/tween_path.h"
#include "engine/tween/tween_state.h"

namespace dm {

class PathTween final : public TweenState {
 public:
  PathTween(GameObject* target, std::vector<Vector3> points, const PathTweenOptions& options);

  const TweenPath& path() const { return path_; }
  // Seconds for the whole path at time scale 1.
  float duration() const { return duration_; }
  float position() const { return elapsed_; }  // seconds along the path

  void Play() override;
  // Plays from point FROM to point TO (-1: the start as FROM, the end as TO). Returns the
  // serial of this part; the part is over when partSerial() moves on or PartDone() holds.
  int PlayPart(int from, int to);
  int partSerial() const { return partSerial_; }
  bool PartDone() const { return elapsed_ == goal_; }

  bool IsPlaying() const override;
  bool IsComplete() const override { return elapsed_ >= duration_; }
  bool Advance(float dt) override;

 protected:
  // A path tween moves in Advance, part by part, not through the timed steps.
  void Apply(float, bool) override {}

 private:
  float TimeAtPoint(int index, bool asEnd) const;
  float PercentAtTime(float seconds) const;
  void Show(const Vector3* exact);
  void StartMoving();

  TweenPath path_;
  PathTweenOptions options_;
  float duration_ = 0;
  float goal_ = 0;  // seconds along the path where the current part ends
  int goalIndex_ = -1;  // point the part ends on, shown exactly on arrival
  int partSerial_ = 0;
  bool moved_ = false;  // relative offset and held axes are fixed on the first move
  Vector3 heldPosition_{0};
  Vector3 heldAngles_{0};
};

}  // namespace dm
