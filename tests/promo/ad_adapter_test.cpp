// The advertisement adapter over the two simulated networks: priorities and fall-backs, the
// reward routed once to the menu or the race, skipped videos, the box banner, and the coin
// rewards with their pop-up.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/services/ad_overlay.h"
#include "engine/platform/services/ad_simulation.h"
#include "engine/prefs/prefs.h"
#include "frontend/menu_manager.h"
#include "frontend/player_data.h"
#include "frontend/pref_keys.h"
#include "hud/race_ui.h"
#include "promo/admanager.h"
#include "promo/callbacks_controller.h"
#include "promo/coins_added_pop_up.h"
#include "promo_fixture.h"

namespace dm::test {
namespace {

// Each test configures the simulated networks, lets MakeAdapter load them, asks the adapter for an
// ad, and drives the shared overlay through simulated time to a close or a skip. What counts
// afterwards is read from the wallet, the saved preferences, the adapter's ready flags and the log
// history. The waits depend on the settings made here: a load takes 0.5 s and a rewarded video 5
// s, so 0.6 s covers a reload and 5.1 s a whole video. The last three tests leave the adapter
// aside and call the coin hub directly.
class AdAdapter : public PromoTest {
 protected:
  // The adapter after its start, with both networks loaded (LOADS false: nothing loaded).
  admanager& MakeAdapter(bool net2Priority, bool loads = true) {
    // The settings must be in place before the adapter is switched on, because its first loads run
    // during the simulated second below. Every call overwrites both fail flags, so a test that
    // wants a later load to fail sets its flag after this helper.
    AdSimulation::Get().settings().loadSeconds = 0.5f;
    AdSimulation::Get().settings().failNet2 = !loads;
    AdSimulation::Get().settings().failNet3 = !loads;
    AdSimulation::Get().settings().videoSeconds = 5;
    GameObject* go = GameObject::Create("admanager");
    // The object stays inactive while the flags are filled in, so the adapter starts up with the
    // chosen priorities and not with its defaults.
    go->SetActive(false);
    auto* a = go->AddComponent<admanager>();
    a->Net2PriorityInter = net2Priority;
    a->Net3PriorityInter = !net2Priority;
    a->Net2PriorityRewarded = net2Priority;
    a->Net3PriorityRewarded = !net2Priority;
    go->SetActive(true);
    Simulate(1);
    return *a;
  }
  // Watches the showing video to its end and closes it.
  void WatchToTheEnd() {
    // ASSERT_TRUE needs a function that returns void. A failure here leaves only this helper, and
    // the calling test goes on to its own checks.
    ASSERT_TRUE(AdOverlay::instance && AdOverlay::instance->showing());
    Simulate(5.1);
    AdOverlay::instance->CloseAd();
    Frames(1);
  }
};

TEST_F(AdAdapter, InterstitialsFollowThePriorityAndFallBackToTheOtherNetwork) {
  admanager& a = MakeAdapter(true);
  ASSERT_TRUE(a.interstitial->IsLoaded());
  ASSERT_TRUE(a.Net3InterReady);
  a.ShowGenericVideoAd();
  EXPECT_TRUE(Log::Contains("HandleAdOpened event received"));
  EXPECT_EQ(AdOverlay::instance->format(), AdOverlay::Format::Interstitial);
  // The close button appears after a few seconds; the next interstitial is loaded at once.
  EXPECT_FALSE(GameObject::Find("CloseAd"));
  Simulate(3.1);
  ASSERT_TRUE(GameObject::Find("CloseAd"));
  AdOverlay::instance->CloseAd();
  EXPECT_TRUE(Log::Contains("Ad Closed"));
  EXPECT_FALSE(a.interstitial->IsLoaded());
  // The next interstitial was requested at the close, so 0.6 s is enough for its 0.5 s load.
  Simulate(0.6);
  EXPECT_TRUE(a.interstitial->IsLoaded());

  // Network 2 first but not loaded: network 3 shows, and network 2 is asked again.
  a.RequestInterstital();
  // No time passes between this request and the show below, so network 2 is certain to be still
  // loading. The old request is kept to compare with the one that replaces it.
  auto requested = a.interstitial;
  Log::ClearHistory();
  a.ShowGenericVideoAd();
  EXPECT_NE(a.interstitial, requested) << "a new network 2 interstitial was requested";
  EXPECT_TRUE(Log::Contains("Ad show started: Interstitial_Android"));
  EXPECT_FALSE(a.net3Rewarded);
  Simulate(3.1);
  AdOverlay::instance->CloseAd();
  Frames(1);
  EXPECT_FALSE(a.Net3InterReady) << "cleared after the show, then reloaded";
  Simulate(0.6);
  EXPECT_TRUE(a.Net3InterReady);
}

TEST_F(AdAdapter, ARewardedVideoFallsBackToNetworkTwoWhenNetworkThreeHasNone) {
  GameObject::Create("Menu")->AddComponent<MenuManager>();
  admanager& a = MakeAdapter(false);  // network 3 first
  // MakeAdapter has loaded both networks, so the flag is cleared by hand. Network 2 still holds
  // its rewarded ad, and only the reload of network 3 fails.
  a.Net3RewardedReady = false;        // as after a failed load
  AdSimulation::Get().settings().failNet3 = true;
  Log::ClearHistory();
  a.ShowRewardedVideAdGeneric(0);
  ASSERT_TRUE(AdOverlay::instance->showing());
  EXPECT_TRUE(Log::Contains("Video Loading")) << "network 2's rewarded ad opened";
  Simulate(0.6);
  EXPECT_TRUE(Log::Contains("Error loading Ad Unit Rewarded_Android")) << "network 3 was asked to load again";
  WatchToTheEnd();
  EXPECT_EQ(PlayerData::currency, 1000);
  EXPECT_TRUE(Log::Contains("Video Closed"));
}

TEST_F(AdAdapter, BothPriorityFlagsOffShowNothingButKeepTheRewardKind) {
  admanager& a = MakeAdapter(true);
  a.Net2PriorityInter = a.Net3PriorityInter = a.Net2PriorityRewarded = a.Net3PriorityRewarded = false;
  a.ShowGenericVideoAd();
  // The kind is saved before a network is chosen, so the 1 is in the preferences although no video
  // opens.
  a.ShowRewardedVideAdGeneric(1);
  EXPECT_FALSE(AdOverlay::instance && AdOverlay::instance->showing());
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kReward), 1);
}

