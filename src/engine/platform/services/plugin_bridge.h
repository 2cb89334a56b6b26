// PluginBridge: the makers' platform plug-in, reached by class and method name as the game
// calls it. Here the toast is an on-screen message, a share copies the link to the
// clipboard, and the exit view is an in-game page; links open in the system browser only
// through Application::OpenURL (http, https, market; never a shell). The plug-in's answers
// (OpenLink, ExitApp, gameHideWebView) go to the receiver the game registers.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dm {

class PluginBridge {
 public:
  static constexpr const char* kWebViewClass = "com.Pellor.webviewhandler.WebViewActivity";
  // METHOD with ARG: what the plug-in calls back.
  using Receiver = std::function<void(const std::string& method, const std::string& arg)>;

  // Calls a static method of a plug-in class; false (logged) for an unknown class or method.
  static bool CallStatic(const std::string& className, const std::string& method,
                         const std::vector<std::string>& args = {});
  static void SetReceiver(Receiver receiver);
  // The plug-in answering: delivers METHOD(ARG) to the receiver (the exit page's buttons).
  static void SendToGame(const std::string& method, const std::string& arg);

  // What the plug-in did, for tests and scenarios.
  static const std::string& lastToast();
  static const std::string& clipboard();
  static bool webViewShowing();
  static const std::vector<std::string>& calls();  // "method(arg, ...)" in order
  static void Reset();
};

}  // namespace dm
