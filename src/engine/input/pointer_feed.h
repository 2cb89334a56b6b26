// PointerFeed: presses, moves and releases of the mouse and of fingers, and typed text, handed
// on as they happen (from the window and from scripts alike) to the sink the UI registers.
// Input knows no UI: with no sink registered the events go nowhere.
#pragma once

#include <string_view>

#include "engine/math/vector.h"

namespace dm {

// Keys the UI reacts to while a text field has the focus.
enum class UiKey { Backspace, Delete, Return, Escape, Tab, Left, Right, Home, End };

// What takes the pointer and text events: the UI's event system.
class PointerSink {
 public:
  virtual ~PointerSink() = default;
  virtual void PointerDown(int pointer, Vector2 position) = 0;
  virtual void PointerMove(int pointer, Vector2 position) = 0;
  virtual void PointerUp(int pointer, Vector2 position) = 0;
  virtual void PointerCancel(int pointer) = 0;
  // A text field has the focus: typed text and editing keys should be delivered.
  virtual bool WantsText() = 0;
  virtual void Text(std::string_view utf8) = 0;
  virtual void EditKey(UiKey key) = 0;
};

class PointerFeed {
 public:
  static constexpr int kMouse = -1;  // fingers use their small ids, 0 for the first

  // The UI registers its sink while it runs and clears it (null) when it goes.
  static void SetSink(PointerSink* sink);
  static PointerSink* sink();

  static void Down(int pointer, Vector2 position);
  static void Move(int pointer, Vector2 position);
  static void Up(int pointer, Vector2 position);
  static void Cancel(int pointer);
  // Typed text and editing keys for a focused text field.
  static bool WantsText();
  static void Text(std::string_view utf8);
  static void EditKey(UiKey key);
};

}  // namespace dm
