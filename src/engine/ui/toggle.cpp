// Toggle and ToggleGroup.
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/ui/graphic.h"

namespace dm {

// Keeps a toggle's value, its check graphic and its group in step. A click flips the value through
// SetIsOn, which updates the graphic, has the group turn the others off, and only then tells its
// own listeners. This setter updates just the value and the graphic; neither group nor listeners
// hear of it.
void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // Set before the group is told, so that listeners of the toggles being turned off already see
  // this one on.
  isOn_ = on;
  ShowGraphic();
  if (on && group_) group_->NotifyToggleOn(this);
  onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_.Get() == group) return;
  if (ToggleGroup* old = group_.Get()) old->Unregister(this);
  group_ = group;
  if (group) {
    group->Register(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Register ignores a toggle it already holds, so enabling again adds no duplicate.
  if (ToggleGroup* g = group_.Get()) g->Register(this);  // a copy joins its original's group
  ShowGraphic();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  // In a group that must keep one on, the toggle that is on stays on.
  if (isOn_ && group_ && !group_->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

void ToggleGroup::NotifyToggleOn(Toggle* on) {
  // Walks a copy, since the notices sent by SetIsOn may add or remove toggles. The nested calls
  // pass false, so they do not come back here.
  for (const Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_)) {
    if (t && t.Get() != on && t->isOn()) t->SetIsOn(false);
  }
}

void ToggleGroup::Register(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  // Also sweeps out entries whose toggle is gone.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

}  // namespace dm
