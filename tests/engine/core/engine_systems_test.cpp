// The engine owns its systems: one per kind, made on first use, destroyed with the engine,
// and nothing of it reachable before Engine::Init.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine_fixture.h"

namespace dm {
namespace {

std::vector<std::string> gJournal;

struct Counter : EngineSystem {
  int frames = 0;
  void OnFrameStart() override { ++frames; }
  void OnShutdown() override { gJournal.push_back("counter shutdown"); }
  ~Counter() override { gJournal.push_back("counter destroyed"); }
};

// Made after Counter and leans on it while it goes: it must be destroyed first.
struct Dependent : EngineSystem {
  void OnShutdown() override { gJournal.push_back("dependent shutdown"); }
  ~Dependent() override {
    gJournal.push_back(Engine::Current<Counter>() ? "dependent destroyed, counter alive" : "dependent destroyed alone");
  }
};

struct Base : EngineSystem {
  virtual const char* kind() const = 0;
};
struct First : Base {
  const char* kind() const override { return "first"; }
};
struct Second : Base {
  const char* kind() const override { return "second"; }
};

using EngineSystemsTest = test::EngineTest;

TEST_F(EngineSystemsTest, ASystemIsMadeOnceOnFirstUseAndTakesPartInTheFrame) {
  EXPECT_EQ(Engine::Current<Counter>(), nullptr);
  Counter& counter = Engine::Get().System<Counter>();
  EXPECT_EQ(&Engine::Get().System<Counter>(), &counter);
  EXPECT_EQ(Engine::Get().FindSystem<Counter>(), &counter);
  Frames(3);
  EXPECT_EQ(counter.frames, 3);
}

TEST_F(EngineSystemsTest, ShutdownTellsEverySystemThenDestroysThemNewestFirst) {
  gJournal.clear();
  Engine::Get().System<Counter>();
  Engine::Get().System<Dependent>();
  Engine::Shutdown();
  EXPECT_EQ(gJournal, (std::vector<std::string>{"counter shutdown", "dependent shutdown",
                                                "dependent destroyed, counter alive", "counter destroyed"}));
  EXPECT_EQ(Engine::Current<Counter>(), nullptr);
  Engine::Init();
  EXPECT_EQ(Engine::Current<Counter>(), nullptr) << "a new engine starts without the old one's systems";
}

TEST_F(EngineSystemsTest, InstallingUnderABaseReplacesAndDestroysThePreviousOne) {
  Engine::Get().InstallSystem<Base>(std::make_unique<First>());
  Engine::Get().InstallSystem<Base>(std::make_unique<Second>());
  ASSERT_NE(Engine::Current<Base>(), nullptr);
  EXPECT_STREQ(Engine::Current<Base>()->kind(), "second");
  Engine::Get().DestroySystem<Base>();
  EXPECT_EQ(Engine::Current<Base>(), nullptr);
  Frames(1);  // the frame no longer calls it
}

TEST_F(EngineSystemsTest, UsingTheEngineBeforeInitIsAnErrorNotASecondEngine) {
  Engine::Shutdown();
  EXPECT_THROW(Engine::Get(), std::logic_error);
  EXPECT_FALSE(Engine::Running());
  EXPECT_TRUE(Log::Contains("used before Engine::Init"));
  EXPECT_EQ(Engine::Current<Counter>(), nullptr);
}

// The clock is the engine's: a paused, held clock of one run never leaks into the next.
TEST_F(EngineSystemsTest, TheClockBelongsToTheEngineAndANewEngineStartsAFreshOne) {
  Frames(5);
  Time::SetTimeScale(0);
  Time::Hold();
  EXPECT_EQ(Time::frameCount(), 5);
  EXPECT_EQ(&Time::Clock(), Engine::Current<GameClock>());
  Engine::Shutdown();
  EXPECT_THROW(Time::deltaTime(), std::logic_error);
  EXPECT_THROW(Time::SetTimeScale(1), std::logic_error);
  Time::Release();  // an overlay torn down after the engine: nothing to release, no error
  Engine::Init();
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::EffectiveScale(), 1.0f) << "the old engine's hold is gone with it";
  Frames(2);
  EXPECT_GT(Time::time(), 0.0f);
}

// Time:: keeps the clock at hand: it must follow the clock when the clock is replaced or
// destroyed, never read one that is gone.
TEST_F(EngineSystemsTest, TimeFollowsTheClockWhenItIsReplacedOrDestroyed) {
  Frames(3);
  EXPECT_EQ(Time::frameCount(), 3);
  auto replacement = std::make_unique<GameClock>();
  replacement->frameCount = 40;
  GameClock* installed = replacement.get();
  Engine::Get().InstallSystem<GameClock>(std::move(replacement));
  EXPECT_EQ(&Time::Clock(), installed);
  EXPECT_EQ(Time::frameCount(), 40);
  Frames(1);
  EXPECT_EQ(Time::frameCount(), 41) << "the frame advances the clock Time reads";
  Engine::Get().DestroySystem<GameClock>();
  EXPECT_EQ(Engine::Current<GameClock>(), nullptr);
  EXPECT_EQ(Time::frameCount(), 0) << "a fresh clock is made on the next ask";
  EXPECT_EQ(&Time::Clock(), Engine::Current<GameClock>());
  Frames(2);
  EXPECT_EQ(Time::frameCount(), 2);
}

// The run reads its settings before the engine starts and hands them over at Init; they
// end with that engine, and before Init there is nothing to read them from.
TEST_F(EngineSystemsTest, SettingsHandedToInitAreTheEnginesAndEndWithIt) {
  Engine::Shutdown();
  EXPECT_THROW(Settings::GetString("network"), std::logic_error);
  EngineConfig config;
  config.settings.Set("network", "none", Settings::Source::File);
  config.settings.Set("network", "carrier", Settings::Source::CommandLine);
  config.settings.Set("network", "wifi", Settings::Source::File);  // a weaker layer does not win
  Engine::Init(config);
  EXPECT_EQ(Settings::GetString("network"), "carrier");
  EXPECT_EQ(&Settings::Store(), &Engine::Get().System<EngineSettings>().store);
  Settings::Set("open_links", "false");
  Engine::Init();
  EXPECT_FALSE(Settings::Raw("network"));
  EXPECT_FALSE(Settings::Raw("open_links")) << "a test's setting does not leak into the next engine";
}

// What one run set through the device and scene fronts is gone in the next engine.
TEST_F(EngineSystemsTest, DeviceAndSceneStateEndWithTheEngine) {
  SceneManager::Register("Garage", 0, [] {});
  ASSERT_TRUE(SceneManager::LoadScene("Garage"));
  Frames(1);
  ASSERT_EQ(SceneManager::GetActiveScene().name, "Garage");
  Application::Quit();
  Application::SetScreenNeverSleeps(true);
  Application::SetHeadless(false);
  QualitySettings::SetQualityLevel(0);
  ASSERT_TRUE(Application::quitRequested());

  EngineConfig config;
  config.headless = true;
  Engine::Init(config);
  EXPECT_FALSE(Application::quitRequested()) << "the last run's quit does not end this one";
  EXPECT_FALSE(Application::screenNeverSleeps());
  EXPECT_TRUE(Application::isHeadless()) << "as this engine was told";
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  EXPECT_FALSE(SceneManager::GetActiveScene().IsValid());
  EXPECT_EQ(SceneManager::GetSceneByName("Garage").buildIndex, 0) << "the registry is the program's";
  SceneManager::ClearRegistrations();
}

}  // namespace
}  // namespace dm
