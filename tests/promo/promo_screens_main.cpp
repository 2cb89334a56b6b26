// promo_screens: draws the promotion layer's pages through the OpenGL renderer (offscreen)
// and writes them as PNGs for the docs: the welcome gift, the menu-ad page, the exit pop-up,
// and over a race: an interstitial, a rewarded video, the rate pop-up and the reward pop-up.  Usage: promo_screens OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/game_scenes.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/renderer.h"
#include "promo/ad_manager.h"
#include "promo/admanager.h"
#include "promo/exit_pop_up.h"
#include "promo/menu_ad_page.h"
#include "promo/rate_page.h"
#include "promo/welcome_gift_page.h"
#include "engine/platform/services/ad_overlay.h"

using namespace dm;

namespace {
Renderer* renderer = nullptr;

void Shot(const std::filesystem::path& file) {
  renderer->RequestScreenshot(file);
  Engine::Get().Step(1);
  std::printf("%s: %s\n", file.string().c_str(), renderer->lastScreenshot() == file ? "written" : "NOT written");
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: promo_screens OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  Engine::Init();
  WindowSettings ws;
  ws.width = 1280;
  ws.height = 720;
  ws.vsync = false;
  ws.videoDriver = "offscreen";
  if (!SdlWindow::Open(ws) || !(renderer = Renderer::InstallOpenGl())) {
    std::fprintf(stderr, "promo_screens: no OpenGL 3.3 context on SDL's offscreen driver\n");
    return 1;
  }
  Screen::SetSize(1280, 720);
  app::RegisterGameScenes();
  SceneManager::LoadScene(0);
  Engine& e = Engine::Get();
  e.Advance(1.0);
  Shot(out / "promo_welcome_gift.png");

  WelcomeGiftPage::instance->claimBtnClick();
  e.Advance(5.0);
  Shot(out / "promo_menu_ad.png");
  if (MenuAdPage::instance) MenuAdPage::instance->Close();
  e.Advance(0.2);

  if (ExitPopUp::instance) ExitPopUp::instance->ExitInNoNet->SetActive(true);
  e.Advance(0.5);
  Shot(out / "promo_exit.png");
  ExitPopUp::instance->NoClick();

  // The race pop-ups over a track, as a player meets them.
  SceneManager::LoadScene("Crossover");
  e.Advance(3.0);
  admanager::instance->ShowGenericVideoAd();
  e.Advance(3.5);
  Shot(out / "promo_interstitial.png");
  AdOverlay::Get().CloseAd();
  e.Advance(2.0);

  admanager::instance->ShowRewardedVideAdGeneric(1);
  e.Advance(4.2);
  Shot(out / "promo_rewarded_video.png");
  AdOverlay::Get().SkipVideo();
  e.Advance(0.5);

  admanager::instance->reqBannerAdBottomCentre();
  admanager::instance->ShowBoxBanner(1);
  e.Advance(1.5);
  Shot(out / "promo_banners.png");
  admanager::instance->hideBannerBottomCentre();
  admanager::instance->HideBannerAdBox();

  AdManager::instance->ShowRatePopUp();
  RatePage::instance->StarClick(4);
  e.Advance(1.0);
  Shot(out / "promo_rate.png");
  RatePage::instance->RateClick();
  e.Advance(5.2);
  Shot(out / "promo_coins_added.png");

  Engine::Shutdown();
  SdlWindow::Close();
  return 0;
}