TEST_F(AdAdapter, AMenuVideoPaysOnceAndResetsTheRewardKind) {
  GameObject::Create("Menu")->AddComponent<MenuManager>();
  for (bool net2 : {true, false}) {
    SCOPED_TRACE(net2 ? "network 2" : "network 3");
    // The world is rebuilt for each network because an adapter left from the first pass would make
    // the new one remove itself.
    Engine::Shutdown();
    Engine::Init();
    GameObject::Create("Menu")->AddComponent<MenuManager>();
    // The menu loads the wallet from the profile when it starts: both start empty.
    PlayerData::currency = 0;
    Prefs::DeleteKey(PrefKeys::kCurrency);
    admanager& a = MakeAdapter(net2);
    for (int video = 1; video <= 2; ++video) {
      a.ShowRewardedVideAdGeneric(0);
      // The default of -1 tells a stored 0 from a missing key.
      EXPECT_EQ(Prefs::GetInt(PrefKeys::kReward, -1), 0);
      WatchToTheEnd();
      // The total is checked after each video: 1000, then 2000. A reward paid twice would already
      // show 2000 after the first.
      EXPECT_EQ(PlayerData::currency, 1000 * video) << "video " << video;
      EXPECT_EQ(Prefs::GetInt(PrefKeys::kReward, -1), 0);
      Simulate(1);  // reloaded
    }
  }
}

