// The menu controller's frame: creation, the redraw dispatch, navigation with the screen
// fades, the prompt, the race-scene load, the two cameras and the pass-through actions.
#include "frontend/menu_manager.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/animation.h"
#include "engine/tween/tween.h"
#include "frontend/menu_widgets.h"
#include "frontend/player_data.h"
#include "frontend/pref_keys.h"

namespace dm {

using menu::EnableImage;
using menu::SetText;
using menu::Show;

// Runs the menu as a state machine: navigation methods change `state`, and UpdateUI draws whatever
// page `state` names when it runs. Some changes redraw at once. Others go through StartFade, whose
// routine covers the screen, invokes UpdateUI by name at the peak and then clears the screen
// again. Awake must bind those names before Start, because Start can already open the vehicle page
// and queue calls. The chosen vehicle index and the return-from-race flag are static and outlive
// the scene, while stored preferences supply what is unlocked.
const char* MenuManager::StateName(State s) {
  switch (s) {
    case State::Main: return "Main";
    case State::Settings: return "Settings";
    case State::TrackSelect: return "TrackSelect";
    case State::VehicleSelect: return "VehicleSelect";
    case State::Loading: return "Loading";
    case State::Customize: return "Customize";
  }
  return "?";
}

// Invoke and the fades find operations by these strings, so renaming a method means keeping its
// string in step with callers such as Invoke("SecondCameraActive").
void MenuManager::Awake() {
  mee = this;
  // Operations callable by name: delayed calls, the fade's redraw and scenarios' `call`.
  Bind("UpdateUI", [this] { UpdateUI(); });
  Bind("SecondCameraActive", [this] { SecondCameraActive(); });
  Bind("EnableMainMenuCamera", [this] { EnableMainMenuCamera(); });
  Bind("ShowPresentVehicle", [this] { ShowPresentVehicle(); });
  Bind("HidePreviousVehicle", [this] { HidePreviousVehicle(); });
  Bind("resetClick", [this] { resetClick(); });
  Bind("VehicleSelect", [this] { VehicleSelect(); });
  Bind("Settings", [this] { Settings(); });
  Bind("Customize", [this] { Customize(); });
  Bind("home", [this] { home(); });
  Bind("backmenu", [this] { backmenu(); });
  Bind("Back", [this] { Back(); });
  Bind("ClosePromptPanel", [this] { ClosePromptPanel(); });
  Bind("AcceptPrompt", [this] { AcceptPrompt(); });
  Bind("MoreGames", [this] { MoreGames(); });
  Bind("Achievments", [this] { Achievments(); });
  Bind("LeaderBoard", [this] { LeaderBoard(); });
  Bind("ShowRewarded", [this] { ShowRewarded(); });
  Bind("GiveReward", [this] { GiveReward(); });
  Bind("TrackSelect", [this] { TrackSelect(); });
  Bind("NextArrow", [this] { NextArrow(); });
  Bind("PreviousArrow", [this] { PreviousArrow(); });
  Bind("Play", [this] { Play(); });
  Bind("quickrace", [this] { quickrace(); });
  Bind("ChooseVehicle", [this] { ChooseVehicle(); });
  Bind("Buy", [this] { Buy(); });
  Bind("ApplyCustomization", [this] { ApplyCustomization(); });
  Bind("privacyPolicy", [this] { privacyPolicy(); });
}

// The creation sequence. It runs before the first frame's Update, once the scene has filled
// in the fields (Awake comes too early for that).
void MenuManager::Start() {
  // Recorded before VehicleSelect can start moving the camera, because RestoreMainView returns it
  // to this spot.
  if (MainMenuCamera) mainCameraHome = MainMenuCamera->transform()->position();
  Prefs::SetInt(PrefKeys::kUnlockedLevels, 25);
  // Must precede CheckForUnlockedVehiclesAndTracks, which passes flagged vehicles to
  // PlayerData::Unlock and then reads the flags back from the preferences.
  for (MenuVehicle& v : menuVehicles) v.unlocked = true;
  // Written only when missing, so a control type the player chose earlier survives.
  if (!Prefs::HasKey(PrefKeys::kMobileControlType)) Prefs::SetString(PrefKeys::kMobileControlType, PrefKeys::kControlTouch);
  if (Prefs::GetInt(PrefKeys::kUnlockedLevels) >= 5) Show(QuickLock, false);
  Application::SetScreenNeverSleeps(true);

  PlayerData::LoadCurrency();
  // The index may be out of range until it is clamped further down; CurrentVehicle returns null
  // for it meanwhile.
  if (Prefs::HasKey(PrefKeys::kSelectedVehicle)) vehicleIndex = Prefs::GetInt(PrefKeys::kSelectedVehicle);
  ReadSettings();
  CheckForUnlockedVehiclesAndTracks();

  mee = this;
  Time::SetTimeScale(1);  // a race may have left the game paused

  if (ComingForUpgrade) {
    Show(MainMenuCamera, false);
    state = State::VehicleSelect;
    VehicleSelect();
    // The flag is static, so left set it would open the vehicle page on the next visit to the menu
    // too.
    ComingForUpgrade = false;
    // Draws the vehicle page now instead of waiting for the peak of the fade that VehicleSelect
    // requested.
    UpdateUI();
    if (retryLevel) CurrentLevel = retryLevel();
  } else {
    state = State::Main;
  }
  if (fadeOnStart && screenFade) StartRoutine(ScreenFadeOut(fadeSpeed));

  // A stored index the showroom no longer has (a shorter list) shows the first vehicle.
  vehicleIndex = ClampedVehicleIndex(Prefs::GetInt(PrefKeys::kSelectedVehicle, 0));
  CycleVehicles();

  AttachSettingsHandlers();
  // -1 means nothing is selected; 0 cannot serve, since ID 0 is a real catalogue entry (the
  // factory item).
  selectedColorID = selectedRimID = selectedUpgradeID = -1;
  _autoRotate = autoRotateVehicles;

  if (!Prefs::HasKey(PrefKeys::LevelRecordKey(0))) {
    Prefs::SetInt(PrefKeys::LevelRecordKey(0), 30);
    for (int j = 1; j <= 29; ++j) Prefs::SetInt(PrefKeys::LevelRecordKey(j), 0);
  }
  // Runs after the first-time zeroing above, which would otherwise wipe these marks. With 25
  // unlocked levels, records 1 to 24 become 1 and later ones keep their stored value.
  for (int j = 1; j < Prefs::GetInt(PrefKeys::kUnlockedLevels); ++j) Prefs::SetInt(PrefKeys::LevelRecordKey(j), 1);
}

// With four vehicles, 3 comes back unchanged while 4 or -1 gives 0. An empty showroom also gives
// 0, without a warning, so callers still need CurrentVehicle's null check.
int MenuManager::ClampedVehicleIndex(int index) const {
  if (index >= 0 && index < static_cast<int>(menuVehicles.size())) return index;
  if (!menuVehicles.empty()) Log::Warning(Str("Stored vehicle ", index, " is not in the showroom; showing the first."));
  return 0;
}

void MenuManager::CheckForUnlockedVehiclesAndTracks() {
  Log::Info(Str("Tracks: ", menuTracks.size(), " UnlockedLevels: ", Prefs::GetInt(PrefKeys::kUnlockedLevels)));
  // With no stored count, 1 opens just the first track, since the test below is index < count.
  if (!Prefs::HasKey(PrefKeys::kUnlockedLevels)) Prefs::SetInt(PrefKeys::kUnlockedLevels, 1);
  for (MenuVehicle& v : menuVehicles) {
    if (v.unlocked) PlayerData::Unlock(v.resourceName);
    // The stored value has the last word: a vehicle the scene lists as locked comes out unlocked
    // if its preference is 1.
    v.unlocked = Prefs::GetInt(v.resourceName) == 1;
  }
  for (size_t i = 0; i < menuTracks.size(); ++i) {
    // A track bought with coins stays open: its level record says so.
    const int index = static_cast<int>(i);
    // With a count of 5, indices 0 to 4 are open, and index 7 is open only if its level record is
    // 1.
    menuTracks[i].unlocked = index < Prefs::GetInt(PrefKeys::kUnlockedLevels) ||
                             (index > 0 && Prefs::GetInt(PrefKeys::LevelRecordKey(index)) == 1);
  }
}

// Null for an empty showroom or an index out of range. The pointer leads into menuVehicles, so
// don't keep it across a change to that list.
MenuVehicle* MenuManager::CurrentVehicle() {
  if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(menuVehicles.size())) return nullptr;
  return &menuVehicles[static_cast<size_t>(vehicleIndex)];
}

