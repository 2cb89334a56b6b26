// Random ranges, settings layers, text resources, links and rounding.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/math/maths.h"
#include "engine_fixture.h"

namespace dm {
namespace {

using ServicesTest = test::EngineTest;

TEST_F(ServicesTest, IntegerRangeExcludesTheUpperBoundAndFloatRangeIncludesBoth) {
  bool sawLow = false;
  // The int arguments pick the overload that may return 3, 4 or 5. With 2000 even draws, missing
  // the lower bound each time is practically impossible, so sawLow does not make the test flaky.
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawLow |= v == 3;
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow);
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower bound";
  EXPECT_FLOAT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST_F(ServicesTest, SameSeedGivesTheSameSequence) {
  Random::InitState(99);
  int a = Random::Range(0, 1000000);
  float b = Random::value();
  Random::InitState(99);
  // The draws repeat in the same order as above, int and then float, because each result depends
  // on how many draws came before it since the seed.
  EXPECT_EQ(Random::Range(0, 1000000), a);
  EXPECT_FLOAT_EQ(Random::value(), b);
}

TEST_F(ServicesTest, SettingsLayersFromFileToEnvironmentToCommandLine) {
  auto dir = std::filesystem::temp_directory_path() / "dustmark_settings_test";
  std::filesystem::create_directories(dir);
  auto file = dir / "settings.ini";
  // The unnamed stream is closed at the end of this statement, so the file is complete before it
  // is loaded. The line without '=' is the fourth, counting the comment line.
  std::ofstream(file) << "# comment\nnetwork = wifi\ngraphics_memory_mb = 512\nthis line is broken\nspeed = fast\n";
  // A broken line is logged but does not make the whole load fail, and the line after it is still
  // read, as the 'speed' check shows.
  ASSERT_TRUE(Settings::LoadFile(file));
  EXPECT_TRUE(Log::Contains("line 4"));
  EXPECT_EQ(Settings::GetString("network"), "wifi");
  EXPECT_EQ(Settings::GetInt("graphics_memory_mb", 0), 512);
  EXPECT_EQ(Settings::GetInt("speed", 3), 3) << "a bad number falls back";
  EXPECT_TRUE(Log::Contains("'speed' = 'fast'"));

  // The variable is the setting's name in capitals behind a prefix. It wins over the "wifi" from
  // the file.
  setenv("DUSTMARK_NETWORK", "carrier", 1);
  EXPECT_EQ(Settings::GetString("network"), "carrier");
  // Set while the variable still exists, which proves that the command line outranks the
  // environment.
  Settings::Set("network", "none", Settings::Source::CommandLine);
  EXPECT_EQ(Settings::GetString("network"), "none");
  // The environment belongs to the whole process, so the variable would otherwise leak into later
  // tests. The command line value "none" stays in force and makes the network unreachable.
  unsetenv("DUSTMARK_NETWORK");
  EXPECT_EQ(Application::internetReachability(), Application::NetworkReachability::NotReachable);
  std::filesystem::remove_all(dir);
}

TEST_F(ServicesTest, TextResourcesAreFoundByNameAndKeptInsideTheirFolder) {
  auto dir = std::filesystem::temp_directory_path() / "dustmark_assets_test";
  std::filesystem::create_directories(dir / "Resources");
  std::ofstream(dir / "Resources" / "RacerNames.txt") << "Ash\nBo\n";
  // The root is static state, so it is saved here and put back at the end. The checks between are
  // EXPECTs, which carry on after a failure and so still reach the restore.
  auto old = Resources::AssetsRoot();
  Resources::SetAssetsRoot(dir);
  // The name is given without its folder or the .txt ending.
  EXPECT_EQ(Resources::LoadText("RacerNames").value_or(""), "Ash\nBo\n");
  EXPECT_FALSE(Resources::LoadText("Missing"));
  // A name that climbs out of the Resources folder gives no text.
  EXPECT_FALSE(Resources::LoadText("../secrets"));
  Resources::SetAssetsRoot(old);
  std::filesystem::remove_all(dir);
}

TEST_F(ServicesTest, OnlyWebAndStoreLinksAreOpened) {
  struct Case {
    const char* url;
    bool ok;
  };
  // Besides the schemes, two shapes are refused: an https link with a line break inside it and a
  // text with no scheme at all.
  for (Case c : {Case{"https://example.com/game", true}, Case{"http://example.com", true},
                 Case{"market://details?id=com.example.game", true}, Case{"file:///etc/passwd", false},
                 Case{"javascript:alert(1)", false}, Case{"https://x.com/a\nb", false}, Case{"nonsense", false}}) {
    EXPECT_EQ(Application::IsOpenableUrl(c.url), c.ok) << c.url;
  }
  // With this setting off, an accepted link still returns true and is recorded in openedUrls,
  // where the test can see it.
  Settings::Set("open_links", "false");
  EXPECT_TRUE(Application::OpenURL("https://example.com/rate"));
  EXPECT_EQ(Application::openedUrls().back(), "https://example.com/rate");
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
}

TEST_F(ServicesTest, RoundingGoesHalfToEven) {
  struct Case {
    float in;
    int out;
  };
  // Halves are exact in a float, so these are true ties: 1.5 and 2.5 both go to 2, and 0.5 goes to
  // 0. The last two cases are no ties and go to the nearest integer.
  for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-2.5f, -2}, Case{2.6f, 3}, Case{-0.4f, 0}}) {
    EXPECT_EQ(Maths::RoundToInt(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace dm
