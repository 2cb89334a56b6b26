// Small helpers the menu's pages share: every widget the scene supplies is optional, so each
// use is skipped when the widget is absent.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace dm::menu {

inline void Show(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

template <class T>
inline void ShowWidget(const Ref<T>& widget, bool on) {
  if (widget) widget->gameObject()->SetActive(on);
}

inline void SetText(const Ref<Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

inline void EnableImage(const Ref<Image>& image, bool on) {
  if (image) image->SetEnabled(on);
}

}  // namespace dm::menu
