// The menu-ad page: a delayed show, a fade-in on real time, a close button that grows in.
#include "promo/menu_ad_page.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "promo/ad_manager.h"
#include "promo/pop_in.h"

namespace dm {

void MenuAdPage::Publish() {
  instance = this;
  Bind("showMenuAd", [this] { showMenuAd(); });
  Bind("MenuAdClick", [this] { MenuAdClick(); });
  Bind("Close", [this] { Close(); });
}

void MenuAdPage::SetMenuAdTexture() {
  if (MenuAdImg && AdManager::instance) MenuAdImg->sprite = AdManager::instance->menuAdImg;
}

void MenuAdPage::Open() { Invoke("showMenuAd", AdManager::instance ? AdManager::instance->menuAdDelay : 1.0f); }

void MenuAdPage::showMenuAd() {
  Show();
  // The picture may have arrived before this page existed.
  if (MenuAdImg && !MenuAdImg->sprite) SetMenuAdTexture();
  if (MenuAdImg) {
    Ref<Image> img = MenuAdImg;
    img->SetAlpha(0);
    Tween::ValueTo(gameObject(), 0, 1, [img](float a) { if (img) img->SetAlpha(a); },
                   {.time = 1, .ignoreTimeScale = true});
  }
  PopIn::GrowIn(CloseBtn.Get(), 0.4f);
}

void MenuAdPage::MenuAdClick() {
  const std::string link = AdManager::instance ? AdManager::instance->MenuAdLinkTo : "";
  Log::Info(Str("MenuAdLink=", link));
  Application::OpenURL(link);
  Close();
}

}  // namespace dm
