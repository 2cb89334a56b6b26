// Selectable: the base of the interactive widgets (button, toggle, slider, dropdown, text
// field): the interactable flag, and the tint of its target graphic by pointer state.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_event.h"

namespace dm {

class Graphic;

class Selectable : public Component, public PointerHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };
  // Multiplies the target graphic's colour in each state (white: the colour as it is).
  struct ColorBlock {
    Color normal = Color::White();
    Color highlighted = Color::Bytes(245, 245, 245);
    Color pressed = Color::Bytes(200, 200, 200);
    Color disabled = Color::Bytes(200, 200, 200, 128);
    float colorMultiplier = 1;
  };

  ColorBlock colors;
  // The graphic that shows the state; the first graphic on this object when not set.
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Own flag, enabled and active, and no canvas group above says otherwise.
  bool IsInteractable() const;
  State currentState() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Canvas groups can change without telling the widget; the tint catches up here.
  void LateUpdate() override;

  unsigned HandledPointerEvents() const override { return kEnter | kExit | kDown | kUp; }
  bool AcceptsPointer() const override { return IsInteractable(); }
  void OnPointerEnter(const PointerEventData&) override;
  void OnPointerExit(const PointerEventData&) override;
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;

 protected:
  void ApplyTint();

 private:
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

}  // namespace dm
