// RoadProfile: the road's cross-section along the centre line: where the barriers stand on each
// side, where kerbs are painted and where gravel traps lie on the outside of sharp bends.
#pragma once

#include <vector>

#include "content/track/centre_line.h"
#include "content/track/track_layout.h"

namespace dm::content {

struct RoadSection {
  float barrierLeft = 0, barrierRight = 0;  // distance from the centre to the barrier's inner face (m)
  bool kerb = false;                         // kerbs painted on both edges here
  bool gravelLeft = false, gravelRight = false;
};

class RoadProfile {
 public:
  static constexpr float kKerbWidth = 1.0f;       // painted band just outside the tarmac (m)
  static constexpr float kGravelWidth = 8.0f;     // run-off on the outside of a sharp bend (m)
  static constexpr float kBarrierHeight = 1.1f;   // above the road (m)
  static constexpr float kBarrierThickness = 0.6f;
  static constexpr float kKerbRadius = 140.0f;    // bends tighter than this get kerbs (m)
  static constexpr float kGravelRadius = 75.0f;   // bends tighter than this get a gravel trap (m)

  RoadProfile(const TrackLayout& layout, const CentreLine& line);

  float halfWidth() const { return halfWidth_; }
  // Section at the sample index (one per metre of centre line).
  const RoadSection& At(int sample) const { return sections_[sample]; }
  // Section at a distance, barrier offsets interpolated.
  RoadSection AtDistance(float distance) const;
  float MaxBarrierOffset() const { return maxOffset_; }
  // Offset of the barrier on SIDE (-1 left, +1 right) at a distance.
  float BarrierOffset(float distance, int side) const;

 private:
  const CentreLine* line_;
  float halfWidth_;
  float maxOffset_ = 0;
  std::vector<RoadSection> sections_;
};

}  // namespace dm::content
