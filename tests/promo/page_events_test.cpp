// Page events: the rotation advance, the interval between interstitials, the RequestAd delay,
// the slots, the rate-before-share pop-up check and the game-services calls.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"
#include "promo/ad_controller.h"
#include "promo/play_services_controller.h"
#include "promo/rate_page.h"
#include "promo/share_page.h"
#include "promo_fixture.h"

namespace dm::test {
namespace {

// Drives the hub's page events and interstitial rules on a bare hub from MakeHub, with the
// game-services and ad controllers side by side on a second object. RunActions and RequestAd only
// schedule work on the hub, so the tests move simulated time past each delay and then read
// IsInvoking, the hub's fields or the log. The log and the preferences carry over between steps of
// a test, which is why the history is cleared before a message is counted or its absence is
// checked.
class PageEvents : public PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    hub = &MakeHub();
    GameObject* services = GameObject::Create("Services");
    play = services->AddComponent<PlayServicesController>();
    ads = services->AddComponent<AdController>();
    Frames(1);
  }
  AdManager* hub = nullptr;
  PlayServicesController* play = nullptr;
  AdController* ads = nullptr;
};

TEST_F(PageEvents, RotationAdvanceSkipsAtMostTwoEmptyEntries) {
  struct Case {
    std::vector<int> list;
    int from;
    int to;
  } cases[] = {
      {{1, 2, 3}, -1, 0}, {{1, 2, 3}, 0, 1}, {{1, 2, 3}, 2, 0},
      {{0, 2, 0}, -1, 1},  // two steps
      {{0, 2, 0}, 1, 1},   // visits 2 and 0, back to 1 on the third step
      {{0, 0, 0}, -1, 2},  // stops on an empty entry after three steps
      {{}, -1, -1},        // nothing to move to
  };
  for (const Case& c : cases) {
    // Both variables start afresh for each case, so the result of one list can't leak into the
    // next.
    int index = c.from, count = 0;
    AdManager::AdvanceRotation(index, count, c.list);
    EXPECT_EQ(index, c.to) << "from " << c.from << " over " << c.list.size() << " entries";
  }
}

TEST_F(PageEvents, ShownInterstitialsWalkTheRotationAndKeepTheInterval) {
  EXPECT_EQ(hub->AdIndexAtRAdsList, 0) << "start-up restarts the rotation";
  // With 90 s between interstitials, -90 makes the full interval already over at time 0, which is
  // what lets the first call through.
  EXPECT_FLOAT_EQ(hub->LastAdShownTime, -90);
  hub->ShowAd();  // the first of the run passes at once
  EXPECT_EQ(hub->AdIndexAtRAdsList, 1);
  Simulate(30);
  Log::ClearHistory();
  hub->ShowAd();  // 30 s later, with 90 s between interstitials: held back
  EXPECT_TRUE(Log::Contains("------- Wait for addelay or Ads Not Activated"));
  EXPECT_EQ(hub->AdIndexAtRAdsList, 1);
  // 30 + 61 = 91 s since the ad that was shown. A held-back call must not restart the interval, or
  // only 61 s would count here and the next ad would be refused.
  Simulate(61);
  hub->ShowAd();
  EXPECT_EQ(hub->AdIndexAtRAdsList, 2);
  Simulate(91);
  hub->ShowAd();
  EXPECT_EQ(hub->AdIndexAtRAdsList, 0);

  hub->RotationAdsList = {0, 0, 0};
  hub->SetInitialAdIndex();
  // Lets the interval run out first, so that the empty rotation and not the wait decides the
  // outcome.
  Simulate(91);
  Log::ClearHistory();
  hub->ShowAd();
  // The dashes right before "Ads" matter: the waiting message also ends in "Ads Not Activated" but
  // has other words in between.
  EXPECT_TRUE(Log::Contains("----------- Ads Not Activated"));
  EXPECT_NEAR(hub->LastAdShownTime, Time::time(), 0.02) << "the interval restarts even so";
}

TEST_F(PageEvents, RequestAdWaitsHalfTheRemainingInterval) {
  Simulate(100);
  // At 100 s with the last ad at 40 s, 60 of the 90 s are gone; half of the remaining 30 s gives a
  // delay of 15 s, bracketed below by 14.9 and 15.1.
  hub->LastAdShownTime = 40;
  hub->RequestAd();
  EXPECT_TRUE(hub->IsInvoking("RequestAdWithDelay"));
  Simulate(14.9);
  EXPECT_TRUE(hub->IsInvoking("RequestAdWithDelay"));
  Simulate(0.2);
  EXPECT_FALSE(hub->IsInvoking("RequestAdWithDelay"));

  Settings::Set("network", "none");
  Log::ClearHistory();
  // A just-shown ad leaves the whole interval to wait, so with a network a delayed request would
  // be pending here.
  hub->LastAdShownTime = Time::time();
  hub->RequestAd();
  EXPECT_TRUE(Log::Contains("-------Gameconcontroller RequestAd"));
  EXPECT_FALSE(hub->IsInvoking("RequestAdWithDelay")) << "no network: nothing prepared";
}

