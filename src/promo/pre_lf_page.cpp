// The before-level-failed page.
#include "promo/pre_lf_page.h"

#include "engine/core/log.h"
#include "promo/ad_manager.h"

namespace dm {

void PreLFPage::Publish() {
  instance = this;
  Bind("ContinueClick", [this] { ContinueClick(); });
  Bind("WatchVideoClick", [this] { WatchVideoClick(); });
}

void PreLFPage::Open() {
  if (AdManager::instance) AdManager::instance->RunActions(PageType::PreLF, 1, 0);
  Show();
  if (Desc) Desc->SetText(kContinueText);
  if (ContinueBtn) ContinueBtn->SetActive(true);
  PopInPanel(PopUp.Get());
}

void PreLFPage::ContinueClick() { Close(); }
void PreLFPage::WatchVideoClick() { Close(); }

void PreLFPage::Close() {
  PromoPage::Close();
  // The demonstration level-fail page it would open is not part of the game.
  Log::Info("------ PreLF page closed");
}

}  // namespace dm
