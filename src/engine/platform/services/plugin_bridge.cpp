// The makers' plug-in on a desktop: toast, share to the clipboard, the exit view.
#include "engine/platform/services/plugin_bridge.h"

#include <SDL2/SDL.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/services/platform_views.h"

namespace dm {
namespace {
// The bridge's state is the running engine's: a new run starts with no receiver or toast.
struct BridgeState final : EngineSystem {
  PluginBridge::Receiver receiver;
  std::string toast, clipboard, exitLink, moreGamesLink;
  bool toastReady = false;
  std::vector<std::string> calls;
};
BridgeState& B() { return Engine::Get().System<BridgeState>(); }

// A missing argument reads as an empty string, so a call with too few arguments never indexes past
// the end.
std::string Arg(const std::vector<std::string>& args, size_t i) { return i < args.size() ? args[i] : std::string(); }

void CopyToClipboard(const std::string& text) {
  // Kept first, so clipboard() returns the text even when the system copy is skipped or fails.
  B().clipboard = text;
  // The system clipboard needs the video subsystem; a headless run keeps the copy in memory.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
    Log::Warning(Str("Could not copy to the clipboard: ", SDL_GetError()));
}

void Toast(const std::string& message) {
  B().toast = message;
  PlatformViews::Get().ShowToast(message);
}
}  // namespace

bool PluginBridge::CallStatic(const std::string& className, const std::string& method,
                              const std::vector<std::string>& args) {
  // Checked before the call is recorded, so calls() holds no calls to other classes. A call with
  // an unknown method is recorded, though it returns false.
  if (className != kWebViewClass) {
    Log::Warning(Str("No platform plug-in class '", className, "'; the call to ", method, " is dropped."));
    return false;
  }
  std::string record = method + "(";
  // Joins the arguments with commas: method "shareIt" with "a" and "b" is recorded as "shareIt(a,
  // b)", and with none as "shareIt()".
  for (size_t i = 0; i < args.size(); ++i) record += (i ? ", " : "") + args[i];
  B().calls.push_back(record + ")");

  if (method == "SetToastObj") {
    B().toastReady = true;
  } else if (method == "ShowToastMessage") {
    Toast(Arg(args, 0));
  } else if (method == "LoadDummyExitView") {
    B().exitLink = Arg(args, 0);
  } else if (method == "LoadDummyMoreGamesView") {
    B().moreGamesLink = Arg(args, 0);
  } else if (method == "showExitView") {
    // The choice comes back through SendToGame, which looks up the receiver when the player taps,
    // so a receiver set after the view opened still gets it.
    PlatformViews::Get().ShowExitView(Arg(args, 0), [](const std::string& m, const std::string& a) { SendToGame(m, a); });
  } else if (method == "hideWebView") {
    // Uses instance instead of Get, so hiding does not build the views just to switch them off.
    if (PlatformViews::instance) PlatformViews::instance->HideWebView();
  } else if (method == "FBShare") {
    CopyToClipboard(Arg(args, 0));
    Toast("Link copied: paste it to share the game");
  } else if (method == "shareIt") {
    // Still returns true below: the result says that the method exists, not that anything was
    // shared.
    Toast("Sharing is not available on this device");
  } else {
    Log::Warning(Str("The platform plug-in has no method '", method, "'."));
    return false;
  }
  return true;
}

// Replaces the earlier receiver; an empty one disconnects the game, and later choices are only
// logged.
void PluginBridge::SetReceiver(Receiver receiver) { B().receiver = std::move(receiver); }

void PluginBridge::SendToGame(const std::string& method, const std::string& arg) {
  if (B().receiver) {
    B().receiver(method, arg);
  } else {
    Log::Warning(Str("The platform plug-in called ", method, " but nothing in the game listens."));
  }
}

const std::string& PluginBridge::lastToast() { return B().toast; }
const std::string& PluginBridge::clipboard() { return B().clipboard; }
// False while the views have not been built; asking does not build them.
bool PluginBridge::webViewShowing() { return PlatformViews::instance && PlatformViews::instance->exitViewShowing(); }
const std::vector<std::string>& PluginBridge::calls() { return B().calls; }
void PluginBridge::Reset() {
  // Current may give null, and then there is nothing to clear. Only the bridge's own state is
  // reset; a toast or exit view on screen is not touched.
  if (BridgeState* b = Engine::Current<BridgeState>()) *b = BridgeState{};
}

}  // namespace dm
