// The settings page: the stored settings read at creation, the widget handlers attached
// afterwards, and the steering group that always keeps exactly one mode selected.
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "frontend/menu_manager.h"
#include "frontend/pref_keys.h"

namespace dm {

namespace {

// The graphics level a device of this much graphics memory (MB) is given.
int LevelForMemory(int megabytes) {
  if (megabytes >= 601) return 2;
  if (megabytes >= 257) return 1;
  return 0;
}

}  // namespace

void MenuManager::ReadSettings() {
  // Set before the handler is attached, so nothing is written back.
  if (masterVolume) masterVolume->SetValueWithoutNotify(Prefs::GetFloat(PrefKeys::kMasterVolume, 1.0f));
  if (Prefs::HasKey(PrefKeys::kGraphicLevel)) {
    const int level = LevelForMemory(SystemInfo::graphicsMemorySize());
    Prefs::SetInt(PrefKeys::kGraphicLevel, level);
    SetGraphicsQuality(level);
  }
  if (Prefs::HasKey(PrefKeys::kPlayerName) && playerName) playerName->SetTextWithoutNotify(Prefs::GetString(PrefKeys::kPlayerName));
  if (mobileAutoAcceleration)
    mobileAutoAcceleration->SetIsOnWithoutNotify(Prefs::GetString(PrefKeys::kAutoAcceleration) == PrefKeys::kAutoAccelerationOn);
  if (mobileTouchSteer) mobileTouchSteer->SetIsOnWithoutNotify(Prefs::GetString(PrefKeys::kMobileControlType) == PrefKeys::kControlTouch);
  if (mobileTiltSteer) mobileTiltSteer->SetIsOnWithoutNotify(Prefs::GetString(PrefKeys::kMobileControlType) == PrefKeys::kControlTilt);
  if (mobileSteeringWheel)
    mobileSteeringWheel->SetIsOnWithoutNotify(Prefs::GetString(PrefKeys::kMobileControlType) == PrefKeys::kControlSteer);
}

void MenuManager::AttachSettingsHandlers() {
  if (masterVolume) masterVolume->onValueChanged.AddListener([this](float) { SetMasterVolFromSlider(); });
  if (playerName) playerName->onEndEdit.AddListener([this](const std::string&) { SetPlayerNameFromInputField(); });
  if (graphicLevel) {
    graphicLevel->onValueChanged.AddListener([this](int) { GetGrahicLevelFromDropdown(); });
    graphicLevel->SetValue(QualitySettings::GetQualityLevel());
  }
  if (mobileAutoAcceleration) mobileAutoAcceleration->onValueChanged.AddListener([this](bool) { ToggleAutoAccel(); });
  // The steering toggles are attached only now, after they were set from the store, so the
  // player's stored mode is kept: no toggle changes while it is being set up.
  if (mobileTouchSteer) mobileTouchSteer->onValueChanged.AddListener([this](bool on) { ToggleTouchControl(on); });
  if (mobileTiltSteer) mobileTiltSteer->onValueChanged.AddListener([this](bool on) { ToggleTiltControl(on); });
  if (mobileSteeringWheel) mobileSteeringWheel->onValueChanged.AddListener([this](bool on) { ToggleSteeringControl(on); });
}

void MenuManager::SetMasterVolFromSlider() {
  if (masterVolume) Prefs::SetFloat(PrefKeys::kMasterVolume, masterVolume->value());
  if (links.applyVolume) links.applyVolume();
}

void MenuManager::SetPlayerNameFromInputField() {
  if (playerName) Prefs::SetString(PrefKeys::kPlayerName, playerName->text());
}

void MenuManager::GetGrahicLevelFromDropdown() {
  if (graphicLevel) SetGraphicsQuality(graphicLevel->value());
}

void MenuManager::SetGraphicsQuality(int level) {
  // The engine runs at its lowest level whatever is chosen; the choice is only stored.
  (void)applyExpensiveGraphicChanges;
  QualitySettings::SetQualityLevel(0);
  Prefs::SetInt(PrefKeys::kGraphicLevel, level);
}

// The argument is ignored: a toggle switched off turns itself on again, so the three act as
// a group with exactly one selected. Their own notices are kept quiet while they are set.
void MenuManager::SetSteering(std::string_view mode) {
  ButtonSFX();
  if (mobileTouchSteer) mobileTouchSteer->SetIsOnWithoutNotify(mode == PrefKeys::kControlTouch);
  if (mobileTiltSteer) mobileTiltSteer->SetIsOnWithoutNotify(mode == PrefKeys::kControlTilt);
  if (mobileSteeringWheel) mobileSteeringWheel->SetIsOnWithoutNotify(mode == PrefKeys::kControlSteer);
  Prefs::SetString(PrefKeys::kMobileControlType, mode);
}

void MenuManager::ToggleTouchControl(bool) { SetSteering(PrefKeys::kControlTouch); }
void MenuManager::ToggleTiltControl(bool) { SetSteering(PrefKeys::kControlTilt); }
void MenuManager::ToggleSteeringControl(bool) { SetSteering(PrefKeys::kControlSteer); }

void MenuManager::ToggleAutoAccel() {
  const bool on = mobileAutoAcceleration && mobileAutoAcceleration->isOn();
  Prefs::SetString(PrefKeys::kAutoAcceleration, on ? PrefKeys::kAutoAccelerationOn : PrefKeys::kAutoAccelerationOff);
}

void MenuManager::privacyPolicy() {
  ButtonSFX();
  if (!Application::OpenURL(privacyPolicyUrl)) Log::Warning("The privacy-policy address is not an http or https link.");
}

}  // namespace dm
