// InputField: focus, typing and the end-of-edit notice.
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

namespace dm {
namespace {
// UTF-8 continuation bytes have the form 10xxxxxx. In "é" (C3 A9) the byte A9 masks to 80 and
// matches, while C3 masks to C0 and does not.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps back over one whole code point, so the caret never lands inside a character. In "aé",
// three bytes long, it goes from 3 to 1.
size_t PrevBoundary(const std::string& s, size_t at) {
  if (at == 0) return 0;
  --at;
  while (at > 0 && Continuation(s[at])) --at;
  return at;
}

size_t NextBoundary(const std::string& s, size_t at) {
  if (at >= s.size()) return s.size();
  ++at;
  while (at < s.size() && Continuation(s[at])) ++at;
  return at;
}
}  // namespace

std::string InputField::Limit(std::string text) const {
  if (characterLimit <= 0) return text;
  std::u32string cps = DecodeUtf8(text);
  // The limit counts code points, not bytes. Text and decoded copy shrink together, so the text is
  // decoded only once.
  while (static_cast<int>(cps.size()) > characterLimit) {
    PopLastCodepoint(text);
    cps.pop_back();
  }
  return text;
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = Limit(std::move(text));
  caret_ = text_.size();
  Show();
}

void InputField::SetText(std::string text) {
  std::string next = Limit(std::move(text));
  // Compared after limiting, so text that differs only beyond the limit causes no notice.
  if (next == text_) return;
  text_ = std::move(next);
  caret_ = text_.size();
  Show();
  onValueChanged.Invoke(text_);
}

int InputField::caretPosition() const { return static_cast<int>(DecodeUtf8(std::string_view(text_).substr(0, caret_)).size()); }

void InputField::SetCaretPosition(int codePoints) {
  caret_ = 0;
  for (int i = 0; i < codePoints && caret_ < text_.size(); ++i) caret_ = NextBoundary(text_, caret_);
}

// Typing in the middle never pushes text off the end: what does not fit the limit is dropped.
void InputField::Insert(std::string_view utf8) {
  std::string add;
  for (char c : utf8) {
    // The unsigned cast keeps the bytes of multi-byte characters, which are 0x80 and above and
    // would be negative as signed chars.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) add.push_back(c);  // one line: no controls
  }
  if (characterLimit > 0) {
    // With a limit of 10 and 8 characters present, room is 2: of five pasted characters the first
    // two go in.
    int room = characterLimit - static_cast<int>(DecodeUtf8(text_).size());
    if (room <= 0) return;
    std::u32string cps = DecodeUtf8(add);
    while (static_cast<int>(cps.size()) > room) {
      PopLastCodepoint(add);
      cps.pop_back();
    }
  }
  if (add.empty()) return;
  text_.insert(caret_, add);
  caret_ += add.size();
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::Erase(size_t from, size_t to) {
  // Covers Backspace at the start and Delete at the end, where both bounds are equal: no change
  // and no notice.
  if (from >= to) return;
  text_.erase(from, to - from);
  caret_ = from;
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() { EventSystem::SetSelected(this); }

void InputField::DeactivateInputField() {
  if (EventSystem::selected() == this) {
    // Select calls OnDeselect on this field, which runs EndEdit. The other branch serves a field
    // that still has an edit open but is no longer the selected widget.
    EventSystem::SetSelected(nullptr);  // deselecting ends the edit
  } else {
    EndEdit();
  }
}

void InputField::OnSelect() {
  if (!IsInteractable() || focused_) return;
  focused_ = true;
  // Kept so that Escape can restore it.
  textBeforeEdit_ = text_;
  caret_ = text_.size();
  Show();
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before the notice, so a listener that deactivates the field again finds no edit open
  // and onEndEdit is not sent twice.
  focused_ = false;
  Show();
  onEndEdit.Invoke(text_);
}

void InputField::Awake() {
  Selectable::Awake();
  focused_ = false;  // a copy does not share its original's edit
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // A disabled field must not keep the focus, so disabling it ends the edit and sends onEndEdit if
  // one was open.
  DeactivateInputField();
}

void InputField::OnTextInput(std::string_view utf8) {
  if (focused_) Insert(utf8);
}

void InputField::OnKey(UiKey key) {
  if (!focused_) return;
  switch (key) {
    case UiKey::Backspace:
      Erase(PrevBoundary(text_, caret_), caret_);
      break;
    case UiKey::Delete:
      Erase(caret_, NextBoundary(text_, caret_));
      break;
    case UiKey::Left:
      caret_ = PrevBoundary(text_, caret_);
      break;
    case UiKey::Right:
      caret_ = NextBoundary(text_, caret_);
      break;
    case UiKey::Home:
      caret_ = 0;
      break;
    case UiKey::End:
      caret_ = text_.size();
      break;
    case UiKey::Escape:
      // Must come before the deactivation, so that onEndEdit reports the restored text and not the
      // abandoned one.
      SetText(textBeforeEdit_);  // the edit is abandoned, the old text comes back
      DeactivateInputField();
      break;
    case UiKey::Return:
      DeactivateInputField();
      break;
    case UiKey::Tab:
      break;
  }
}

void InputField::Show() {
  if (Text* t = textComponent.Get()) t->SetText(text_);
  // The placeholder shows only while the field is empty and not being edited; starting an edit
  // hides it before anything is typed.
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  Graphic* c = caret.Get();
  if (!c) return;
  // Blinks twice a second on real time, so it blinks in a paused game too.
  bool on = focused_ && std::fmod(Time::unscaledTime(), 1.0f) < 0.5f;
  c->SetEnabled(on);
  Text* t = textComponent.Get();
  RectTransform* crt = c->rectTransform();
  if (on && t && crt) {
    Vector2 p = crt->anchoredPosition();
    // Measures the text before the caret at the size the text component really uses. The caret is
    // a byte offset on a character boundary, so substr never cuts a character in half.
    p.x = Text::MeasureWidth(text_.substr(0, caret_), t->resolvedFontSize()) + 2;
    crt->SetAnchoredPosition(p);
  }
}

}  // namespace dm
