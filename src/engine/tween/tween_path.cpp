// Path shape and arc-length lookup.
#include "engine/tween/tween_path.h"

#include <algorithm>

namespace dm {
namespace {
// Sub-steps per segment for measuring a curve: enough for an error well under a centimetre
// on the few-metre segments the scenery uses.
constexpr int kSamples = 32;
}  // namespace

// The closed test reads points_ and not the parameter, which has been moved from by then, so
// points_ must stay declared before closed_. A lone point is never closed.
TweenPath::TweenPath(std::vector<Vector3> points, Type type, bool closed)
    : points_(std::move(points)), type_(type), closed_(closed && points_.size() > 1) {
  Measure();
}

// Four points make three segments when open and four when closed, the extra one leading from the
// last point back to the first.
int TweenPath::SegmentCount() const {
  int n = pointCount();
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

// A closed path wraps both ways: with 4 points, index -1 gives point 3 and index 4 gives point 0.
// An open path needs at least two points here, which callers ensure by stopping when
// SegmentCount() is 0.
Vector3 TweenPath::Control(int index) const {
  const int n = pointCount();
  if (closed_) return points_[((index % n) + n) % n];
  // An open curve starts and ends as if the first and last segments carried on straight.
  if (index < 0) return points_[0] * 2.0f - points_[1];
  if (index >= n) return points_[n - 1] * 2.0f - points_[n - 2];
  return points_[index];
}

Vector3 TweenPath::SegmentPoint(int segment, float u) const {
  const Vector3 p1 = Control(segment);
  const Vector3 p2 = Control(segment + 1);
  if (type_ == Type::Straight) return p1 + (p2 - p1) * u;
  const Vector3 p0 = Control(segment - 1);
  const Vector3 p3 = Control(segment + 2);
  const float u2 = u * u;
  const float u3 = u2 * u;
  // At u = 0 the terms reduce to p1 and at u = 1 to p2, so the curve passes through its points and
  // neighbouring segments meet.
  return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

// Stores one leading 0 and then kSamples running sums per segment, so 3 segments give 97 entries.
// With fewer than two points the table stays empty and length() is 0.
void TweenPath::Measure() {
  lengths_.clear();
  const int segments = SegmentCount();
  if (segments == 0) return;
  lengths_.reserve(static_cast<size_t>(segments) * kSamples + 1);
  lengths_.push_back(0);
  for (int s = 0; s < segments; ++s) {
    Vector3 prev = SegmentPoint(s, 0);
    for (int k = 1; k <= kSamples; ++k) {
      Vector3 p = SegmentPoint(s, static_cast<float>(k) / kSamples);
      lengths_.push_back(lengths_.back() + Vec3::Distance(prev, p));
      prev = p;
    }
  }
}

Vector3 TweenPath::PointAt(float percent) const {
  if (points_.empty()) return Vec3::zero;
  const int segments = SegmentCount();
  if (segments == 0) return points_[0];
  percent = std::clamp(percent, 0.0f, 1.0f);
  float sample;  // position in sub-steps from the start
  const float total = length();
  // When all points coincide, length cannot tell positions apart, so the percentage is spread
  // evenly over the sub-steps.
  if (total <= 1e-6f) {
    sample = percent * static_cast<float>(segments * kSamples);
  } else {
    const float wanted = percent * total;
    // Finds the first entry beyond the wanted length and interpolates from the one before. With
    // lengths 0, 1, 3 and 2 wanted, hi is 2, lo is 1 and sample is 1.5.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), wanted);
    size_t hi = std::min(static_cast<size_t>(it - lengths_.begin()), lengths_.size() - 1);
    size_t lo = hi == 0 ? 0 : hi - 1;
    float span = lengths_[hi] - lengths_[lo];
    float frac = span > 0 ? (wanted - lengths_[lo]) / span : 0.0f;
    sample = static_cast<float>(lo) + std::clamp(frac, 0.0f, 1.0f);
  }
  // The very end would land one segment too far: with 3 segments, sample 96 gives 3, which is held
  // at 2 so that u becomes 1.
  int segment = std::min(static_cast<int>(sample / kSamples), segments - 1);
  float u = (sample - static_cast<float>(segment * kSamples)) / kSamples;
  return SegmentPoint(segment, std::clamp(u, 0.0f, 1.0f));
}

float TweenPath::PercentAt(int index) const {
  const int segments = SegmentCount();
  if (segments == 0) return index == 0 ? 0.0f : 1.0f;
  // On an open path the last point's index equals the segment count, so it gives 1 here as well.
  if (index < 0 || index >= segments) return index == 0 ? 0.0f : 1.0f;
  const float total = length();
  if (total <= 1e-6f) return static_cast<float>(index) / segments;
  return lengths_[static_cast<size_t>(index) * kSamples] / total;
}

Vector3 TweenPath::PointAtIndex(int index) const {
  if (points_.empty()) return Vec3::zero;
  const int n = pointCount();
  if (index < 0 || index >= n) return closed_ ? points_[0] : points_[n - 1];
  return points_[index];
}

void TweenPath::Translate(const Vector3& offset) {
  for (Vector3& p : points_) p += offset;
  // Lengths do not change under a translation.
}

}  // namespace dm
