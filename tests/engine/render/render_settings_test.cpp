// Scene-wide render settings (sky, fog, ambient light) belong to the scene that set them.
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/render/light.h"
#include "engine_fixture.h"

namespace dm::test {
namespace {

// Keeps scene registrations and the look from leaking between tests.
class RenderSettingsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Runs after the base SetUp because the settings belong to the running engine; TearDown undoes
    // things in the opposite order for the same reason.
    RenderSettings::Reset();
    SceneManager::ClearRegistrations();
  }
  void TearDown() override {
    SceneManager::ClearRegistrations();
    RenderSettings::Reset();
    EngineTest::TearDown();
  }
};

TEST_F(RenderSettingsTest, ARaceSkyAndFogAreGoneInTheNextScene) {
  SceneManager::Register("Race", 0, [] {
    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogMode = RenderSettings::FogMode::ExponentialSquared;
    RenderSettings::Current().fogEndDistance = 700;
    RenderSettings::Current().skyTopColor = Color::Bytes(200, 40, 40);
    RenderSettings::Current().ambientLight = Color::Black();
    RenderSettings::Current().sunSize = 0;
  });
  // Starts as true, so the check below also fails if the menu's builder never runs. The builder
  // writes to this local by reference, and TearDown drops the registration before another test
  // could load it.
  bool fogWhileBuilding = true;
  SceneManager::Register("Menu", 1, [&] { fogWhileBuilding = RenderSettings::Current().fog; });

  SceneManager::LoadScene("Race");
  Frames(1);
  // Without fog in the race, its absence in the menu would prove nothing.
  ASSERT_TRUE(RenderSettings::Current().fog);
  SceneManager::LoadScene("Menu");
  Frames(1);
  EXPECT_FALSE(fogWhileBuilding) << "the menu is built from the defaults";
  EXPECT_FALSE(RenderSettings::Current().fog);
  // These are the defaults written out as values, so a changed default has to be changed here too.
  EXPECT_EQ(RenderSettings::Current().fogMode, RenderSettings::FogMode::Linear);
  EXPECT_EQ(RenderSettings::Current().fogEndDistance, 400.0f);
  EXPECT_EQ(RenderSettings::Current().skyTopColor, Color::Bytes(62, 120, 200));
  EXPECT_EQ(RenderSettings::Current().ambientLight, Color::Bytes(110, 115, 128));
  EXPECT_EQ(RenderSettings::Current().sunSize, 1.5f);

  SceneManager::LoadScene("Race");  // and a scene that sets them has them again
  Frames(1);
  EXPECT_TRUE(RenderSettings::Current().fog);
}

TEST_F(RenderSettingsTest, TheLookIsTheEnginesAndANewEngineStartsFromTheDefaults) {
  RenderSettings::Current().fog = true;
  RenderSettings::Current().skyTopColor = Color::Black();
  EXPECT_EQ(&RenderSettings::Current(), Engine::Current<RenderSettings>());
  // Starts a new engine over the running one. The settings object belongs to the engine, so a
  // reference taken from Current() earlier must not be used past this point.
  Engine::Init();  // no scene load in between
  EXPECT_FALSE(RenderSettings::Current().fog);
  EXPECT_EQ(RenderSettings::Current().skyTopColor, Color::Bytes(62, 120, 200));
  Engine::Shutdown();
  RenderSettings::Reset();  // nothing to put back: no error either
  // Puts an engine back for TearDown, which works on a running one.
  Engine::Init();
}

}  // namespace
}  // namespace dm::test
