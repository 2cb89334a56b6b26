// The promotional pop-ups: stars and rating, sharing, the social follow walk, the promoted-
// game tiles, the exit confirmation, the plug-in's answers, and which links are opened.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/services/plugin_bridge.h"
#include "engine/prefs/prefs.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "frontend/player_data.h"
#include "frontend/pref_keys.h"
#include "promo/button_handlers.h"
#include "promo/exit_pop_up.h"
#include "promo/lc_more_games.h"
#include "promo/menu_ad_page.h"
#include "promo/rate_page.h"
#include "promo/share_page.h"
#include "promo/social_btns_controller.h"
#include "promo/web_view_controller.h"
#include "promo_fixture.h"

namespace dm::test {
namespace {

// Presses the buttons of the promotional pages and checks what each press leaves behind: a stored
// flag, an opened link, a clipboard text or coins that arrive later. The pages are reached through
// their static instances after a real start-up without network, and they take their texts, links
// and amounts from the hub, so a test sets those fields before showing a page. The social panel
// and the exit pop-up are used only after GoToMenu has loaded the menu scene. Coins are checked
// after more than 2 s of simulated time, because they are paid with a delay.
class PopUps : public PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    // The flag and the settings must be in place before StartGame, since the start-up reads them;
    // without the flag the welcome gift would open over the pages under test.
    Prefs::SetString(PrefKeys::kIsGotWelcomeGift, "true");
    Settings::Set("network", "none");  // the start-up reads nothing: the pages keep their values
    Settings::Set("config_endpoint", "https://config.invalid");
    StartGame();
    hub = AdManager::instance.Get();
  }
  void GoToMenu() {
    SceneManager::LoadScene(1);
    Frames(2);
  }
  // An unset reference counts as not shown.
  static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
  AdManager* hub = nullptr;
};

TEST_F(PopUps, StarsLeadToRatingOrToAThankYou) {
  RatePage& rate = *RatePage::instance;
  hub->RateCoins = 250;
  hub->RateDesc = "Five stars?";
  hub->ShowRatePopUp();
  EXPECT_TRUE(rate.showing());
  EXPECT_EQ(rate.Desc->text(), "Five stars?");
  EXPECT_FALSE(Shown(rate.RateBtn));
  EXPECT_FALSE(Shown(rate.ThankYouBtn));

  rate.StarClick(5);
  EXPECT_TRUE(Shown(rate.RateBtn));
  EXPECT_FALSE(Shown(rate.ThankYouBtn));
  // The last click alone picks the button: 5 brought up RateBtn, and 3 now swaps it for
  // ThankYouBtn.
  rate.StarClick(3);  // the earlier stars four and five stay lit
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Shown(rate.FillStars[i])) << "star " << i + 1;
  EXPECT_FALSE(Shown(rate.RateBtn));
  EXPECT_TRUE(Shown(rate.ThankYouBtn));

  rate.StarClick(5);
  rate.RateClick();
  EXPECT_EQ(Prefs::GetString(PrefKeys::kIsRated), "true");
  // The address is recorded even though the fixture turns the real opening of links off.
  EXPECT_EQ(Application::openedUrls().back(), "market://details?id=com.Quendil.Dustmark");
  EXPECT_FALSE(rate.showing());
  Simulate(1.9);
  EXPECT_EQ(PlayerData::currency, 0);
  Simulate(0.2);
  EXPECT_EQ(PlayerData::currency, 250) << "the rate coins arrive 2 s later";
}

