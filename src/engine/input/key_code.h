// Key codes of the keyboard, the mouse buttons and the game controller's numbered buttons,
// with the lower-case names scenarios and bindings use ("space", "left shift", "up", "a",
// "joystick button 0"); the enumerator names ("LeftShift", "UpArrow") are accepted too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dm {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, LeftBracket, RightBracket, BackQuote,
  Mouse0, Mouse1, Mouse2,  // left, right, middle
  // Controller buttons in the classic pad order: 0 A, 1 B, 2 X, 3 Y, 4 LB, 5 RB, 6 Back,
  // 7 Start, 8 left stick click, 9 right stick click, 10 Guide, 11-14 pad up/down/left/right,
  // 15 Misc, 16-19 paddles.
  JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
  JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
  JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
  JoystickButton15, JoystickButton16, JoystickButton17, JoystickButton18, JoystickButton19,
  Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);
inline constexpr int kJoystickButtonCount = 20;

inline KeyCode JoystickButton(int index) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + index);
}

// "left shift", "a", "1", "up", "f1", "joystick button 3"; case-insensitive. Also the
// enumerator names. None for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// The lower-case name ("left shift").
std::string KeyName(KeyCode key);

}  // namespace dm
