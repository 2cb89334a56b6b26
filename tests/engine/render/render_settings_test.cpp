// Scene-wide render settings (sky, fog, ambient light) belong to the scene that set them.
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/render/light.h"
#include "engine_fixture.h"

namespace dm::test {
namespace {

class RenderSettingsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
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
    RenderSettings::fog = true;
    RenderSettings::fogMode = RenderSettings::FogMode::ExponentialSquared;
    RenderSettings::fogEndDistance = 700;
    RenderSettings::skyTopColor = Color::Bytes(200, 40, 40);
    RenderSettings::ambientLight = Color::Black();
    RenderSettings::sunSize = 0;
  });
  bool fogWhileBuilding = true;
  SceneManager::Register("Menu", 1, [&] { fogWhileBuilding = RenderSettings::fog; });

  SceneManager::LoadScene("Race");
  Frames(1);
  ASSERT_TRUE(RenderSettings::fog);
  SceneManager::LoadScene("Menu");
  Frames(1);
  EXPECT_FALSE(fogWhileBuilding) << "the menu is built from the defaults";
  EXPECT_FALSE(RenderSettings::fog);
  EXPECT_EQ(RenderSettings::fogMode, RenderSettings::FogMode::Linear);
  EXPECT_EQ(RenderSettings::fogEndDistance, 400.0f);
  EXPECT_EQ(RenderSettings::skyTopColor, Color::Bytes(62, 120, 200));
  EXPECT_EQ(RenderSettings::ambientLight, Color::Bytes(110, 115, 128));
  EXPECT_EQ(RenderSettings::sunSize, 1.5f);

  SceneManager::LoadScene("Race");  // and a scene that sets them has them again
  Frames(1);
  EXPECT_TRUE(RenderSettings::fog);
}

}  // namespace
}  // namespace dm::test
