// PointerFeed: presses, moves and releases of the mouse and of fingers handed on to the UI's
// event system, from the window and from scripts alike, so widgets hear them as they happen.
#pragma once

#include <string_view>

#include "engine/math/vector.h"
#include "engine/ui/pointer_event.h"

namespace dm {

class PointerFeed {
 public:
  static constexpr int kMouse = -1;  // fingers use their small ids, 0 for the first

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
