// Calls into the platform plug-in and its answers.
#include "promo/web_view_controller.h"

#include <algorithm>
#include <cctype>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/services/plugin_bridge.h"
#include "promo/ad_manager.h"

namespace dm {
namespace {
// Sends commands to the platform plug-in and acts on its answers. Start registers one receiver
// that routes each answer by method name to OpenLink, ExitApp or gameHideWebView. Two flags record
// which view counts as open; BackPressedAction reads them to choose between hiding a view and
// showing the exit view, and gameHideWebView clears them when the plug-in reports.
void Plugin(const std::string& method, const std::vector<std::string>& args = {}) {
  PluginBridge::CallStatic(PluginBridge::kWebViewClass, method, args);
}
}  // namespace

void WebViewController::Awake() {
  instance = this;
  Bind("BackPressedAction", [this] { BackPressedAction(); });
  Bind("ShowMoreGames", [this] { ShowMoreGames(); });
}

void WebViewController::Start() {
  Plugin("SetToastObj");
  Ref<WebViewController> self = this;
  // The plug-in may answer after this component has gone, so the receiver holds a Ref and tests it
  // before each use.
  PluginBridge::SetReceiver([self](const std::string& method, const std::string& arg) {
    if (!self) return;
    if (method == "OpenLink") {
      self->OpenLink(arg);
    } else if (method == "ExitApp") {
      self->ExitApp(arg);
    } else if (method == "gameHideWebView") {
      self->gameHideWebView(arg);
    } else {
      Log::Warning(Str("The platform plug-in sent '", method, "', which the game does not know."));
    }
  });
}

void WebViewController::OnDestroy() {
  // Only the current instance removes the receiver; an older one destroyed later must not cut off
  // its successor.
  if (instance.Get() == this) PluginBridge::SetReceiver(nullptr);
}

void WebViewController::ShowToastMsg(const std::string& msg) {
  Log::Info("----------- callToShowToastMsg");
  Plugin("ShowToastMessage", {msg});
}

// Only raises the flag, so the next back press sends hideWebView instead of opening the exit view.
void WebViewController::ShowMoreGames() { showWebView = true; }

void WebViewController::LoadDummyUrls() {
  const AdManager* hub = AdManager::instance.Get();
  Plugin("LoadDummyExitView", {hub ? hub->ExitLink : ""});
  Plugin("LoadDummyMoreGamesView", {hub ? hub->MgLink : ""});
}

// The web view has priority: with both flags set, the first press clears showWebView, the second
// showExitView, and a third shows the exit view.
void WebViewController::BackPressedAction() {
  if (showWebView) {
    Plugin("hideWebView");
    showWebView = false;
  } else if (showExitView) {
    Plugin("hideWebView");
    showExitView = false;
  } else {
    Plugin("showExitView", {AdManager::instance ? AdManager::instance->ExitLink : "", kPackageId});
    showExitView = true;
  }
}

void WebViewController::OpenLink(const std::string& str) {
  Log::Info(Str("---------- OpenLink=", str));
  // A package id is letters, digits, '_' and '.': anything else would change the store link.
  const bool packageId = !str.empty() && std::all_of(str.begin(), str.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '.';
  });
  if (!packageId) {
    Log::Warning(Str("Store page not opened: '", str, "' is not a package id."));
    return;
  }
  Application::OpenURL("market://details?id=" + str);
}

void WebViewController::ExitApp(const std::string&) {
  Log::Info("----------ExitApp---");
  Application::Quit();
}

void WebViewController::gameHideWebView(const std::string&) {
  Log::Info("---------- gameHideWebView");
  // Both flags go down, whichever view was hidden, so the next back press shows the exit view.
  showWebView = false;
  showExitView = false;
}

}  // namespace dm