TEST_F(PopUps, AThankYouRatesWithoutCoinsAndTurnsTheRateButtonsOff) {
  GameObject* holder = GameObject::Create("RateButton");
  auto* button = holder->AddComponent<Button>();
  // Added after the Button on the same object; the frame that follows lets the handler start and
  // hook itself to the click, as no listener is attached here by hand.
  holder->AddComponent<RateBtnHandler>();
  Frames(1);
  EXPECT_TRUE(button->interactable());
  button->onClick.Invoke();
  EXPECT_TRUE(RatePage::instance->showing());
  RatePage::instance->StarClick(2);
  EXPECT_TRUE(Shown(RatePage::instance->ThankYouBtn));
  RatePage::instance->ThankYouClick();
  EXPECT_EQ(Prefs::GetString(PrefKeys::kIsRated), "true");
  EXPECT_FALSE(button->interactable()) << "told through the rate-success callbacks";
  // Longer than the 2 s after which rate coins arrive, so a zero balance means none were on their
  // way.
  Simulate(3);
  EXPECT_EQ(PlayerData::currency, 0);
  // A rate button made later starts off too.
  GameObject* later = GameObject::Create("RateButton2");
  // This handler did not exist when the rate-success callbacks ran, so it has to take its state
  // from the stored flag.
  auto* button2 = later->AddComponent<Button>();
  later->AddComponent<RateBtnHandler>();
  Frames(1);
  EXPECT_FALSE(button2->interactable());
}

TEST_F(PopUps, SharingWithoutShareCoinsStillMarksItAndHandsTheLinkOn) {
  hub->ShareCoins = 0;
  hub->ShareUrl = "https://quendil.example/dustmark";
  hub->ShowSharePopUp();
  ASSERT_TRUE(SharePage::instance->showing());
  SharePage::instance->ShareClick();
  EXPECT_EQ(Prefs::GetString(PrefKeys::kIsFBShared), "true");
  EXPECT_EQ(PluginBridge::clipboard(), "https://quendil.example/dustmark");
  // Outlasts the coin delay, so that a late payment would be seen.
  Simulate(3);
  EXPECT_EQ(PlayerData::currency, 0);
  EXPECT_FALSE(SharePage::instance->showing());
}

TEST_F(PopUps, TheSocialPanelWalksTheNetworksNotYetUsed) {
  GoToMenu();
  SocialBtnsController& social = *SocialBtnsController::instance;
  // Joins the names of all visible buttons, so two networks shown at once give a text that matches
  // no expected value.
  auto shownButton = [&social]() -> std::string {
    const Ref<GameObject>* buttons[] = {&social.FacebookBtn, &social.YoutubeBtn, &social.TwitterBtn,
                                        &social.InstagramBtn};
    std::string shown;
    for (const auto* b : buttons) {
      if ((*b)->activeSelf()) shown += (*b)->name();
    }
    return shown.empty() ? "none" : shown;
  };
  // Networks count from 0 in the order Facebook, YouTube, Twitter, Instagram, and the stored
  // number is the one after the network shown. With the first two used and start 0, the walk stops
  // at Twitter (2) and stores 3. When all four are used, nothing shows and the stored start stays
  // as it was.
  struct Case {
    std::vector<const char*> used;
    int start;
    const char* shows;
    int stored;
  } cases[] = {
      {{}, 0, "FacebookBtn", 1},
      {{"FacebookUsed", "YoutubeUsed"}, 0, "TwitterBtn", 3},
      {{"FacebookUsed", "YoutubeUsed", "TwitterUsed"}, 3, "InstagramBtn", 4},
      {{"FacebookUsed", "YoutubeUsed", "TwitterUsed"}, 4, "InstagramBtn", 4},  // wraps round from 4
      {{"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"}, 2, "none", 2},
  };
  for (const Case& c : cases) {
    // Flags from the previous case are still in the preferences and would make its networks count
    // as used.
    for (const char* key : {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"}) Prefs::DeleteKey(key);
    for (const char* key : c.used) Prefs::SetString(key, "true");
    Prefs::SetInt(PrefKeys::kScocialBtnType, c.start);
    hub->ShowSocialBtns();
    EXPECT_EQ(shownButton(), c.shows) << "start " << c.start << ", " << c.used.size() << " used";
    EXPECT_EQ(Prefs::GetInt(PrefKeys::kScocialBtnType), c.stored) << "start " << c.start;
  }

  // Following pays once and moves on to the next network.
  for (const char* key : {"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"}) Prefs::DeleteKey(key);
  Prefs::SetInt(PrefKeys::kScocialBtnType, 0);
  social.FBRewardCoins = 150;
  hub->ShowSocialBtns();
  // Showing Facebook stored 1; the click marks it used and at once shows YouTube, number 1, which
  // stores 2.
  social.FacebookBtnClick();
  EXPECT_EQ(Prefs::GetString(PrefKeys::kFacebookUsed), "true");
  EXPECT_EQ(shownButton(), "YoutubeBtn");
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kScocialBtnType), 2);
  Simulate(2.1);
  EXPECT_EQ(PlayerData::currency, 150);
}

