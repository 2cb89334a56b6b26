// Pointer events and the interface of everything that takes them: widgets, the pointer
// trigger, and game components that react to presses (hold buttons, the steering wheel).
#pragma once

#include <string_view>

#include "engine/input/pointer_feed.h"  // UiKey
#include "engine/math/vector.h"

namespace dm {

class GameObject;

struct PointerEventData {
  // -1 is the mouse; touches use their finger id; scripted clicks use kScriptedPointer.
  int pointerId = -1;
  Vector2 position{0, 0};       // screen pixels, lower-left origin, y up
  Vector2 delta{0, 0};          // movement since this pointer's previous event
  Vector2 pressPosition{0, 0};  // where the press began
  GameObject* pressed = nullptr;  // the object that took the press (valid during the call)
  GameObject* hovered = nullptr;  // the topmost raycast target under the pointer
  bool dragging = false;
};

class PointerHandler {
 public:
  enum EventBits : unsigned {
    kEnter = 1u << 0,
    kExit = 1u << 1,
    kDown = 1u << 2,
    kUp = 1u << 3,
    kClick = 1u << 4,
    kBeginDrag = 1u << 5,
    kDrag = 1u << 6,
    kEndDrag = 1u << 7,
    kSelect = 1u << 8,  // takes the focus on press (text fields, dropdowns) and hears keys
  };

  virtual ~PointerHandler() = default;
  // Which events this handler takes; the event goes to the nearest object up the hierarchy
  // from the hit whose handler takes it.
  virtual unsigned HandledPointerEvents() const = 0;
  // False while a widget is not interactable: it hears nothing, but still covers what lies
  // beneath it.
  virtual bool AcceptsPointer() const { return true; }
  // Drags start only after the pointer has moved a few pixels, unless this says otherwise
  // (a slider follows the finger from the first pixel).
  virtual bool UseDragThreshold() const { return true; }
  // True while the handler wants typed text (a focused text field): the input backend may
  // open the on-screen keyboard or the platform's text entry.
  virtual bool WantsTextInput() const { return false; }

  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  virtual void OnTextInput(std::string_view) {}
  virtual void OnKey(UiKey) {}
};

}  // namespace dm
