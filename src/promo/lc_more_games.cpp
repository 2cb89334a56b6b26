// The promoted-game tiles and their rotation.
#include "promo/lc_more_games.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/prefs/prefs.h"
#include "frontend/pref_keys.h"
#include "promo/ad_manager.h"

namespace dm {

// Shows one promoted-game tile per opening and remembers its index in prefs, so the rotation
// carries on across runs. CreateMGList puts the hub's pictures on the tiles and sets the count
// that SetMGList wraps at. Open hides every tile before SetMGList shows the next.
void LCMoreGames::Publish() {
  instance = this;
  IsCreatedMGList = false;
  Bind("Close", [this] { Close(); });
}

void LCMoreGames::CreateMGList(int count) {
  MgListCount = count;
  IsCreatedMGList = true;
  if (!AdManager::instance) return;
  const auto& pictures = AdManager::instance->MgImgList;
  // Stops at the shorter list, so spare pictures or spare tiles are ignored.
  for (size_t i = 0; i < pictures.size() && i < MGList.size(); ++i) {
    if (MGList[i]) MGList[i]->sprite = pictures[i];
  }
}

void LCMoreGames::Open() {
  if (!AdManager::instance || AdManager::instance->MgImgList.empty()) return;
  Show();
  for (auto& tile : MGList) {
    if (tile) tile->gameObject()->SetActive(false);
  }
  SetMGList();
}

void LCMoreGames::SetMGList() {
  if (MGList.empty()) return;
  int i = Prefs::GetInt(PrefKeys::kLastShownMGIndex, -1) + 1;
  // Never past the tiles there are, whatever the count says.
  const int count = std::min(MgListCount, static_cast<int>(MGList.size()));
  // With three tiles and a saved index of 2, i becomes 3 and wraps to 0. A count of 0 also gives
  // tile 0.
  if (i >= count) i = 0;
  if (MGList[i]) MGList[i]->gameObject()->SetActive(true);
  Prefs::SetInt(PrefKeys::kLastShownMGIndex, i);
}

void LCMoreGames::MGBtnClick(int index) {
  if (!AdManager::instance) return;
  const auto& links = AdManager::instance->MgLinkToList;
  if (index >= 0 && index < static_cast<int>(links.size())) Application::OpenURL(links[index]);
}

}  // namespace dm
