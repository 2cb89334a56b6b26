// Centre-line sampling. Centripetal Catmull-Rom keeps hairpins free of loops and cusps.
#include "content/track/centre_line.h"

#include <algorithm>
#include <cmath>

#include "engine/math/maths.h"

namespace dm::content {
namespace {

// Gives the point at U in 0..1 between P1 and P2; P0 and P3 only shape the bend. U = 0 gives P1
// and U = 1 gives P2, so neighbouring segments meet.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
  // Barry-Goldman form with knot spacing |dp|^0.5, measured in the horizontal plane so that a
  // climb does not bend the road sideways.
  auto knot = [](const Vector3& a, const Vector3& b) {
    // The floor keeps every knot gap at 0.01 or more, so control points that coincide in plan do
    // not divide by zero below. Points 16 m apart get a gap of 4.
    float d = std::sqrt(std::max(1e-4f, Vec2::Distance({a.x, a.z}, {b.x, b.z})));
    return d;
  };
  float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
  float t = t1 + (t2 - t1) * u;
  Vector3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
  Vector3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
  Vector3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
  Vector3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
  Vector3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
  return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

Vector3 Flat(const Vector3& v) { return Vec3::Normalized(Vector3(v.x, 0, v.z)); }

}  // namespace

CentreLine CentreLine::FromControlPoints(const std::vector<Vector3>& points, int startIndex) {
  CentreLine line;
  const int n = static_cast<int>(points.size());
  // Too few points give an empty line, with length 0 and no samples, which the queries below allow
  // for.
  if (n < 4) return line;
  auto P = [&](int i) { return points[WrapIndex(i, n)]; };

  // Dense polyline first, then an even resampling by arc length.
  constexpr int kSub = 96;
  std::vector<Vector3> dense;
  std::vector<float> cum;
  dense.reserve(n * kSub + 1);
  for (int seg = 0; seg < n; ++seg) {
    int i = startIndex + seg;
    for (int k = 0; k < kSub; ++k) dense.push_back(CatmullRom(P(i - 1), P(i), P(i + 1), P(i + 2), float(k) / kSub));
  }
  // Repeating the first point closes the loop, so the stretch back to the start is measured too.
  dense.push_back(dense.front());
  cum.resize(dense.size());
  cum[0] = 0;
  for (size_t i = 1; i < dense.size(); ++i) {
    Vector3 d = dense[i] - dense[i - 1];
    // Distance is measured in plan, so a climb does not lengthen the lap.
    cum[i] = cum[i - 1] + std::sqrt(d.x * d.x + d.z * d.z);
  }
  line.length_ = cum.back();
  // A whole number of steps must fill the lap exactly: 812.4 m gives 812 samples about 1.0005 m
  // apart. The last sample lies one step before the finish line, so the first is not repeated.
  int count = std::max(8, static_cast<int>(std::lround(line.length_)));
  line.step_ = line.length_ / count;
  line.samples_.resize(count);
  // J carries over between samples because WANT only grows, so the dense points are walked once.
  size_t j = 0;
  for (int s = 0; s < count; ++s) {
    float want = s * line.step_;
    while (j + 1 < cum.size() && cum[j + 1] < want) ++j;
    float span = cum[j + 1] - cum[j];
    float f = span > 0 ? (want - cum[j]) / span : 0;
    line.samples_[s].position = Vec3::LerpUnclamped(dense[j], dense[j + 1], f);
    line.samples_[s].distance = want;
  }
  // Headings, grades and raw curvature by central differences, then a smoothing pass.
  std::vector<float> raw(count);
  // Needs every position in place, as each sample looks at both neighbours, wrapped across the
  // finish line. Curvature needs every heading in turn, hence the separate loop below.
  for (int s = 0; s < count; ++s) {
    const Vector3& prev = line.samples_[WrapIndex(s - 1, count)].position;
    const Vector3& next = line.samples_[WrapIndex(s + 1, count)].position;
    LinePoint& lp = line.samples_[s];
    lp.forward = Flat(next - prev);
    lp.right = Vector3(lp.forward.z, 0, -lp.forward.x);
    lp.grade = (next.y - prev.y) / (2 * line.step_);
  }
  for (int s = 0; s < count; ++s) {
    const Vector3& f0 = line.samples_[WrapIndex(s - 1, count)].forward;
    const Vector3& f1 = line.samples_[WrapIndex(s + 1, count)].forward;
    // Turn in radians over the two steps it spans. On a 50 m radius with 1 m steps that is 0.04 /
    // 2 = 0.02.
    raw[s] = Vec3::SignedAngle(f0, f1, Vec3::up) * Maths::Deg2Rad / (2 * line.step_);
  }
  // About 4 m to each side, so with 1 m steps nine raw values are averaged.
  const int window = std::max(1, static_cast<int>(std::lround(4 / line.step_)));
  for (int s = 0; s < count; ++s) {
    float sum = 0;
    for (int k = -window; k <= window; ++k) sum += raw[WrapIndex(s + k, count)];
    line.samples_[s].curvature = sum / (2 * window + 1);
  }
  return line;
}

// BLEND is a divisor and must be above 0.
void CentreLine::LevelStretch(float from, float to, float blend) {
  if (samples_.empty()) return;
  const float level = samples_.front().position.y;
  for (LinePoint& p : samples_) {
    // The second half of the lap counts as negative: on a 1000 m lap, 990 becomes -10, just before
    // the finish line.
    float d = p.distance > length_ * 0.5f ? p.distance - length_ : p.distance;
    float outside = d < from ? from - d : (d > to ? d - to : 0);
    float w = 1 - Maths::Clamp01(outside / blend);
    // Smoothstep has zero slope at both ends, so the blend starts and ends without a kink. A
    // quarter of the way out, 0.75 becomes about 0.84.
    w = w * w * (3 - 2 * w);
    p.position.y += (level - p.position.y) * w;
  }
  // The heights have changed, so the grades are taken again, after all of them are final. Headings
  // and curvature are horizontal and still hold.
  const int n = static_cast<int>(samples_.size());
  for (int s = 0; s < n; ++s) {
    samples_[s].grade = (samples_[WrapIndex(s + 1, n)].position.y - samples_[WrapIndex(s - 1, n)].position.y) / (2 * step_);
  }
}

float CentreLine::Wrap(float distance) const {
  if (length_ <= 0) return 0;
  float d = std::fmod(distance, length_);
  // fmod keeps the sign of its input: -5 on a 1000 m lap becomes 995.
  return d < 0 ? d + length_ : d;
}

LinePoint CentreLine::At(float distance) const {
  if (samples_.empty()) return {};
  float d = Wrap(distance);
  float fi = d / step_;
  // The modulo also covers rounding that brings FI up to the sample count.
  int i0 = static_cast<int>(fi) % static_cast<int>(samples_.size());
  int i1 = (i0 + 1) % static_cast<int>(samples_.size());
  float f = fi - std::floor(fi);
  const LinePoint& a = samples_[i0];
  const LinePoint& b = samples_[i1];
  LinePoint out;
  out.position = Vec3::LerpUnclamped(a.position, b.position, f);
  // A blend of two unit vectors is shorter than 1, so it is normalised again, and the right vector
  // is rebuilt from it to stay perpendicular.
  out.forward = Flat(Vec3::LerpUnclamped(a.forward, b.forward, f));
  out.right = Vector3(out.forward.z, 0, -out.forward.x);
  out.curvature = Maths::LerpUnclamped(a.curvature, b.curvature, f);
  out.grade = Maths::LerpUnclamped(a.grade, b.grade, f);
  // Taken from the wrapped input, since blending the last sample's distance with the first one's 0
  // would run backwards.
  out.distance = d;
  return out;
}

float CentreLine::RadiusAt(float distance) const {
  float k = std::fabs(At(distance).curvature);
  // The limit caps the radius at 100 km and avoids dividing by zero.
  return k > 1e-5f ? 1 / k : 1e5f;
}

// Samples outside the height gap are skipped altogether, so the result is -1 when none qualifies
// or the line is empty. On a tie the lower index wins.
int CentreLine::NearestSample(const Vector3& p, float maxHeightGap) const {
  int best = -1;
  float bestD = 1e30f;
  for (size_t i = 0; i < samples_.size(); ++i) {
    const Vector3& q = samples_[i].position;
    if (std::fabs(q.y - p.y) > maxHeightGap) continue;
    float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
    if (d < bestD) {
      bestD = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace dm::content