MenuTrack* MenuManager::CurrentTrack() {
  if (trackIndex < 0 || trackIndex >= static_cast<int>(menuTracks.size())) return nullptr;
  return &menuTracks[static_cast<size_t>(trackIndex)];
}

void MenuManager::Update() {
  RotateVehicle();
  LerpStats();
}

// ---- redraw ----

void MenuManager::ShowOnly(State page) {
  // Each panel is set from the same comparison, so leaving a page needs no hiding code of its own.
  // The prompt panel is not touched here and stays up across a redraw.
  Show(mainPanel, page == State::Main);
  Show(particle, page == State::Main);
  Show(settingsPanel, page == State::Settings);
  Show(trackSelectPanel, page == State::TrackSelect);
  Show(vehicleSelectPanel, page == State::VehicleSelect);
  Show(loadingPanel, page == State::Loading);
  Show(customizePanel, page == State::Customize);
}

// Callers set `state` first. Shared widgets and panels are set before the switch, so a page's own
// part can still adjust them afterwards.
void MenuManager::UpdateUI() {
  const std::string balance = BalanceText(PlayerData::currency);
  SetText(playerCurrency, balance);
  SetText(LS_Currency, balance);
  SetText(Settings_Currency, balance);

  EnableImage(cart, state == State::Customize);
  const bool arrows = state == State::TrackSelect || state == State::VehicleSelect;
  menu::ShowWidget(nextArrow, arrows);
  menu::ShowWidget(prevArrow, arrows);
  Show(vehicleStats, state == State::VehicleSelect || state == State::Customize);

  ShowOnly(state);
  switch (state) {
    case State::Main:
      Show(SecondCamera, false);
      SetText(itemPrice, "");
      EnableImage(locked, false);
      RestoreMainView();
      break;
    case State::Settings:
      SetText(menuState, "SETTINGS");
      break;
    case State::TrackSelect:
      TrackPagePart();
      break;
    case State::VehicleSelect:
      VehiclePagePart();
      break;
    case State::Loading:
      Log::Info("call loading state");
      break;
    case State::Customize:
      CustomizePagePart();
      break;
  }
}

