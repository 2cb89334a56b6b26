// The hub's creation, start and the hand-over from the first scene to the menu scene.
#include "promo/ad_manager.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/net/web_request.h"
#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"
#include "promo/menu_ad_page.h"
#include "promo/welcome_gift_page.h"

namespace dm {
namespace {
// Takes the promotion hub from creation to the menu scene. Awake registers the instance, builds
// the document addresses and binds operations by name; Start then enters LoadFirstScene, which
// either opens the welcome gift or schedules the menu. OpenMenuScene can be scheduled more than
// once, and IsMenuLoaded lets only the first routine to finish waiting load the scene. The scene
// listener, registered while the component is enabled, then hides the loading overlay and may open
// the menu-ad page.
constexpr int kMenuBuildIndex = 1;
}  // namespace

std::string AdManager::ConfigEndpoint() {
  return Settings::GetString("config_endpoint", WebRequest::FileUrl(Resources::AssetPath("remote")));
}

// The file name does not always match the enumerator: Other gives "Innovative.xml". The return
// after the switch covers values outside the enum.
std::string AdManager::CategoryFile(GameCategory category) {
  switch (category) {
    case GameCategory::Driving: return "Driving.xml";
    case GameCategory::Simulation: return "Simulation.xml";
    case GameCategory::Action: return "Action.xml";
    case GameCategory::Racing: return "Racing.xml";
    case GameCategory::Casual: return "Casual.xml";
    case GameCategory::Tapping: return "Tapping.xml";
    case GameCategory::Match3: return "Match3.xml";
    case GameCategory::Other: return "Innovative.xml";
  }
  return "";
}

void AdManager::Awake() {
  instance = this;
  // The first interstitial of the run is never held back by the interval.
  LastAdShownTime = static_cast<float>(-AdDelay);
  const std::string endpoint = ConfigEndpoint();
  AllCommonUrl = endpoint + "/ads2018/allcomman.xml";
  const std::string file = CategoryFile(Game_Category);
  // Without a category file the whole address stays empty instead of ending at a bare folder.
  MenuAdUrl = file.empty() ? "" : endpoint + "/Quendil/categoryxmls/" + file;
  // A ShareUrl that is already filled is kept; the setting is read only for an empty one.
  if (ShareUrl.empty()) ShareUrl = Settings::GetString("share_url", "https://quendil.example/dustmark");
  Bind("ShowAd", [this] { ShowAd(); });
  Bind("RequestAdWithDelay", [this] { RequestAdWithDelay(); });
  Bind("ShowRatePopUp", [this] { ShowRatePopUp(); });
  Bind("ShowSharePopUp", [this] { ShowSharePopUp(); });
  Bind("LoadFirstScene", [this] { LoadFirstScene(); });
  Bind("ShowMoreGames", [this] { ShowMoreGames(); });
  Bind("ShowLeaderBoards", [this] { ShowLeaderBoards(); });
  Bind("ShowAchievements", [this] { ShowAchievements(); });
  Bind("GoToPush", [this] { GoToPush(); });
}

void AdManager::OnEnable() {
  sceneListener_ = SceneManager::AddSceneLoadedListener([this](const Scene& s) { OnSceneLoaded(s.buildIndex); });
}

void AdManager::OnDisable() {
  // -1 stands for no registered listener, so a repeated disable removes nothing.
  if (sceneListener_ >= 0) SceneManager::RemoveSceneLoadedListener(sceneListener_);
  sceneListener_ = -1;
}

void AdManager::Start() {
  if (Loading) Loading->SetActive(true);
  LoadFirstScene();
  SessionCount = Prefs::GetInt(PrefKeys::kSessionCount, 0);
  // Stores one more than it keeps: on the first launch SessionCount stays 0 and 1 is saved.
  Prefs::SetInt(PrefKeys::kSessionCount, SessionCount + 1);
  gameObject()->SetName("AdManager");
  SetInitialAdIndex();
}

void AdManager::LoadFirstScene() {
  if (Loading) Loading->SetActive(false);
  if (!Prefs::HasKey(PrefKeys::kIsGotWelcomeGift)) {
    Log::Info("------Give welcome gift");
    // Written before the page opens, so the call made when the page closes finds the key and goes
    // on to the menu instead of opening the gift again.
    Prefs::SetString(PrefKeys::kIsGotWelcomeGift, PrefKeys::kFlagTrue);
    if (WelcomeGiftPage::instance) {
      WelcomeGiftPage::instance->Open();
      return;  // the page runs LoadFirstScene again when it closes
    }
    // Without the page nothing would ever close it: go on to the menu.
    Log::Warning("No welcome-gift page in the first scene; going on to the menu.");
  }
  if (IsMenuLoaded) return;
  Log::Info("------OpenMenuScene");
  if (Loading) Loading->SetActive(true);
  // A picture that is already there needs no wait; otherwise menuWaitSeconds, 8 by default, is the
  // delay.
  StartOpenMenuScene(menuAdImg ? 0.0f : menuWaitSeconds, false);
}

void AdManager::StartOpenMenuScene(float waitTime, bool IsFromXml) {
  StartRoutine(OpenMenuScene(waitTime, IsFromXml), "OpenMenuScene");
}

Routine AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
  co_await Seconds(waitTime);
  if (IsMenuLoaded) co_return;  // the other routine came first
  Log::Info(Str("-------- CallToOpenMenuScene IsFromXml=", IsFromXml ? "True" : "False"));
  SceneManager::LoadScene(kMenuBuildIndex);
  // No co_await lies between the check above and this assignment, so another waiting routine
  // cannot resume in between and load the scene a second time.
  IsMenuLoaded = true;
}

void AdManager::OnSceneLoaded(int buildIndex) {
  if (buildIndex != kMenuBuildIndex) return;
  if (Loading) Loading->SetActive(false);
  // Slot 0 is on when it holds 1. The flag is set only when the page really opens, so a menu load
  // without the picture leaves the page for a later load, and once shown it is not opened here
  // again.
  if (AdInPages[0] == 1 && menuAdImg && !IsMenuAdOpened && MenuAdPage::instance) {
    MenuAdPage::instance->Open();
    IsMenuAdOpened = true;
  }
}

bool AdManager::isWifi_OR_Data_Availble() {
  return Application::internetReachability() != Application::NetworkReachability::NotReachable;
}

void AdManager::GoToPush() { SceneManager::LoadScene("PushController"); }

// With no default label, compilers can warn when a new PageType has no name here; a value outside
// the enum gives "Unknown".
const char* PageTypeName(PageType page) {
  switch (page) {
    case PageType::Menu: return "Menu";
    case PageType::LvlSelection: return "LvlSelection";
    case PageType::Upgrade: return "Upgrade";
    case PageType::InGame: return "InGame";
    case PageType::LC: return "LC";
    case PageType::LF: return "LF";
    case PageType::PreLF: return "PreLF";
  }
  return "Unknown";
}

}  // namespace dm
