// A body drawn between its physics poses: smooth at a frame rate that is not the step rate,
// while every component and step still sees the physics pose.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"

namespace dm::test {
namespace {

// Records the body's x as components see it in Update.
class SeenX : public Component {
 public:
  std::vector<float> seen;
  void Update() override { seen.push_back(transform()->position().x); }
};

class InterpolationTest : public PhysicsTest {
 protected:
  // The drawn x after each of FRAMES 60 Hz frames of a body gliding at 10 m/s.
  std::vector<float> Glide(bool interpolate, int frames, SeenX** seen = nullptr) {
    GameObject* go = GameObject::Create("Glider");
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetInterpolate(interpolate);
    body->SetVelocity({10, 0, 0});
    auto* s = go->AddComponent<SeenX>();
    if (seen) *seen = s;
    std::vector<float> drawn;
    for (int i = 0; i < frames; ++i) {
      Engine::Get().Frame(1.0 / 60);
      drawn.push_back(go->transform()->position().x);
    }
    return drawn;
  }
};

TEST_F(InterpolationTest, AnInterpolatedBodyAdvancesEvenlyEveryFrame) {
  const std::vector<float> drawn = Glide(true, 60);
  for (size_t i = 10; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i] - drawn[i - 1], 10.0f / 60, 1e-3f) << "frame " << i;
  }
}

TEST_F(InterpolationTest, WithoutInterpolationTheBodyMovesInSteps) {
  const std::vector<float> drawn = Glide(false, 60);
  int still = 0;
  for (size_t i = 10; i < drawn.size(); ++i) still += std::fabs(drawn[i] - drawn[i - 1]) < 1e-4f;
  EXPECT_GT(still, 5) << "frames with no step show no movement";
}

TEST_F(InterpolationTest, ComponentsSeeThePhysicsPose) {
  SeenX* seen = nullptr;
  Glide(true, 30, &seen);
  for (float x : seen->seen) {
    const float steps = x / (10 * Time::fixedDeltaTime());
    EXPECT_NEAR(steps, std::round(steps), 1e-2f) << "a whole number of steps from the start: " << x;
  }
}

}  // namespace
}  // namespace dm::test