TEST_F(PopUps, PromotedGameTilesTakeTurns) {
  LCMoreGames& lc = *LCMoreGames::instance;
  hub->ShowLCMoreGames();
  EXPECT_FALSE(lc.showing()) << "no pictures yet: the panel stays closed";
  // Pictures and links share one index, so entry 2 of both lists belongs to the same tile.
  hub->MgImgList = {Texture::Create(4, 4), Texture::Create(4, 4), Texture::Create(4, 4)};
  hub->MgLinkToList = {"market://details?id=a.b", "market://details?id=c.d", "market://details?id=e.f"};
  // Comes after the pictures are set, because the tiles take their sprites from that list.
  lc.CreateMGList(3);
  EXPECT_EQ(lc.MGList[1]->sprite, hub->MgImgList[1]);
  // Gives the highest active index, or -1 when no tile is active.
  auto shownTile = [&lc] {
    int shown = -1;
    for (size_t i = 0; i < lc.MGList.size(); ++i) {
      if (lc.MGList[i]->gameObject()->activeSelf()) shown = static_cast<int>(i);
    }
    return shown;
  };
  hub->ShowLCMoreGames();
  EXPECT_EQ(shownTile(), 0) << "fresh install";
  hub->ShowLCMoreGames();
  EXPECT_EQ(shownTile(), 1);
  // Index 2 is the last of three tiles, so the next turn wraps to 0 and stores it.
  Prefs::SetInt(PrefKeys::kLastShownMGIndex, 2);
  hub->ShowLCMoreGames();
  EXPECT_EQ(shownTile(), 0);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::kLastShownMGIndex), 0);
  // The link follows the index passed in, not the tile on display, which is tile 0 here.
  lc.MGBtnClick(2);
  EXPECT_EQ(Application::openedUrls().back(), "market://details?id=e.f");
}

TEST_F(PopUps, TheBackKeyAsksBeforeLeaving) {
  GoToMenu();
  ExitPopUp& exit = *ExitPopUp::instance;
  EXPECT_FALSE(exit.ExitInNoNet->activeSelf());
  ScriptedInput::Tap(KeyCode::Escape);
  Frames(2);
  EXPECT_TRUE(exit.ExitInNoNet->activeSelf());
  exit.NoClick();
  EXPECT_FALSE(exit.ExitInNoNet->activeSelf());
  exit.YesClick();
  // Leaving only raises a request that the test can read; the engine goes on running until
  // teardown.
  EXPECT_TRUE(Engine::Get().quitRequested());
}