TEST_F(PageEvents, EachPageSchedulesItsInterstitialOnlyWhenItsSlotIsOn) {
  hub->AdInPages = {1, 2, 3, 4, 5, 6};
  hub->LsAdDelay = 2;
  hub->LcAdDelay = 1.5f;
  struct Case {
    PageType page;
    float delay;
  } on[] = {{PageType::LvlSelection, 2}, {PageType::Upgrade, 2}, {PageType::LC, 1.5f}, {PageType::LF, 1.5f},
            {PageType::PreLF, 0.5f}};
  for (const Case& c : on) {
    // Drops what an earlier page scheduled, so IsInvoking speaks for this page alone.
    hub->CancelInvoke();
    hub->RunActions(c.page, 2, 0);
    EXPECT_TRUE(hub->IsInvoking("ShowAd")) << PageTypeName(c.page);
    Simulate(c.delay - 0.1);
    EXPECT_TRUE(hub->IsInvoking("ShowAd")) << PageTypeName(c.page);
    Simulate(0.2);
    EXPECT_FALSE(hub->IsInvoking("ShowAd")) << PageTypeName(c.page);
  }
  hub->AdInPages = {0, 0, 0, 0, 0, 0};
  for (const Case& c : on) {
    hub->RunActions(c.page, 2, 0);
    EXPECT_FALSE(hub->IsInvoking("ShowAd")) << PageTypeName(c.page) << " with its slot off";
  }
}

TEST_F(PageEvents, FiveQuickTrackPageRedrawsShowOneInterstitial) {
  hub->AdInPages[1] = 2;
  hub->LsAdDelay = 2;
  // The redraws come at 0, 0.2, 0.4, 0.6 and 0.8 s, and each schedules its own ShowAd, due from
  // 2.0 to 2.8 s. The clock then stands at 1.0 s, so two more seconds cover all five: the first
  // shows, and the interval holds back the other four.
  for (int i = 0; i < 5; ++i) {
    hub->RunActions(PageType::LvlSelection, 1, 0);
    Simulate(0.2);
  }
  Log::ClearHistory();
  Simulate(2);
  EXPECT_EQ(Log::Count("------------ Show Ad on network"), 1);
  EXPECT_EQ(Log::Count("------- Wait for addelay or Ads Not Activated"), 4);
}

TEST_F(PageEvents, LevelCompleteOffersRateBeforeShareAndOnlyOnline) {
  hub->RatingPopInLevels = {3};
  hub->SharingPopInLevels = {3};
  EXPECT_TRUE(hub->CheckAndDisplayPopUp(3));
  EXPECT_TRUE(hub->IsInvoking("ShowRatePopUp"));
  EXPECT_FALSE(hub->IsInvoking("ShowSharePopUp"));
  hub->CancelInvoke();
  Prefs::SetString(PrefKeys::kIsRated, "true");
  EXPECT_TRUE(hub->CheckAndDisplayPopUp(3));
  EXPECT_TRUE(hub->IsInvoking("ShowSharePopUp"));
  hub->CancelInvoke();
  Prefs::SetString(PrefKeys::kIsFBShared, "true");
  EXPECT_FALSE(hub->CheckAndDisplayPopUp(3));
  // Makes the rating due again, so the refusal that follows comes from the missing network and not
  // from the stored flags.
  Prefs::SetString(PrefKeys::kIsRated, "false");
  Settings::Set("network", "none");
  EXPECT_FALSE(hub->CheckAndDisplayPopUp(3)) << "offline: no pop-up";
  EXPECT_FALSE(hub->CheckAndDisplayPopUp(4));
}

TEST_F(PageEvents, LevelCompleteChecksTheAchievementOfItsLevel) {
  // Level 5 stands at positions 0 and 2; the lookup reports 0.
  play->UnlockAchievementsInLvls = {5, 7, 5};
  hub->RunActions(PageType::LC, 5, 1000);
  EXPECT_TRUE(Log::Contains("----- RunActions pageType=LC"));
  EXPECT_TRUE(Log::Contains("--------------- CheckUnlockAchievement 22222222 indx=0")) << "the first position counts";
  Log::ClearHistory();
  EXPECT_EQ(play->Check_UnlockAchievement(9), -1);
  EXPECT_EQ(Log::Count("CheckUnlockAchievement"), 1) << "a level without achievement: only the first line";
}

TEST_F(PageEvents, TheMenuEventChecksTheSignInOncePerRun) {
  hub->RunActions(PageType::Menu, 1, 0);
  EXPECT_TRUE(Log::Contains("----------------CheckAutoSignIn 222222222"));
  EXPECT_TRUE(Log::Contains("----------- playservices 111111111"));
  EXPECT_TRUE(ads->IsRequestedNet2RewardBasedVideo);
  Log::ClearHistory();
  hub->RunActions(PageType::Menu, 1, 0);
  EXPECT_FALSE(Log::Contains("CheckAutoSignIn"));
  // The default stands in for a key that was never written, so both an absent and a "false" flag
  // pass.
  EXPECT_EQ(Prefs::GetString(PrefKeys::kIsGoogleAuthenticate, "false"), "false") << "never signed in";
}

TEST_F(PageEvents, ScheduledInterstitialsBelongToTheHub) {
  hub->RunActions(PageType::LC, 1, 0);
  // Both controllers go with this object, while the pending ShowAd was scheduled on the hub and
  // must still fire.
  Destroy(play->gameObject());
  Frames(1);
  Simulate(2);
  EXPECT_TRUE(Log::Contains("------------ Show Ad ----------- AdIndexAtRAdsList="));
}

}  // namespace
}  // namespace dm::test
