// The hub's start-up: the launch count, the first run's welcome gift, the hand-over to the
// menu at the earlier of the menu-ad picture and 8 seconds, and the menu-ad page once a run.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/prefs/prefs.h"
#include "engine/render/texture.h"
#include "frontend/player_data.h"
#include "frontend/pref_keys.h"
#include "net_test_server.h"
#include "promo/menu_ad_page.h"
#include "promo/welcome_gift_page.h"
#include "promo_fixture.h"

namespace dm::test {
namespace {

using HubStartup = PromoTest;

bool LoadingShown() { return AdManager::instance->Loading && AdManager::instance->Loading->activeSelf(); }

TEST_F(HubStartup, FirstRunOffersTheGiftAndGoesToTheMenuOnlyWhenItCloses) {
  StartGame();
  ASSERT_TRUE(AdManager::instance);
  ASSERT_TRUE(WelcomeGiftPage::instance);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kSessionCount), 1);
  EXPECT_EQ(Prefs::GetString(PrefKeys::kIsGotWelcomeGift), "true");
  EXPECT_TRUE(Log::Contains("------Give welcome gift"));
  EXPECT_TRUE(WelcomeGiftPage::instance->showing());
  EXPECT_FALSE(LoadingShown());

  // The bundled menu-ad picture arrives while the gift shows: kept, but the menu waits.
  ASSERT_TRUE(RunUntil([] { return AdManager::instance->menuAdImg != nullptr; }, 10));
  Simulate(9);
  EXPECT_FALSE(InMenu());
  EXPECT_TRUE(WelcomeGiftPage::instance->showing());

  WelcomeGiftPage::instance->claimBtnClick();
  WelcomeGiftPage::instance->claimBtnClick();  // a second press pays nothing more
  EXPECT_EQ(PlayerData::currency, 1000);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kCurrency), 1000);
  EXPECT_FALSE(WelcomeGiftPage::instance->ClaimBtn->interactable());
  EXPECT_FALSE(WelcomeGiftPage::instance->showing());
  EXPECT_TRUE(LoadingShown());
  // The picture is in, so the menu opens without the 8-second wait.
  Frames(3);
  EXPECT_TRUE(InMenu());
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(Log::Count("-------- CallToOpenMenuScene IsFromXml=False"), 1);

  // The menu-ad page follows after the hub's menu-ad delay.
  ASSERT_TRUE(MenuAdPage::instance);
  Simulate(0.9);
  EXPECT_FALSE(MenuAdPage::instance->showing());
  Simulate(0.2);
  EXPECT_TRUE(MenuAdPage::instance->showing());
  EXPECT_EQ(MenuAdPage::instance->MenuAdImg->sprite, AdManager::instance->menuAdImg);
}

TEST_F(HubStartup, LaterRunWithoutNetworkOpensTheMenuAfterEightSeconds) {
  Prefs::SetString(PrefKeys::kIsGotWelcomeGift, "true");
  Prefs::SetInt(PrefKeys::kSessionCount, 3);
  Settings::Set("network", "none");
  Settings::Set("config_endpoint", "https://config.invalid");
  StartGame();
  EXPECT_EQ(AdManager::instance->SessionCount, 3);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kSessionCount), 4);
  EXPECT_FALSE(WelcomeGiftPage::instance->showing());
  EXPECT_TRUE(LoadingShown());
  EXPECT_EQ(Log::Count("No Internet Connection to get XML data"), 2);
  Simulate(7.9);
  EXPECT_FALSE(InMenu());
  Simulate(0.2);
  EXPECT_TRUE(InMenu());
  EXPECT_FALSE(LoadingShown());
  Simulate(2);
  EXPECT_FALSE(MenuAdPage::instance->showing()) << "no picture, no menu-ad page";
}

TEST_F(HubStartup, APictureAtTwoSecondsOpensTheMenuThenAndTheLongWaitDoesNothing) {
  Prefs::SetString(PrefKeys::kIsGotWelcomeGift, "true");
  Settings::Set("network", "none");
  Settings::Set("config_endpoint", "https://config.invalid");
  StartGame();
  Simulate(2);
  // What the reader does when the menu-ad picture arrives.
  AdManager& hub = *AdManager::instance;
  hub.menuAdImg = Texture::Create(8, 8);
  hub.StartOpenMenuScene(0, true);
  Frames(2);
  EXPECT_TRUE(InMenu());
  EXPECT_TRUE(Log::Contains("-------- CallToOpenMenuScene IsFromXml=True"));
  Simulate(8);
  EXPECT_EQ(Log::Count("-------- CallToOpenMenuScene"), 1);
  EXPECT_TRUE(hub.IsMenuAdOpened);
  ASSERT_TRUE(MenuAdPage::instance);
  EXPECT_TRUE(MenuAdPage::instance->showing());

  // Back at the menu later in the run (after a race): the overlay goes, no second menu ad.
  MenuAdPage::instance->Close();
  hub.Loading->SetActive(true);
  SceneManager::LoadScene(1);
  Simulate(3);
  EXPECT_FALSE(LoadingShown());
  EXPECT_FALSE(MenuAdPage::instance->showing());
}

TEST_F(HubStartup, DocumentsThatNeverAnswerOrAreTooLargeDoNotHoldTheGame) {
  NetTestServer server;
  server.Serve("big/ads2018/allcomman.xml", std::string(3u << 20, ' '));
  server.Serve("big/Quendil/categoryxmls/Racing.xml", std::string(3u << 20, ' '));
  for (const std::string& endpoint : {server.Url("/hang"), server.Url("/served/big")}) {
    SCOPED_TRACE(endpoint);
    Engine::Shutdown();
    Engine::Init();
    SceneManager::ClearRegistrations();
    Prefs::DeleteAll();
    Log::ClearHistory();
    Prefs::SetString(PrefKeys::kIsGotWelcomeGift, "true");
    Settings::Set("config_endpoint", endpoint);
    Settings::Set("net_timeout_ms", "60000");
    StartGame();
    EXPECT_FALSE(RunUntil([this] { return InMenu(); }, 7.9));
    Simulate(0.2);
    EXPECT_TRUE(InMenu());
  }
  EXPECT_TRUE(Log::Contains("---------- error DoSomething"));
}

TEST_F(HubStartup, AFirstSceneWithoutTheGiftPageStillReachesTheMenu) {
  SceneManager::Register("First", 0, [] {
    GameObject* go = GameObject::Create("AdManager");
    go->AddComponent<AdManager>();
  });
  SceneManager::Register("Menu", 1, [] {});
  Settings::Set("network", "none");
  Settings::Set("config_endpoint", "https://config.invalid");
  SceneManager::LoadScene(0);
  Frames(2);
  EXPECT_EQ(Prefs::GetString(PrefKeys::kIsGotWelcomeGift), "true");
  EXPECT_TRUE(Log::Contains("No welcome-gift page in the first scene; going on to the menu."));
  Simulate(8.1);
  EXPECT_TRUE(InMenu());
}

}  // namespace
}  // namespace dm::test
