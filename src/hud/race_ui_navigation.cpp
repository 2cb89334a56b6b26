// The race display at a race's end and when it is left: finished and fail texts, pause, the
// panels' buttons (restart, exit, next level, home, retries, share, more games) and the help.
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "frontend/menu_manager.h"
#include "hud/race_ui.h"
#include "promo/ad_manager.h"
#include "promo/admanager.h"
#include "race/levelmanager.h"
#include "race/race_manager.h"

namespace dm {

namespace {

// Handles the buttons and texts for the end of a race and for leaving it. Most handlers here end
// in a scene load, either of the active scene to race again or of menuScene. What the menu does
// next is passed through static MenuManager state, which has to outlive the change of scene. Time
// scale is shared as well: the help popup sets it to 0, and several exits set it back to 1.
void ShowInterstitial() {
  if (admanager::instance) admanager::instance->ShowGenericVideoAd();
}

// Switches off every active UI element below NODE, keeping KEEP and what is below it.
void SwitchOffBelow(Transform* node, const GameObject* keep) {
  // The walk goes on into objects just switched off and into those without a RectTransform, so
  // nested elements lose their own active flag too. Switching a parent back on later does not
  // bring them back.
  for (Transform* child : node->children()) {
    GameObject* go = child->gameObject();
    if (go == keep) continue;
    if (go->activeSelf() && go->GetComponent<RectTransform>()) go->SetActive(false);
    SwitchOffBelow(child, keep);
  }
}

}  // namespace

void RaceUI::SetFailRace(const std::string& title, const std::string& reason) {
  RaceDisplay::SetFailRace(title, reason);
  if (failTitle) failTitle->SetText(title);
  if (failReason) failReason->SetText(reason);
}

void RaceUI::SetFinishedText(const std::string& word) {
  RaceDisplay::SetFinishedText(word);
  if (racingUI.finishedText) racingUI.finishedText->SetText(word);
}

void RaceUI::DisableRacePanelChildren() {
  // Without a finished text there is nothing to keep, so the panel is left as it is instead of
  // being emptied.
  if (!racingUI.finishedText || !racePanel) return;
  SwitchOffBelow(racePanel->transform(), racingUI.finishedText->gameObject());
}

void RaceUI::PauseResume() {
  if (RaceManager::instance) RaceManager::instance->PauseRace();
}

void RaceUI::Restart() {
  // A paused race goes through PauseResume before the load is requested; any other state goes
  // straight on.
  if (RaceManager::instance && RaceManager::instance->_raceState == RaceState::Paused) PauseResume();
  const std::string scene = SceneManager::GetActiveScene().name;
  if (fadeOnExit && screenFade) {
    // The fade routine is handed the scene name, and nothing is loaded here; without a fade the
    // load is requested at once.
    StartRoutine(ScreenFadeIn(2 * fadeSpeed, true, scene));
  } else {
    LoadScene(scene);
  }
}

void RaceUI::Exit() {
  if (RaceManager::instance && RaceManager::instance->_raceState == RaceState::Paused) PauseResume();
  if (fadeOnExit && screenFade) {
    StartRoutine(ScreenFadeIn(2 * fadeSpeed, true, menuScene));
  } else {
    LoadScene(menuScene);
  }
}

void RaceUI::NextLevel() {
  MenuManager::ComingForUpgrade = true;
  LoadScene(menuScene);
}

void RaceUI::HomeNow() {
  Log::Info("Home");
  Time::SetTimeScale(1);
  MenuManager::ComingForUpgrade = false;
  if (MenuManager::mee) MenuManager::mee->state = MenuManager::State::Main;
  ShowInterstitial();
  LoadScene(menuScene);
}

// Retry here goes back through the menu with the upgrade flag set, while Pause_RetryClicked
// reloads the running scene.
void RaceUI::Trucks_RetryClicked() {
  ShowInterstitial();
  Log::Error("Ttrack index afer clicking on retry btn::" + std::to_string(Levelmanager::RetryLevelNum));
  MenuManager::ComingForUpgrade = true;
  LoadScene(menuScene);
}

void RaceUI::Pause_RetryClicked() {
  LoadScene(SceneManager::GetActiveScene().name);
  Time::SetTimeScale(1);
  ShowInterstitial();
}

void RaceUI::Pause_MenuClicked() {
  Time::SetTimeScale(1);
  LoadScene(menuScene);
  MenuManager::ComingForUpgrade = true;
}

void RaceUI::Share() {
  if (AdManager::instance) AdManager::instance->FacebookShare(0);
}

void RaceUI::MoreGames() {
  // AdManager and the admanager used by ShowInterstitial are two names that differ only in case,
  // each with its own instance.
  if (AdManager::instance) AdManager::instance->ShowMoreGames();
}

void RaceUI::EnableHelpPopups() {
  Time::SetTimeScale(0);
  if (HelpPopups) HelpPopups->SetActive(true);
}

void RaceUI::HelpPopup_ContinueBtnClicked() {
  // Sets normal speed rather than a remembered one, so a time scale other than 1 from before the
  // popup is lost.
  Time::SetTimeScale(1);
  if (HelpPopups) HelpPopups->SetActive(false);
}

}  // namespace dm
