// AdManager: the promotion layer's hub, made in the first scene and kept for the whole run.
// It counts launches and hands the player from the first scene to the menu (welcome gift,
// loading overlay, the wait for the menu-ad picture), decides at each page event which
// interstitial and pop-up to schedule, keeps the network rotations and the interval between
// interstitials, holds the promotion settings the remote documents fill, and forwards the
// promotion actions to the pages and services that carry them out.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "game/game_types.h"

namespace dm {

class GameObject;

class AdManager : public Component {
 public:
  enum class GameCategory { Driving = 0, Simulation = 1, Action = 2, Racing = 3, Casual = 4, Tapping = 5, Match3 = 6, Other = 7 };
  enum class RewardType { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4 };
  enum class RewardDescType { WelcomeGift = 0, WatchVideo = 1, Sharing = 2, Rating = 3, Notification = 4, Other = 5 };
  // True when the video was watched to the end with a reward.
  using RewardVideoCallback = std::function<void(bool)>;

  static inline Ref<AdManager> instance;

  // ---- start-up and hand-over ----
  Ref<GameObject> Loading;  // loading overlay while the first scene waits for the menu
  GameCategory Game_Category = GameCategory::Racing;
  std::string MenuAdUrl;     // category document, from the endpoint and Game_Category at creation
  std::string AllCommonUrl;  // common document, from the endpoint at creation
  float menuAdDelay = 1.0f;  // seconds between the request to open the menu-ad page and its showing
  float menuWaitSeconds = 8.0f;  // the longest the first scene waits for the menu-ad picture
  int SessionCount = 0;      // earlier launches
  bool IsMenuLoaded = false;
  bool IsMenuAdOpened = false;

  // ---- promotion settings (the common and category documents overwrite them) ----
  int RateCoins = 500;
  int ShareCoins = 300;
  std::string RateDesc, ShareDesc;  // "" keeps the page's own text
  std::string ShareUrl;             // setting "share_url"; the document's "urlFB"
  TexturePtr menuAdImg;
  std::string MenuAdImgLink, MenuAdLinkTo, MgLink, ExitLink;
  std::vector<TexturePtr> MgImgList;
  std::vector<std::string> MgImgLinkList, MgLinkToList;

  // ---- rewards ----
  int RewardToWatchAnotherVideo = 1000;
  int VideoRewardCoins = 0;
  RewardType VideoRewardType = RewardType::Coins;
  RewardVideoCallback RewardSuccessEvent;

  // ---- page events, rotations and interstitial timing ----
  float PopUpDelayTime = 1.0f;
  std::vector<int> RatingPopInLevels, SharingPopInLevels;
  // Slot i is on when it holds i + 1: 0 menu-ad page, 1 level selection, 2 upgrade,
  // 3 level complete, 4 before level failed, 5 level failed.
  std::array<int, 6> AdInPages{1, 0, 0, 4, 0, 6};
  std::vector<int> RotationAdsList{1, 2, 3};       // 1, 2, 3: networks; 0: empty position
  std::vector<int> RotationVideoAdsList{1, 2, 3};
  int AdIndexAtRAdsList = -1;
  int AdIndexAtVideoRAdsList = -1;
  int RotationAdCheckCount = 0;
  int RotationVideoAdCheckCount = 0;
  int AdDelay = 90;              // seconds between two interstitials
  float LastAdShownTime = -90;   // game clock of the last interstitial
  float LsAdDelay = 2.0f;        // level-selection and upgrade pages
  float LcAdDelay = 1.5f;        // level complete
  float LfAdDelay = 1.5f;        // level failed
  float PreLfAdDelay = 0.5f;     // before level failed

  // The endpoint of the configuration documents: the setting "config_endpoint", by default
  // the sample documents bundled under assets/remote (a file: address).
  static std::string ConfigEndpoint();
  // The category document's file name ("Racing.xml"); "" for a category outside the table.
  static std::string CategoryFile(GameCategory category);

  // ---- start-up (ad_manager.cpp) ----
  void LoadFirstScene();
  void StartOpenMenuScene(float waitTime, bool IsFromXml);
  static bool isWifi_OR_Data_Availble();
  void GoToPush();

  // ---- forwarded actions (ad_manager_actions.cpp) ----
  void ShowToast(const std::string& msg);
  void ShowRatePopUp();
  void ShowSharePopUp();
  void ShowLeaderBoards();
  void ShowAchievements();
  void UnlockAchievements(int LvlNo);
  void SubmitScore(int score);
  void ShowMoreGames();
  void ShowSocialBtns();
  void HideSocialBtns();
  void ShowLCMoreGames();
  void HideLCMoreGames();
  void FacebookShare(int rewardCoins);
  void ShareIT();
  void FBLike(int rewardCoins);
  void YoutubeSubscribe(int rewardCoins);
  void TwitterFollow(int rewardCoins);
  void InstagramFollow(int rewardCoins);

  // ---- rewards (ad_manager_rewards.cpp) ----
  void ShowRewardVideo(int coins, RewardType type);
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
  void VideoWatchedSuccessfully(bool isRewarded);
  void AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);

  // ---- page events (ad_manager_pages.cpp) ----
  void RunActions(PageType CurrentPage, int LvlNo, int score);
  void ShowAd();
  void SetInitialAdIndex();
  void RequestAd();
  void RequestAdWithDelay();
  void RequestRewardVideo();
  bool CheckAndDisplayPopUp(int LvlNo);
  // One rotation advance over LIST from INDEX: up to three steps, skipping empty entries.
  static void AdvanceRotation(int& index, int& count, const std::vector<int>& list);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine OpenMenuScene(float waitTime, bool IsFromXml);
  Routine AddCoinsAfter(float waitTime, int coins, RewardDescType TypeofDesc);
  void OnSceneLoaded(int buildIndex);
  void OpenFollowLink(const char* settingKey, const char* fallback, std::string_view prefKey, int rewardCoins);
  // The entry at POSITION of LIST, or 0 when the list is shorter.
  static int EntryAt(const std::vector<int>& list, int position);

  int sceneListener_ = -1;
};

// Page-type names as the page-event log writes them ("LvlSelection", "LC", ...).
const char* PageTypeName(PageType page);

}  // namespace dm
