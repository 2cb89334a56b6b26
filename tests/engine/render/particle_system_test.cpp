// Particle emission, lifetime and control, simulated with no renderer at all.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/particle_system.h"

namespace dm {
namespace {

// Two clocks are in use here: the fixture's Simulate() runs the engine for some seconds, while a
// system's own Simulate() steps that one system by hand.
class ParticleSystemTest : public test::EngineTest {
 protected:
  ParticleSystem* Make(float rate, bool playOnAwake = true) {
    auto* ps = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    ps->emissionRate = rate;
    ps->playOnAwake = playOnAwake;  // set after AddComponent, as scene code does
    return ps;
  }
};

TEST_F(ParticleSystemTest, RateEmitsThatManyPerSecondAndEachLivesItsLifetime) {
  ParticleSystem* ps = Make(30);
  ps->startLifetime = {0.5f, 0.5f};
  Simulate(2.0);
  // At 30 a second with half a second to live, 30 * 0.5 = 15 are alive; the margin of 2 is for
  // births and deaths falling on whole frames.
  EXPECT_TRUE(ps->isPlaying());
  // Half a second's worth is alive at any time once the first ones die.
  EXPECT_NEAR(ps->particleCount(), 15, 2);
  for (const auto& p : ps->particles()) EXPECT_LT(p.age, 0.5f);
}

TEST_F(ParticleSystemTest, EmissionOffStopsNewParticlesAndTheRestDieOut) {
  ParticleSystem* ps = Make(50);
  ps->startLifetime = {1, 1};
  Simulate(0.5);
  ASSERT_GT(ps->particleCount(), 10);
  ps->SetEmission(false);
  EXPECT_FALSE(ps->isEmitting());
  const int before = ps->particleCount();
  // The oldest particle is now at most 0.8 s old, so none has to be dead yet; the count must
  // merely not grow. After one more second even the last one, born at 0.5 s, is past its 1 s.
  Simulate(0.3);
  EXPECT_LE(ps->particleCount(), before);
  Simulate(1.0);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying()) << "only emission was switched off";
}

TEST_F(ParticleSystemTest, EmitWorksWhileStoppedAndRespectsTheCap) {
  ParticleSystem* ps = Make(0, /*playOnAwake=*/false);
  ps->maxParticles = 40;
  Frames(2);
  EXPECT_FALSE(ps->isPlaying());
  ps->Emit(25);
  EXPECT_EQ(ps->particleCount(), 25);
  // 25 + 25 would be 50, so the cap lets only 15 of these in. A negative count below adds and
  // removes nothing.
  ps->Emit(25);
  EXPECT_EQ(ps->particleCount(), 40);
  ps->Emit(-3);
  EXPECT_EQ(ps->particleCount(), 40);
  ps->Stop(/*clear=*/true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ColourAndSizeMoveTowardsTheirEndValuesAndGravityPulls) {
  ParticleSystem* ps = Make(0, false);
  ps->startLifetime = {1, 1};
  ps->startSpeed = {0, 0};
  ps->startSize = {2, 2};
  ps->endSizeScale = 0;
  ps->startColor = {1, 0, 0, 1};
  ps->endColor = {0, 0, 1, 0};
  ps->gravityModifier = 1;
  ps->Emit(1);
  // Half of the 1 s lifetime in one step puts every value midway: red 1 to 0 is 0.5, alpha 1 to 0
  // is 0.5, size 2 to 0 is 1.
  ps->Simulate(0.5f);
  ASSERT_EQ(ps->particleCount(), 1);
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(p.size, 1.0f, 1e-4f);
  EXPECT_LT(p.position.y, -0.5f);
}

TEST_F(ParticleSystemTest, DeactivatingTheObjectClearsAndReactivatingPlaysAgain) {
  ParticleSystem* ps = Make(20);
  Simulate(0.5);
  ASSERT_GT(ps->particleCount(), 0);
  ps->gameObject()->SetActive(false);
  // No frame runs in between: deactivating must clear the particles at once.
  EXPECT_EQ(ps->particleCount(), 0);
  ps->gameObject()->SetActive(true);
  Simulate(0.5);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, EffectsDoNotShiftTheGamesRandomSequence) {
  // The first value after seeding with 77 is the reference. Emitting 500 particles after the same
  // seeding must leave the sequence where it was, so the floats can be compared exactly.
  const float untouched = [] {
    Random::InitState(77);
    return Random::value();
  }();
  Random::InitState(77);
  Make(1000)->Emit(500);
  EXPECT_EQ(Random::value(), untouched);
}

}  // namespace
}  // namespace dm
