// Easing curves: exact ends and the overshoot of the curves that are meant to overshoot.
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace dm {
namespace {

// The list is kept by hand: a curve added to Ease is not tested until it is entered here too.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::Spring,     Ease::InQuad,       Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,
    Ease::OutCubic,  Ease::InOutCubic, Ease::InQuart,      Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,
    Ease::OutQuint,  Ease::InOutQuint, Ease::InSine,       Ease::OutSine,   Ease::InOutSine,  Ease::InExpo,
    Ease::OutExpo,   Ease::InOutExpo,  Ease::InCirc,       Ease::OutCirc,   Ease::InOutCirc,  Ease::InBack,
    Ease::OutBack,   Ease::InOutBack,  Ease::InElastic,    Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,
    Ease::OutBounce, Ease::InOutBounce,
};

TEST(Ease, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (Ease e : kAll) {
    // The ends are compared exactly because a plain formula can miss them: 2^(10(t - 1)) gives
    // about 0.001 at t = 0, not 0.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << static_cast<int>(e);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << static_cast<int>(e);
    // Time past the end holds the final value, so a step that overshoots the duration does no
    // harm.
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << static_cast<int>(e);
  }
}

TEST(Ease, OutBackAndSpringOvershootBeforeSettling) {
  float backPeak = 0, springPeak = 0;
  // Samples run from 0.01 to 0.99, leaving out the ends that the test above pins down.
  for (int i = 1; i < 100; ++i) {
    backPeak = std::max(backPeak, Evaluate(Ease::OutBack, i / 100.0f));
    springPeak = std::max(springPeak, Evaluate(Ease::Spring, i / 100.0f));
  }
  // The lower bound proves that the curve passes 1, the upper one that it does not run far beyond.
  EXPECT_GT(backPeak, 1.05f);
  EXPECT_LT(backPeak, 1.2f);
  EXPECT_GT(springPeak, 1.1f);
  EXPECT_LT(springPeak, 1.3f);
  // The spring comes to rest: its last hundredth barely moves.
  EXPECT_NEAR(Evaluate(Ease::Spring, 0.99f), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace dm
