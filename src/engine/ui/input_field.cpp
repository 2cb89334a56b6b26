// InputField: focus, typing and the end-of-edit notice.
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"

namespace dm {

std::string InputField::Limit(std::string text) const {
  if (characterLimit <= 0) return text;
  std::u32string cps = DecodeUtf8(text);
  while (static_cast<int>(cps.size()) > characterLimit) {
    PopLastCodepoint(text);
    cps.pop_back();
  }
  return text;
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = Limit(std::move(text));
  Show();
}

void InputField::SetText(std::string text) {
  std::string next = Limit(std::move(text));
  if (next == text_) return;
  text_ = std::move(next);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() { EventSystem::SetSelected(this); }

void InputField::DeactivateInputField() {
  if (EventSystem::selected() == this) {
    EventSystem::SetSelected(nullptr);  // deselecting ends the edit
  } else {
    EndEdit();
  }
}

void InputField::OnSelect() {
  if (!IsInteractable() || focused_) return;
  focused_ = true;
  textBeforeEdit_ = text_;
  Show();
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::EndEdit() {
  if (!focused_) return;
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
  DeactivateInputField();
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!focused_) return;
  std::string next = text_;
  for (char c : utf8) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) next.push_back(c);  // one line: no controls
  }
  SetText(std::move(next));
}

void InputField::OnKey(UiKey key) {
  if (!focused_) return;
  switch (key) {
    case UiKey::Backspace: {
      std::string next = text_;
      PopLastCodepoint(next);
      SetText(std::move(next));
      break;
    }
    case UiKey::Escape:
      SetText(textBeforeEdit_);  // the edit is abandoned, the old text comes back
      DeactivateInputField();
      break;
    case UiKey::Return:
      DeactivateInputField();
      break;
    case UiKey::Delete:
    case UiKey::Tab:
      break;
  }
}

void InputField::Show() {
  if (Text* t = textComponent.Get()) t->SetText(text_);
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  Graphic* c = caret.Get();
  if (!c) return;
  // Blinks twice a second on real time, so it blinks in a paused game too.
  bool on = focused_ && std::fmod(Time::unscaledTime, 1.0f) < 0.5f;
  c->SetEnabled(on);
  Text* t = textComponent.Get();
  RectTransform* crt = c->rectTransform();
  if (on && t && crt) {
    Vector2 p = crt->anchoredPosition();
    p.x = Text::MeasureWidth(text_, t->resolvedFontSize()) + 2;
    crt->SetAnchoredPosition(p);
  }
}

}  // namespace dm
