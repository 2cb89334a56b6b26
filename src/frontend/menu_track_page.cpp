// The track page: opening it, its part of the redraw, the level arrows, the race-setting
// selectors, and the three launchers that write the race preferences and load the race.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "frontend/menu_manager.h"
#include "frontend/menu_widgets.h"
#include "frontend/player_data.h"
#include "frontend/pref_keys.h"
#include "game/game_names.h"

namespace dm {

using menu::EnableImage;
using menu::SetText;
using menu::Show;

void MenuManager::TrackSelect() {
  if (QuickRace) {
    // Quick race: one opponent, one lap, the current track; no interstitial, no lock tests.
    Log::Info(Str("state before", StateName(state)));
    WriteRacePreferences(true);
    state = State::Loading;
    Show(loadingPanel, true);
    Log::Info(Str("state after", StateName(state)));
    StartRoutine(LoadScene());
    return;
  }
  const MenuVehicle* v = CurrentVehicle();
  if (!v || !v->unlocked) {
    Log::Info("Locked");
    return;
  }
  ButtonSFX();
  const int unlockedLevels = Prefs::GetInt(PrefKeys::kUnlockedLevels);
  // The highest unlocked level, held inside the list when the list is shorter.
  trackIndex = std::clamp(unlockedLevels - 1, 0, std::max(0, static_cast<int>(menuTracks.size()) - 1));
  Log::Info(Str("clevel ", unlockedLevels));
  StartFade("UpdateUI");
  state = State::TrackSelect;
  Log::Info("Come Here");
}

void MenuManager::TrackPagePart() {
  if (links.pageEvent) links.pageEvent(PageType::LvlSelection, CurrentLevel, 0);
  Show(SecondCamera, false);
  MenuTrack* t = CurrentTrack();
  if (!t) {
    Log::Warning("The track page has no tracks to show.");
    return;
  }
  Log::Info(Str("track ", trackIndex, " unlocked ", t->unlocked ? "True" : "False"));
  SetText(trackName, t->name);
  SetText(trackLength, std::to_string(trackIndex + 1));
  if (trackImage && t->image) trackImage->sprite = t->image;
  SetText(raceType, std::string(RaceTypeName(t->raceType)));
  SetText(lapCount, std::to_string(t->laps));
  SetText(aiCount, std::to_string(t->aiCount));
  SetText(aiDifficultyText, std::string(AiDifficultyName(t->aiDifficulty)));
  SetText(Levelrewardtxt, " " + std::to_string(t->price));
  EnableImage(locked, !t->unlocked);
  menu::ShowWidget(buyTrackButton, !t->unlocked);
  // A locked level shows its price, a greyed picture and a race button that cannot be pressed.
  SetText(trackPrice, t->unlocked ? "" : BalanceText(t->price));
  if (trackImage) trackImage->SetColor(t->unlocked ? Color::White() : Color::Bytes(110, 110, 120));
  if (playButton) playButton->SetInteractable(TrackAdmitted(trackIndex));
  const std::string bestKey = PrefKeys::BestTimeKey(t->sceneName);
  SetText(bestTime, Prefs::HasKey(bestKey) ? Prefs::GetString(bestKey) : "--:--:--");
  SetText(menuState, "TRACK SELECT");
  if (t->unlocked) {
    CurrentLevel = trackIndex + 1;
    CurrentLevelReward = t->price;
  }
}

// The arrows serve both pages: levels here, vehicles on the showroom page.
void MenuManager::NextArrow() {
  if (state != State::TrackSelect) {
    ArrowStep(true);
    return;
  }
  ButtonSFX();
  const int count = static_cast<int>(menuTracks.size());
  if (trackIndex < count - 1) {
    ++trackIndex;
    Log::Info(Str(trackIndex));
  } else {
    trackIndex = 0;
  }
  // The shared press guard is re-armed, though this page does not consult it.
  Invoke("resetClick", 0.8f);
  ObjClik = false;
  UpdateUI();
}

void MenuManager::PreviousArrow() {
  if (state != State::TrackSelect) {
    ArrowStep(false);
    return;
  }
  ButtonSFX();
  const int count = static_cast<int>(menuTracks.size());
  trackIndex = trackIndex <= 0 ? count - 1 : trackIndex - 1;
  Invoke("resetClick", 0.8f);
  ObjClik = false;
  UpdateUI();
}

void MenuManager::AdjustRaceType(int step) {
  raceTypeIndex = std::clamp(raceTypeIndex + step, 1, raceTypes);
  if (MenuTrack* t = CurrentTrack(); t && raceTypeIndex <= 7) t->raceType = static_cast<RaceType>(raceTypeIndex - 1);
  UpdateUI();
}

void MenuManager::AdjustLaps(int step) {
  if (MenuTrack* t = CurrentTrack()) t->laps = std::clamp(t->laps + step, 1, 1000);
  UpdateUI();
}

void MenuManager::AdjustAiCount(int step) {
  if (MenuTrack* t = CurrentTrack()) t->aiCount = std::clamp(t->aiCount + step, 0, maxOpponents);
  UpdateUI();
}

void MenuManager::AdjustAiDifficulty(int step) {
  aiDiffIndex = std::clamp(aiDiffIndex + step, 1, 4);
  if (MenuTrack* t = CurrentTrack()) t->aiDifficulty = static_cast<AiDifficulty>(aiDiffIndex - 1);
  UpdateUI();
}

void MenuManager::WriteRacePreferences(bool quick) {
  const MenuVehicle* v = CurrentVehicle();
  const MenuTrack* t = CurrentTrack();
  if (!v || !t) {
    Log::Error("No vehicle or no track to race with; the race preferences are left as they were.");
    return;
  }
  Prefs::SetInt(PrefKeys::kSelectedVehicle, vehicleIndex);
  Log::Info(Str(v->resourceName, " Selected vehicle ", vehicleIndex));
  Prefs::SetString(PrefKeys::kPlayerVehicle, v->resourceName);
  Prefs::SetString(PrefKeys::kRaceType, RaceTypeName(t->raceType));
  Prefs::SetString(PrefKeys::kAiDifficulty, AiDifficultyName(t->aiDifficulty));
  Prefs::SetInt(PrefKeys::kOpponents, quick ? 1 : t->aiCount);
  Prefs::SetInt(PrefKeys::kLaps, quick ? 1 : t->laps);
  Prefs::SetInt(PrefKeys::kMVehicleIndex, vehicleIndex);
}

// Levels below "UnlockedLevels" are open, and so is a track bought with coins.
bool MenuManager::TrackAdmitted(int index) const {
  if (index < Prefs::GetInt(PrefKeys::kUnlockedLevels)) return true;
  return index >= 0 && index < static_cast<int>(menuTracks.size()) && menuTracks[static_cast<size_t>(index)].unlocked;
}

void MenuManager::Play() {
  const int unlockedLevels = Prefs::GetInt(PrefKeys::kUnlockedLevels);
  Log::Info(Str("MLevell ", unlockedLevels));
  Log::Info(Str("MLevel ", unlockedLevels, " ", trackIndex));
  if (!TrackAdmitted(trackIndex)) {
    Log::Info("Locked");
    return;
  }
  state = State::Loading;
  if (links.showInterstitial) links.showInterstitial();
  UpdateUI();
  WriteRacePreferences(false);
  StartRoutine(LoadScene());
}

void MenuManager::quickrace() {
  QuickRace = true;
  VehicleSelect();
}

void MenuManager::ChooseVehicle() {
  if (QuickRace) {
    Log::Info("not quick race");
    return;
  }
  WriteRacePreferences(false);
  StartRoutine(LoadScene());
  Back();
  state = State::Loading;
  Show(loadingPanel, true);
  Log::Info("Chooose");
}

}  // namespace dm
