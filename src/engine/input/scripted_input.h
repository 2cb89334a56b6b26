// ScriptedInput: tests and scenarios play the player. Presses and touches go through the
// same path as the window's events, so a scripted key is seen exactly like a real one:
// it takes effect at the start of the next frame.
#pragma once

#include <string_view>

#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace dm {

class ScriptedInput {
 public:
  static void Press(KeyCode key);
  static void Release(KeyCode key);
  // Down for exactly one frame: pressed at the next frame, released at the one after.
  static void Tap(KeyCode key);
  // Pressed at the next frame and released once SECONDS of game time have passed.
  static void Hold(KeyCode key, float seconds);

  // Holds a named axis at VALUE (as an analog stick would: no smoothing), on top of the
  // keys; 0 gives it back.
  static void SetAxis(std::string_view name, float value);
  // Holds a controller button named as in Input::GetButton.
  static void SetButton(std::string_view name, bool down);

  static void TouchBegin(int fingerId, Vector2 position);
  static void TouchMove(int fingerId, Vector2 position);
  static void TouchEnd(int fingerId);
  static void TouchCancel(int fingerId);

  static void MoveMouse(Vector2 position);
  static void SetMouseButton(int button, bool down);
  static void Scroll(Vector2 delta);

  static void SetAcceleration(Vector3 g);

  // Lets go of everything scripted (keys, axes, buttons, touches).
  static void ReleaseAll();
};

}  // namespace dm
