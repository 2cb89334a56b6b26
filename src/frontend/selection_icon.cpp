// Picker icons: collecting their siblings, the lock and the highlight, the press.
#include "frontend/selection_icon.h"

#include "engine/core/log.h"
#include "frontend/menu_manager.h"

namespace dm {

namespace {

// Without a menu, or with an index outside its list, the vehicle counts as not owned, so the icon
// shows its lock.
bool VehicleOwned(int index) {
  if (!MenuManager::mee) return false;
  const auto& list = MenuManager::mee->menuVehicles;
  return index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)].unlocked;
}

}  // namespace

void SelectionIcon::Awake() {
  Bind("OnClick", [this] { OnClick(); });
}

void SelectionIcon::Start() {
  Log::Info(Str("icon ", LevelNum, " unlocked ", VehicleOwned(LevelNum) ? "True" : "False"));
  AllIcons.clear();
  Transform* parent = transform()->parent();
  // The search starts two levels up, so it also finds icons under neighbouring parents. Without a
  // grandparent AllIcons stays empty.
  Transform* root = parent ? parent->parent() : nullptr;
  if (root) {
    for (SelectionIcon* icon : root->gameObject()->GetComponentsInChildren<SelectionIcon>()) AllIcons.emplace_back(icon);
  }
  for (const Ref<SelectionIcon>& icon : AllIcons) {
    if (icon && icon->Highlite) icon->Highlite->SetActive(false);
  }
  RefreshLock();
}

void SelectionIcon::RefreshLock() {
  if (Lock) Lock->SetActive(!VehicleOwned(LevelNum));
}

// Selects the vehicle, then moves the highlight. All collected icons are cleared before this one
// is lit, because the list can include this icon itself.
void SelectionIcon::OnClick() {
  if (MenuManager::mee) MenuManager::mee->UpdateCar(LevelNum);
  Log::Info(Str("SelectCar", LevelNum));
  for (const Ref<SelectionIcon>& icon : AllIcons) {
    if (icon && icon->Highlite) icon->Highlite->SetActive(false);
  }
  if (Highlite) Highlite->SetActive(true);
}

}  // namespace dm
