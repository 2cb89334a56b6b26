// Named clips: play, cross-fade weights and missing clips.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/animation.h"
#include "engine_fixture.h"

namespace dm {
namespace {

using AnimationTest = test::EngineTest;

TEST_F(AnimationTest, CrossFadeMovesTheWeightFromOneClipToTheOtherOverTheFadeTime) {
  GameObject* go = GameObject::Create("walker");
  auto* anim = go->AddComponent<Animation>();
  std::map<std::string, float> weights;
  for (const char* name : {"walk", "idle"}) {
    // The callback records the weight each clip was last applied with. It copies name, because the
    // loop variable is gone by the time frames run.
    anim->AddClip({name, 1.0f, true, [&weights, name](GameObject&, float, float w) { weights[name] = w; }});
  }
  // An unknown name returns false and starts nothing.
  EXPECT_FALSE(anim->Play("run"));
  EXPECT_FALSE(anim->isPlaying());
  ASSERT_TRUE(anim->Play("walk"));
  Frames(2);
  EXPECT_EQ(weights["walk"], 1.0f);
  ASSERT_TRUE(anim->CrossFade("idle", 0.2f));
  // Halfway through the 0.2 s fade both weights are near 0.5; the tolerance allows for whole frame
  // steps.
  Simulate(0.1);
  EXPECT_NEAR(weights["walk"], 0.5f, 0.05f);
  EXPECT_NEAR(weights["idle"], 0.5f, 0.05f);
  // At 0.3 s the fade is over, so the old clip must have stopped.
  Simulate(0.2);
  EXPECT_FALSE(anim->IsPlaying("walk"));
  EXPECT_TRUE(anim->IsPlaying("idle"));
  EXPECT_EQ(anim->currentClip(), "idle");
}

}  // namespace
}  // namespace dm
