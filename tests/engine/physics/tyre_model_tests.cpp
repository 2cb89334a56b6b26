// The tyre model on its own: the sideways slip it reports is the angle of the contact
// velocity, atan2(v_y, max(|v_x|, v_min)), to the bit, whatever form the model computes it in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "engine/physics/tyre_model.h"

namespace dm::test {
namespace {

float SidewaysSlip(float vx, float vy) {
  WheelFrictionCurve forward, sideways;
  TyreModel::Wheel wheel;
  wheel.forward = &forward;
  wheel.sideways = &sideways;
  TyreModel::Contact contact;
  contact.vx = vx;
  contact.vy = vy;
  contact.load = 3700;
  contact.massShare = 375;
  float omega = vx / wheel.radius;
  return TyreModel::Solve(wheel, contact, omega, 0.02f).sidewaysSlip;
}

void ExpectSameBits(float vx, float vy) {
  const float expected = std::atan2(vy, std::max(std::fabs(vx), TyreModel::kMinSpeed));
  const float got = SidewaysSlip(vx, vy);
  EXPECT_EQ(got, expected) << "vx " << vx << ", vy " << vy;
  EXPECT_EQ(std::signbit(got), std::signbit(expected)) << "vx " << vx << ", vy " << vy;
}

TEST(TyreModelTest, TheSidewaysSlipIsTheAngleOfTheContactVelocityToTheBit) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  struct Case {
    float vx, vy;
  } cases[] = {
      {20, 0},       {20, -0.0f},   {0, 0},         {-0.0f, -0.0f},  // signed zeros keep their sign
      {20, 1.5f},    {20, -1.5f},   {-20, 1.5f},    {-20, -1.5f},    // each quadrant, reversing too
      {1, 2},        {0, -2},       {-2.9f, 0.5f},  {3, 3},          // below and at the least speed
      {3, -3},       {45, 45},      {0.5f, 400},    {0.5f, -400},    // sliding wholly sideways
      {20, tiny},    {20, -tiny},   {3, 1e30f},     {3, -1e30f},     // the extremes of a float
      {1e30f, 1},    {90, 1e-20f},
  };
  for (const Case& c : cases) ExpectSameBits(c.vx, c.vy);
  // And across the speeds a truck meets, slow to flat out, straight to sideways.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> speed(-80, 80), log10Slide(-8, 2);
  for (int i = 0; i < 20000; ++i) {
    const float slide = std::pow(10.0f, log10Slide(random));
    ExpectSameBits(speed(random), i % 2 ? slide : -slide);
  }
}

}  // namespace
}  // namespace dm::test