TEST_F(PopUps, ThePluginsAnswersOpenOnlyStorePagesOfPackageIds) {
  WebViewController& web = *WebViewController::instance;
  web.BackPressedAction();
  EXPECT_TRUE(PluginBridge::webViewShowing()) << "the exit view";
  // Plays the plug-in's part: the bridge passes a message to the game by method name, with one
  // text argument.
  PluginBridge::SendToGame("gameHideWebView", "");
  EXPECT_FALSE(web.showExitView);
  // Compared as a count, since links opened earlier would stay in the record.
  const size_t before = Application::openedUrls().size();
  // An accepted id becomes the end of a store address, where "x&y=1" would add a second query
  // parameter. Spaces, slashes, semicolons and the empty text are refused as well.
  for (const char* bad : {"a.b; rm -rf ~", "x&y=1", "../../etc", "", "a b"}) web.OpenLink(bad);
  EXPECT_EQ(Application::openedUrls().size(), before);
  PluginBridge::SendToGame("OpenLink", "com.Quendil.CanyonHaul");
  EXPECT_EQ(Application::openedUrls().back(), "market://details?id=com.Quendil.CanyonHaul");
  hub->ShowToast("Hello");
  EXPECT_EQ(PluginBridge::lastToast(), "Hello");
  EXPECT_TRUE(Log::Contains("----------- callToShowToastMsg"));
}

// A stand-in for the system's link opener that records the arguments it was given.
class FakeOpener {
 public:
  // Puts a directory with its own xdg-open at the front of PATH, so that a lookup by name finds
  // the script first. The process id in the directory name keeps test processes running at the
  // same time apart. For each call the script appends two lines, the argument count and the first
  // argument.
  FakeOpener() : dir_(std::filesystem::temp_directory_path() / ("dm_opener_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    const auto script = dir_ / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> '" << (dir_ / "calls").string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Copied into a string before setenv, which may invalidate the pointer that getenv returned.
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
  }
  ~FakeOpener() {
    setenv("PATH", oldPath_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }
  // Lines written so far, after waiting up to a second for LINES of them.
  std::vector<std::string> Calls(size_t lines) const {
    std::vector<std::string> out;
    // The opener runs as a separate process, so its output is polled: up to 100 rounds of 10 ms,
    // ending early once enough lines are there. A file that doesn't exist yet reads as no lines.
    for (int i = 0; i < 100 && out.size() < lines; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      out.clear();
      std::ifstream in(dir_ / "calls");
      for (std::string line; std::getline(in, line);) out.push_back(line);
    }
    return out;
  }
  std::filesystem::path dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::string oldPath_;
};

TEST_F(PopUps, DocumentLinksOpenOnlyForWebAndStoreSchemesAndNeverThroughAShell) {
  FakeOpener opener;
  // The fixture turns opening off; this test needs the links to reach the opener, which is already
  // on PATH by now.
  Settings::Set("open_links", "true");
  const std::string canary = (opener.dir() / "canary").string();
  // A shell would expand ${IFS} to white space and run touch, through the semicolon or through $(
  // ), creating the canary file. The link itself holds no literal space of its own.
  const std::string shelly = "https://quendil.example/x;touch${IFS}" + canary + "$(touch${IFS}" + canary + ")";
  for (const std::string& link : {std::string("file:///etc/passwd"), std::string("javascript:alert(1)"),
                                  std::string("sh -c 'touch " + canary + "'"), std::string("intent://x#Intent;end")}) {
    // Each link goes through both routes that open document links, the menu-ad picture and a
    // promoted-game tile.
    hub->MenuAdLinkTo = link;
    hub->MgLinkToList = {link};
    MenuAdPage::instance->MenuAdClick();
    LCMoreGames::instance->MGBtnClick(0);
  }
  // Asks for a line that should not come, so this waits the full second and gives a late call time
  // to show up.
  EXPECT_TRUE(opener.Calls(1).empty()) << "no other scheme reaches the opener";
  hub->MenuAdLinkTo = shelly;
  MenuAdPage::instance->MenuAdClick();
  auto calls = opener.Calls(2);
  // Stops the test here when lines are missing, because the next checks index into the list.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "1") << "one argument";
  EXPECT_EQ(calls[1], shelly) << "handed over as it is";
  EXPECT_FALSE(std::filesystem::exists(canary)) << "no shell read the link";
}

}  // namespace
}  // namespace dm::test
