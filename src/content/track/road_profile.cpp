// Road profile: flags per metre, then a smoothing pass so barriers swing out gently around traps.
#include "content/track/road_profile.h"

#include <algorithm>
#include <cmath>

namespace dm::content {

RoadProfile::RoadProfile(const TrackLayout& layout, const CentreLine& line)
    : line_(&line), halfWidth_(layout.roadWidth * 0.5f) {
  const auto& samples = line.Samples();
  const int n = static_cast<int>(samples.size());
  sections_.resize(n);
  if (n == 0) return;
  std::vector<char> kerb(n, 0), trapL(n, 0), trapR(n, 0);
  // Dilate the bend flags so kerbs and traps start before the bend and run past its exit.
  constexpr int kKerbReach = 12, kTrapReach = 18;
  for (int i = 0; i < n; ++i) {
    float k = samples[i].curvature;
    float r = std::fabs(k) > 1e-5f ? 1 / std::fabs(k) : 1e5f;
    if (r < kKerbRadius) {
      for (int d = -kKerbReach; d <= kKerbReach; ++d) kerb[WrapIndex(i + d, n)] = 1;
    }
    if (r < kGravelRadius) {
      // Turning right throws a truck out to the left, and the other way round.
      auto& trap = k > 0 ? trapL : trapR;
      for (int d = -kTrapReach / 2; d <= kTrapReach * 2; ++d) trap[WrapIndex(i + d, n)] = 1;
    }
  }
  const float base = halfWidth_ + kKerbWidth + layout.shoulderWidth;
  const float wide = halfWidth_ + kKerbWidth + std::max(layout.shoulderWidth, kGravelWidth);
  std::vector<float> wantL(n), wantR(n);
  for (int i = 0; i < n; ++i) {
    wantL[i] = trapL[i] ? wide : base;
    wantR[i] = trapR[i] ? wide : base;
  }
  // Moving average over +-10 m: the barrier eases out over about 20 m instead of stepping.
  constexpr int kEase = 10;
  for (int i = 0; i < n; ++i) {
    float sl = 0, sr = 0;
    for (int d = -kEase; d <= kEase; ++d) {
      sl += wantL[WrapIndex(i + d, n)];
      sr += wantR[WrapIndex(i + d, n)];
    }
    RoadSection& s = sections_[i];
    s.barrierLeft = sl / (2 * kEase + 1);
    s.barrierRight = sr / (2 * kEase + 1);
    s.kerb = kerb[i] != 0;
    s.gravelLeft = trapL[i] != 0;
    s.gravelRight = trapR[i] != 0;
    maxOffset_ = std::max({maxOffset_, s.barrierLeft, s.barrierRight});
  }
}

RoadSection RoadProfile::AtDistance(float distance) const {
  const int n = static_cast<int>(sections_.size());
  float d = line_->Wrap(distance) * n / line_->Length();
  int i0 = static_cast<int>(d) % n;
  int i1 = (i0 + 1) % n;
  float f = d - std::floor(d);
  RoadSection s = sections_[f < 0.5f ? i0 : i1];
  s.barrierLeft = sections_[i0].barrierLeft + (sections_[i1].barrierLeft - sections_[i0].barrierLeft) * f;
  s.barrierRight = sections_[i0].barrierRight + (sections_[i1].barrierRight - sections_[i0].barrierRight) * f;
  return s;
}

float RoadProfile::BarrierOffset(float distance, int side) const {
  RoadSection s = AtDistance(distance);
  return side < 0 ? s.barrierLeft : s.barrierRight;
}

}  // namespace dm::content