// ---- navigation ----

void MenuManager::StartFade(const std::string& operation) {
  // The operation must be a name bound in Awake, because the fade passes it to Invoke.
  if (fadeOnStart && screenFade) StartRoutine(ScreenFadeInOut(fadeSpeed, operation));
}

// The state changes at once but the page is redrawn at the fade's peak, about 2 s later at the
// default fadeSpeed of 0.5. The camera switch has its own 0.67 s timer.
void MenuManager::VehicleSelect() {
  ButtonSFX();
  if (MainMenuCamera) {
    // Stops the sway from competing with the tween for the camera; RestoreMainView turns it back
    // on.
    if (auto* animation = MainMenuCamera->GetComponent<Animation>()) animation->SetEnabled(false);
    Tween::MoveTo(MainMenuCamera.Get(), Axes::Z(-75), {.time = 1.5f});
  }
  state = State::VehicleSelect;
  StartFade("UpdateUI");
  Invoke("SecondCameraActive", 0.67f);
}

// Acts as a toggle. The previous page is saved only on the way in, so a second press cannot record
// Settings as the page to return to.
void MenuManager::Settings() {
  ButtonSFX();
  if (state == State::Settings) {
    state = previousState;
  } else {
    previousState = state;
    state = State::Settings;
  }
  UpdateUI();
}

void MenuManager::Customize() {
  ButtonSFX();
  state = State::Customize;
  UpdateUI();
}

void MenuManager::home() {
  state = State::Main;
  UpdateUI();
}

void MenuManager::backmenu() {
  Show(mainPanel, true);
  Show(particle, true);
  Show(vehicleSelectPanel, false);
}

// Only `state` changes here, and the redraw follows at the fade's peak. While loading, the state
// is left alone, so Back does not leave that page.
void MenuManager::Back() {
  ButtonSFX();
  Log::Info(Str("Back from ", StateName(state)));
  switch (state) {
    case State::Main:
      Application::Quit();
      break;
    case State::Settings:
      state = previousState;
      break;
    case State::TrackSelect:
      state = State::VehicleSelect;
      Invoke("SecondCameraActive", 0.67f);
      vehicleIndex = ClampedVehicleIndex(Prefs::GetInt(PrefKeys::kSelectedVehicle));
      break;
    case State::VehicleSelect:
      state = State::Main;
      break;
    case State::Loading:
      break;
    case State::Customize:
      // Puts the original paint and rims back and empties the cart, so an unbought preview does
      // not stay on the truck.
      RevertCustomizationChanges();
      state = State::VehicleSelect;
      break;
  }
  StartFade("UpdateUI");
}

// ---- fades ----

Routine MenuManager::ScreenFadeOut(float speed) {
  if (!screenFade) co_return;
  float alpha = screenFade->color().a;
  // An image that is already partly visible belongs to another fade, so this one leaves it alone.
  if (alpha > 0) co_return;
  alpha = 1;
  screenFade->SetAlpha(alpha);
  // The speed must be positive or the loop never ends. At 0.5 it takes about 2 s, and the last
  // step lands at or below 0.
  while (alpha > 0) {
    co_await NextFrame{};
    // The image can go away while the routine waits, so it is checked again after each wait.
    if (!screenFade) co_return;
    alpha -= Time::deltaTime() * speed;
    screenFade->SetAlpha(alpha);
  }
}

