// The promotion actions the hub forwards: toasts, pop-ups, game services, more games, the
// social and level-complete panels, and the share and follow actions with their rewards.
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/platform/services/plugin_bridge.h"
#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"
#include "promo/ad_manager.h"
#include "promo/lc_more_games.h"
#include "promo/play_services_controller.h"
#include "promo/rate_page.h"
#include "promo/share_page.h"
#include "promo/social_btns_controller.h"
#include "promo/web_view_controller.h"

namespace dm {

// Passes the game's promotion requests on to the pages and controllers that carry them out. Each
// of those is reached through its static instance, and while that instance is null the request is
// silently dropped. The share and follow actions work differently: they go straight to the
// platform, and a reward of at least one coin is then paid two seconds later through
// AddCoinsWithDelay.
void AdManager::ShowToast(const std::string& msg) {
  if (WebViewController::instance) WebViewController::instance->ShowToastMsg(msg);
}

// CheckAndDisplayPopUp also schedules this method and ShowSharePopUp by name, so renaming either
// one means changing the strings there too.
void AdManager::ShowRatePopUp() {
  if (RatePage::instance) RatePage::instance->Open();
}

void AdManager::ShowSharePopUp() {
  if (SharePage::instance) SharePage::instance->Open();
}

void AdManager::ShowLeaderBoards() {
  if (PlayServicesController::instance) PlayServicesController::instance->ShowLeaderBoards();
}

void AdManager::ShowAchievements() {
  if (PlayServicesController::instance) PlayServicesController::instance->ShowAchievements();
}

void AdManager::UnlockAchievements(int LvlNo) {
  if (PlayServicesController::instance) PlayServicesController::instance->Check_UnlockAchievement(LvlNo);
}

void AdManager::SubmitScore(int score) {
  if (PlayServicesController::instance) PlayServicesController::instance->SubmitScoreToLB(score);
}

void AdManager::ShowMoreGames() {
  if (WebViewController::instance) WebViewController::instance->ShowMoreGames();
}

void AdManager::ShowSocialBtns() {
  if (SocialBtnsController::instance) SocialBtnsController::instance->Open();
}

void AdManager::HideSocialBtns() {
  if (SocialBtnsController::instance) SocialBtnsController::instance->Close();
}

void AdManager::ShowLCMoreGames() {
  if (LCMoreGames::instance) LCMoreGames::instance->Open();
}

void AdManager::HideLCMoreGames() {
  if (LCMoreGames::instance) LCMoreGames::instance->Close();
}

// The payment depends only on rewardCoins, not on an answer from the bridge call. With 0 or a
// negative amount the share still opens and no coins follow.
void AdManager::FacebookShare(int rewardCoins) {
  PluginBridge::CallStatic(PluginBridge::kWebViewClass, "FBShare", {ShareUrl});
  if (rewardCoins >= 1) AddCoinsWithDelay(2, rewardCoins, RewardDescType::Sharing);
}

// The bridge takes its arguments as strings, so the reward kind travels as the decimal text of its
// enum value. Reordering RewardDescType would change what the platform side receives. No coins are
// paid here.
void AdManager::ShareIT() {
  PluginBridge::CallStatic(PluginBridge::kWebViewClass, "shareIt",
                           {std::to_string(static_cast<int>(RewardDescType::Sharing))});
}

// Common path of the four follow actions: the address comes from the settings, with the fallback
// for a missing key, and prefKey records that the link was opened, whether or not coins are due.
void AdManager::OpenFollowLink(const char* settingKey, const char* fallback, std::string_view prefKey, int rewardCoins) {
  Application::OpenURL(Settings::GetString(settingKey, fallback));
  Prefs::SetString(prefKey, PrefKeys::kFlagTrue);
  if (rewardCoins >= 1) AddCoinsWithDelay(2, rewardCoins, RewardDescType::Sharing);
}

void AdManager::FBLike(int rewardCoins) {
  OpenFollowLink("facebook_link", "https://social.example/quendil", PrefKeys::kFacebookUsed, rewardCoins);
}

void AdManager::YoutubeSubscribe(int rewardCoins) {
  OpenFollowLink("youtube_link", "https://video.example/quendil", PrefKeys::kYoutubeUsed, rewardCoins);
}

void AdManager::TwitterFollow(int rewardCoins) {
  OpenFollowLink("twitter_link", "https://short.example/quendil", PrefKeys::kTwitterUsed, rewardCoins);
}

void AdManager::InstagramFollow(int rewardCoins) {
  OpenFollowLink("instagram_link", "https://photo.example/quendil", PrefKeys::kInstagramUsed, rewardCoins);
}

}  // namespace dm
