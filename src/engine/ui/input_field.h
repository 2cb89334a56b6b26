// InputField: a one-line text field. A press gives it the focus; typed text is appended,
// backspace removes the last character; Return, Escape or a press elsewhere ends the edit
// and sends onEndEdit with the text.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace dm {

class Graphic;
class Text;

class InputField : public Selectable {
 public:
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  Ref<Text> textComponent;  // shows the text
  Ref<Graphic> placeholder;  // shown while the text is empty
  Ref<Graphic> caret;        // shown while editing, after the text
  int characterLimit = 0;    // code points; 0: no limit

  const std::string& text() const { return text_; }
  // Replaces the text (cut to the limit) and notifies onValueChanged when it changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  bool isFocused() const { return focused_; }
  // Gives this field the focus, as a press on it would.
  void ActivateInputField();
  void DeactivateInputField();

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kSelect; }
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(std::string_view utf8) override;
  void OnKey(UiKey key) override;
  bool WantsTextInput() const override { return focused_; }

 private:
  void Show();
  void EndEdit();
  std::string Limit(std::string text) const;

  std::string text_;
  std::string textBeforeEdit_;
  bool focused_ = false;
};

}  // namespace dm
