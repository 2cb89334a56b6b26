// Dropdown: one choice out of a list of option texts. A press opens the list over the
// canvas (items named "Item N: text"); choosing an item sets the value and closes it, a
// press anywhere else closes it unchanged.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace dm {

class GameObject;
class Text;

class Dropdown : public Selectable {
 public:
  UiEvent<int> onValueChanged;
  Ref<Text> captionText;  // shows the chosen option
  float itemHeight = 64;  // reference units per option row

  const std::vector<std::string>& options() const { return options_; }
  void AddOptions(const std::vector<std::string>& options);
  void ClearOptions();

  int value() const { return value_; }
  // Clamped to the options; notifies when the value changes.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  // Writes the chosen option into the caption.
  void RefreshShownValue();

  bool isExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();

  void Awake() override;
  void OnDisable() override;
  unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kClick; }
  void OnPointerClick(const PointerEventData&) override;

 private:
  int Clamp(int v) const;
  std::vector<std::string> options_;
  int value_ = 0;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

}  // namespace dm