// The operation is taken by value because the routine outlives the call that started it; a
// reference could dangle by the time Invoke reads it. Requests dropped during a running fade still
// count if they changed `state` before the peak, since UpdateUI reads it only then.
Routine MenuManager::ScreenFadeInOut(float speed, std::string operation) {
  if (!screenFade) co_return;
  float alpha = screenFade->color().a;
  if (alpha > 0) co_return;  // another fade is running: only the first of a burst redraws
  while (alpha < 1) {
    // Raised before the wait, so a fade starting on a later frame finds a visible image and gives
    // up.
    alpha += Time::deltaTime() * speed;
    screenFade->SetAlpha(alpha);
    co_await NextFrame{};
    if (!screenFade) co_return;
  }
  Invoke(operation, 0.01f);
  // Keeps the screen covered while the operation, due 0.01 s from now, changes the page behind it.
  co_await Seconds(0.3f);
  while (alpha > 0) {
    if (!screenFade) co_return;
    alpha -= Time::deltaTime() * speed;
    screenFade->SetAlpha(alpha);
    co_await NextFrame{};
  }
}

// ---- prompt ----

void MenuManager::CreatePromptPanel(const std::string& title, const std::string& body) {
  SetText(promptTitle, title);
  SetText(promptText, body);
  Show(promptPanel, true);
}

// Old listeners go first, or one click would also run the action of an earlier prompt. Without
// `confirm` the prompt is a plain notice: accept just closes it and cancel is hidden.
void MenuManager::WirePrompt(bool confirm) {
  if (accept) {
    accept->onClick.RemoveAllListeners();
    if (confirm) {
      accept->onClick.AddListener([this] { AcceptPrompt(); });
    } else {
      accept->onClick.AddListener([this] { ClosePromptPanel(); });
    }
  }
  if (cancel) {
    cancel->gameObject()->SetActive(confirm);
    cancel->onClick.RemoveAllListeners();
    if (confirm) cancel->onClick.AddListener([this] { ClosePromptPanel(); });
  }
}

void MenuManager::ClosePromptPanel() {
  Show(promptPanel, false);
  // Reverting before the redraw lets the page show an empty cart. If no preview is pending, the
  // saved textures are null and the materials stay as they are.
  RevertCustomizationChanges();
  UpdateUI();
}

// ---- race-scene load ----

Routine MenuManager::LoadScene() {
  const MenuTrack* track = CurrentTrack();
  // The name is copied, and no track gives an empty one. The track pointer is not used after the
  // first wait.
  const std::string scene = track ? track->sceneName : std::string();
  Log::Info("LoadScene" + scene);
  async = SceneManager::LoadSceneAsync(scene);
  if (!async) {
    // An unknown scene would leave the player on the loading page for good.
    Log::Error(Str("Race scene '", scene, "' is not in the build; back to the vehicle page."));
    state = State::VehicleSelect;
    UpdateUI();
    co_return;
  }
  while (!async->IsDone()) {
    if (loadingBar) loadingBar->SetFillAmount(async->progress);
    co_await NextFrame{};
  }
  // The loop ends without showing the final progress, so the bar is filled here.
  if (loadingBar) loadingBar->SetFillAmount(1);
}

// ---- cameras ----

void MenuManager::SecondCameraActive() {
  Show(MainMenuCamera, false);
  Show(SecondCamera, true);
}

// The main page has its wide, slowly swaying view back after the showroom's close-up.
void MenuManager::RestoreMainView() {
  EnableMainMenuCamera();
  if (!MainMenuCamera) return;
  // Must come before SetPosition, or a tween still running from VehicleSelect would pull the
  // camera away again.
  Tween::Stop(MainMenuCamera.Get());
  MainMenuCamera->transform()->SetPosition(mainCameraHome);
  if (auto* animation = MainMenuCamera->GetComponent<Animation>()) animation->SetEnabled(true);
}

void MenuManager::EnableMainMenuCamera() {
  Show(MainMenuCamera, true);
  Show(SecondCamera, false);
}

// ---- pass-through ----

void MenuManager::ButtonSFX() {
  if (links.playClick) links.playClick();
}

void MenuManager::MoreGames() {
  Log::Info("mGames");
  if (links.showMoreGames) links.showMoreGames();
}

void MenuManager::Achievments() {
  if (links.showAchievements) links.showAchievements();
}

void MenuManager::LeaderBoard() {
  if (links.showLeaderBoards) links.showLeaderBoards();
}

void MenuManager::ShowRewarded() {
  if (links.showRewarded) links.showRewarded(0);
}

void MenuManager::GiveReward() {
  Log::Info("...");
  if (links.grantCoins) {
    links.grantCoins(1000);
  } else {
    // Without the hook the balance is raised here first, because UpdateCoins only saves what
    // PlayerData already holds.
    PlayerData::currency += 1000;
    UpdateCoins(1000);
  }
  UpdateUI();
}

// The amount is ignored; add it to PlayerData::currency before calling.
void MenuManager::UpdateCoins(int) { PlayerData::SaveCurrency(); }

}  // namespace dm
