// Toggle: an on/off widget with a check graphic and a change notice; toggles that share a
// ToggleGroup keep exactly one on (or at most one, when the group allows switching off).
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace dm {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;
  // Shown while on (the check mark).
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  // Notifies the listeners when the value changes; a group turns its other toggles off.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnEnable() override;
  void OnDestroy() override;
  unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kClick; }
  void OnPointerClick(const PointerEventData&) override;

 private:
  void ShowGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }
  bool AnyTogglesOn() const;
  // Called by a toggle that has just turned on: the others turn off (with notices).
  void NotifyToggleOn(Toggle* on);

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace dm
