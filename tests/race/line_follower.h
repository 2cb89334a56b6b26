// LineFollower: a simple test driver standing in for the computer driver. It steers at the
// racing line a little ahead of its progress point and slows for the bends it sees coming,
// at PACE of the speed its tyres would hold. Being an OpponentControl, the race director
// switches it on and off as it would the computer driver.
#pragma once

#include "race/opponent_control.h"

namespace dm::test {

class LineFollower : public OpponentControl {
 public:
  LineFollower() = default;
  LineFollower(const LineFollower&) = default;

  float pace = 1;  // share of the speed the bends allow

  void FixedUpdate() override;
};

}  // namespace dm::test
