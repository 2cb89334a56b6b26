// InputField: a one-line text field. A press gives it the focus with the caret at the end;
// typed text goes in at the caret, Backspace and Delete remove the character before or after
// it, Left, Right, Home and End move it; Return, Escape (which restores the old text) or a
// press elsewhere ends the edit and sends onEndEdit with the text.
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
  Ref<Graphic> caret;        // shown while editing, at the caret
  int characterLimit = 0;    // code points; 0: no limit

  const std::string& text() const { return text_; }
  // Replaces the text (cut to the limit) and notifies onValueChanged when it changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  bool isFocused() const { return focused_; }
  // Caret position in code points from the start of the text.
  int caretPosition() const;
  void SetCaretPosition(int codePoints);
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
  void Insert(std::string_view utf8);
  void Erase(size_t from, size_t to);

  std::string text_;
  std::string textBeforeEdit_;
  size_t caret_ = 0;  // byte offset into text_, always on a code point boundary
  bool focused_ = false;
};

}  // namespace dm
