// Button: a selectable that calls its click listeners when pressed and released on it.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace dm {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kClick; }
  void OnPointerClick(const PointerEventData&) override {
    if (IsInteractable()) onClick.Invoke();
  }
};

}  // namespace dm
