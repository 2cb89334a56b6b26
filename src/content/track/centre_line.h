// CentreLine: the smooth closed curve through a layout's control points, resampled every metre
// from the finish line on, with heading, side direction and signed curvature at each sample.
#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace dm::content {

// I wrapped into 0..N-1 for any I, however far a window reaches past either end of a lap.
inline int WrapIndex(int i, int n) {
  int r = i % n;
  return r < 0 ? r + n : r;
}

struct LinePoint {
  Vector3 position;     // on the road surface, centre of the tarmac
  Vector3 forward;      // horizontal unit heading in race direction
  Vector3 right;        // horizontal unit vector to the right of the heading
  float distance = 0;   // along the line from the finish line (m)
  float curvature = 0;  // 1/radius in 1/m, smoothed; positive = turning right
  float grade = 0;      // rise per metre
};

class CentreLine {
 public:
  CentreLine() = default;
  // Centripetal Catmull-Rom through POINTS (closed), distance 0 at POINTS[startIndex].
  static CentreLine FromControlPoints(const std::vector<Vector3>& points, int startIndex);

  float Length() const { return length_; }
  const std::vector<LinePoint>& Samples() const { return samples_; }
  // The line at DISTANCE (wrapped into one lap), interpolated between samples.
  LinePoint At(float distance) const;
  // Bend radius at DISTANCE (m); a large number on a straight.
  float RadiusAt(float distance) const;
  // Index of the sample nearest to P in the horizontal plane, preferring those whose height is
  // within MAXHEIGHTGAP of P.y (so a bridge and the road under it are told apart).
  int NearestSample(const Vector3& p, float maxHeightGap = 1e9f) const;
  float Wrap(float distance) const;
  // Levels the line between FROM and TO (signed distances about the finish line, FROM < 0 <
  // TO) at the finish line's height, easing back into the original heights over BLEND metres.
  // The grid stands there before the start, when nothing holds the trucks on a slope.
  void LevelStretch(float from, float to, float blend);

 private:
  std::vector<LinePoint> samples_;
  float length_ = 0;
  float step_ = 1;
};

}  // namespace dm::content
