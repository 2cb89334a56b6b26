// WebViewController: the game's side of the makers' platform plug-in: toasts, the exit and
// more-games views, and the plug-in's answers (open a store page, exit, view hidden).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class WebViewController : public Component {
 public:
  static inline Ref<WebViewController> instance;
  static constexpr const char* kPackageId = "com.Quendil.Dustmark";

  bool showWebView = false;
  bool showExitView = false;

  void ShowToastMsg(const std::string& msg);
  void ShowMoreGames();
  void LoadDummyUrls();
  void BackPressedAction();
  // From the plug-in.
  void OpenLink(const std::string& str);
  void ExitApp(const std::string& str);
  void gameHideWebView(const std::string& str);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace dm
