// PlatformViews: what the platform plug-in puts on screen, drawn in the game's skin on a
// persistent canvas: the toast (a short message at the bottom that fades on real time) and
// the exit view (a page with the exit and keep-playing choices). Built on first use.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace dm {

class Text;
class CanvasGroup;

class PlatformViews : public Component {
 public:
  static inline Ref<PlatformViews> instance;
  static PlatformViews& Get();

  static constexpr float kToastSeconds = 2.5f;
  void ShowToast(const std::string& message);
  bool toastShowing() const;

  // ON_CHOICE gets the plug-in's answer: "ExitApp", "gameHideWebView" or "OpenLink" with
  // the package id of the promoted game the player picked.
  void ShowExitView(const std::string& link, std::function<void(const std::string&, const std::string&)> onChoice);
  void HideWebView();
  bool exitViewShowing() const;

  void Awake() override;
  void Update() override;

 private:
  void Build();
  void Choose(const std::string& method, const std::string& arg);

  Ref<GameObject> toast_, exitView_;
  Ref<Text> toastText_;
  Ref<CanvasGroup> toastGroup_;
  float toastLeft_ = 0;
  std::function<void(const std::string&, const std::string&)> onChoice_;
};

}  // namespace dm