TEST_F(AdAdapter, ANitroVideoDuringAFrozenRaceResumesItAndPaysNoCoins) {
  GameObject::Create("RaceDisplay")->AddComponent<RaceUI>();
  admanager& a = MakeAdapter(false);
  Time::SetTimeScale(0);
  a.ShowRewardedVideAdGeneric(1);
  EXPECT_EQ(AdOverlay::instance->format(), AdOverlay::Format::RewardedVideo);
  // The video runs on real time while the game stands still.
  Engine::Get().Step(5.2 * 60);
  // The step above is about 312 frames, or 5.2 s at 60 frames a second, which is just past the 5 s
  // video.
  ASSERT_TRUE(GameObject::Find("CloseAd"));
  AdOverlay::instance->CloseAd();
  EXPECT_EQ(Time::timeScale(), 1);
  // A count, not a mere search, shows that the race got its reward exactly once.
  EXPECT_EQ(Log::Count("------ RaceUI GiveReward: full nitro"), 1);
  EXPECT_EQ(PlayerData::currency, 0);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kReward, -1), 0);
}

TEST_F(AdAdapter, ASkippedVideoPaysNothingAndIsReloaded) {
  GameObject::Create("Menu")->AddComponent<MenuManager>();
  admanager& a = MakeAdapter(false);
  a.ShowRewardedVideAdGeneric(0);
  // 3.5 s is late enough for the skip button and still short of the video's 5 s end.
  Simulate(3.5);
  ASSERT_TRUE(GameObject::Find("SkipVideo"));
  AdOverlay::instance->SkipVideo();
  EXPECT_TRUE(Log::Contains("The Rewarded_Android did not finish due to skip."));
  EXPECT_EQ(PlayerData::currency, 0);
  EXPECT_FALSE(a.Net3RewardedReady);
  Simulate(0.6);
  EXPECT_TRUE(a.Net3RewardedReady);
}

TEST_F(AdAdapter, ARewardWithoutItsReceiverIsDroppedAndTheKindStillReset) {
  admanager& a = MakeAdapter(true);
  a.ShowRewardedVideAdGeneric(0);  // no menu in this scene
  WatchToTheEnd();
  EXPECT_EQ(PlayerData::currency, 0);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kReward, -1), 0);
}

TEST_F(AdAdapter, NothingLoadedOnEitherNetworkShowsNothingAndAsksForLoads) {
  admanager& a = MakeAdapter(true, false);
  // These two messages come from the failed loads at start-up, before any ad has been asked for.
  EXPECT_TRUE(Log::Contains("couldn`t load ad"));
  EXPECT_TRUE(Log::Contains("Video not loaded"));
  a.ShowGenericVideoAd();
  a.ShowRewardedVideAdGeneric(0);
  EXPECT_FALSE(AdOverlay::instance && AdOverlay::instance->showing());
  EXPECT_TRUE(Log::Contains("Interstitial ad not ready at the moment! Please try again later!"));
  EXPECT_TRUE(Log::Contains("Rewarded video is not ready at the moment! Please try again later!"));
}

TEST_F(AdAdapter, ASecondAdapterRemovesItself) {
  admanager& first = MakeAdapter(true);
  GameObject* second = GameObject::Create("admanager2");
  second->AddComponent<admanager>();
  Frames(1);
  EXPECT_EQ(admanager::instance.Get(), &first);
  EXPECT_FALSE(GameObject::Find("admanager2"));
}

TEST_F(AdAdapter, TheBoxBannerTakesItsPositionFromTheTable) {
  admanager& a = MakeAdapter(true);
  using Pos = Net2BannerView::Position;
  a.ShowBoxBanner(0);
  ASSERT_TRUE(a.banner(admanager::BannerSlot::Box));
  EXPECT_EQ(a.banner(admanager::BannerSlot::Box)->position(), Pos::BottomLeft) << "CenterLeft shows bottom left";
  EXPECT_EQ(a.banner(admanager::BannerSlot::Box)->size(), Net2BannerView::Size::MediumRectangle);
  auto before = a.banner(admanager::BannerSlot::Box);
  a.ShowBoxBanner(9);
  EXPECT_EQ(a.boxbannerpos, admanager::BannerBoxPos::CenterLeft) << "9 keeps the position";
  EXPECT_NE(a.banner(admanager::BannerSlot::Box), before) << "and asks again";
  Simulate(0.6);
  EXPECT_TRUE(a.banner(admanager::BannerSlot::Box)->visible());
  a.reqBannerAdTopCentre();
  Simulate(0.6);
  // The two are the new box banner and the top one; a leftover of the first box banner would make
  // three.
  EXPECT_EQ(AdOverlay::instance->bannerCount(), 2) << "the replaced box banner went from the screen";
  a.HideBannerAdBox();
  EXPECT_FALSE(a.banner(admanager::BannerSlot::Box));
  EXPECT_EQ(AdOverlay::instance->bannerCount(), 1);
}

