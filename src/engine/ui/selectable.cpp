// Selectable: pointer state to tint.
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace dm {

// Combines the interactable flag with two pointer flags into one state and tints the target
// graphic to match. SetInteractable, the pointer callbacks and OnDisable change flags, then call
// ApplyTint, which works the state out afresh through currentState. LateUpdate repeats that call
// for changes made elsewhere.
void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // Drops a press under way, so enabling again before release shows Highlighted, not Pressed.
  if (!on) pointerDown_ = false;
  ApplyTint();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  // Both flags are needed: a held press that has left the widget shows Normal.
  if (pointerDown_ && pointerInside_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
  // Otherwise the widget could come back still highlighted or pressed.
  pointerInside_ = pointerDown_ = false;
  ApplyTint();
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  Color c = colors.normal;
  switch (currentState()) {
    case State::Normal: c = colors.normal; break;
    case State::Highlighted: c = colors.highlighted; break;
    case State::Pressed: c = colors.pressed; break;
    case State::Disabled: c = colors.disabled; break;
  }
  float m = colors.colorMultiplier;
  // The multiplier scales alpha too: 0.5 halves the disabled colour's opacity.
  g->SetTint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  pointerInside_ = true;
  ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
  pointerInside_ = false;
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  pointerDown_ = true;
  pointerInside_ = true;  // a touch has no hover before it lands
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  pointerDown_ = false;
  // Touches leave the screen when they lift; the mouse stays where it is.
  if (e.pointerId >= 0) pointerInside_ = false;
  ApplyTint();
}

}  // namespace dm
