// TweenPath: the line a path tween follows through its points, straight or curved (a
// Catmull-Rom spline through every point), open or closed, measured by arc length.
#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace dm {

class TweenPath {
 public:
  enum class Type { Straight, Curved };

  TweenPath() = default;
  TweenPath(std::vector<Vector3> points, Type type, bool closed);

  int pointCount() const { return static_cast<int>(points_.size()); }
  const std::vector<Vector3>& points() const { return points_; }
  Type type() const { return type_; }
  bool closed() const { return closed_; }
  // Length along the line (the curve's, for a curved path).
  float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }

  // Position at PERCENT (0..1) of the length; a closed path ends back on its first point.
  Vector3 PointAt(float percent) const;
  // Share of the length at which point INDEX lies. -1 and pointCount() mean the end
  // (which on a closed path is the first point reached again); 0 is the start.
  float PercentAt(int index) const;
  // Point INDEX exactly (-1 and pointCount() as above).
  Vector3 PointAtIndex(int index) const;
  void Translate(const Vector3& offset);

 private:
  int SegmentCount() const;
  Vector3 Control(int index) const;  // point by index, extended past the ends of an open path
  Vector3 SegmentPoint(int segment, float u) const;
  void Measure();

  std::vector<Vector3> points_;
  Type type_ = Type::Curved;
  bool closed_ = false;
  // Cumulative length at kSamples sub-steps per segment; lengths_[s * kSamples] is where
  // segment s begins.
  std::vector<float> lengths_;
};

}  // namespace dm