TEST_F(AdAdapter, CoinRewardsOpenThePopUpExceptForTheGiftAndWatchAgain) {
  // The gift is marked as received before the game starts, and the sums below count from an empty
  // wallet.
  Prefs::SetString(PrefKeys::kIsGotWelcomeGift, "true");
  StartGame();
  ASSERT_TRUE(CoinsAddedPopUp::instance);
  CallbacksController::AddCoins(100, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::WatchVideoAgain);
  CallbacksController::AddCoins(100, AdManager::RewardDescType::WelcomeGift, AdManager::RewardType::WelcomeGift);
  // Both rewards are paid, 100 + 100, although neither opens the pop-up.
  EXPECT_EQ(PlayerData::currency, 200);
  EXPECT_FALSE(CoinsAddedPopUp::instance->showing());
  CallbacksController::AddCoins(200, AdManager::RewardDescType::Rating, AdManager::RewardType::Coins);
  EXPECT_TRUE(CoinsAddedPopUp::instance->showing());
  EXPECT_EQ(CoinsAddedPopUp::instance->Desc->text(), "Thank you for Rating!");
  EXPECT_EQ(CoinsAddedPopUp::instance->RewardDesc->text(), "Your reward 200 Coins");
  // The saved wallet follows too: 200 from before plus 200 for the rating.
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kCurrency), 400);
}

TEST_F(AdAdapter, DelayedCoinsArriveOnTheHubEvenAfterThePageHasGone) {
  Prefs::SetString(PrefKeys::kIsGotWelcomeGift, "true");
  StartGame();
  GameObject* page = GameObject::Create("SomePage");
  AdManager::instance->AddCoinsWithDelay(2, 300, AdManager::RewardDescType::Sharing);
  Destroy(page);
  // The checks at 1.9 s and 2.1 s bracket the 2 s delay. The hub does the waiting, so destroying
  // the page does not cancel it.
  Simulate(1.9);
  EXPECT_EQ(PlayerData::currency, 0);
  Simulate(0.2);
  EXPECT_EQ(PlayerData::currency, 300);
  EXPECT_EQ(CoinsAddedPopUp::instance->Desc->text(), "Thank you for Sharing!");
}

TEST_F(AdAdapter, TheHubSideVideoPathReportsEveryClosedVideoAsNotRewarded) {
  AdManager& hub = MakeHub();
  GameObject::Create("Callbacks")->AddComponent<CallbacksController>();
  // Both start at the opposite of the expected result, so a callback that never ran could not
  // pass.
  bool called = false, rewarded = true;
  hub.ShowRewardVideoWithCallback([&](bool r) {
    called = true;
    rewarded = r;
  });
  hub.VideoWatchedSuccessfully(false);
  EXPECT_TRUE(called);
  EXPECT_FALSE(rewarded);
  EXPECT_FALSE(hub.RewardSuccessEvent) << "a callback is used once";
  // With no callback set, the hub pays the 500 coins itself once the video is reported as watched.
  hub.ShowRewardVideo(500, AdManager::RewardType::Coins);
  hub.VideoWatchedSuccessfully(true);
  EXPECT_EQ(PlayerData::currency, 500);
  EXPECT_TRUE(Log::Contains("------ Give coins as reward"));
}

}  // namespace
}  // namespace dm::test
