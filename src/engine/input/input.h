// Input: what the player does this frame, read by the game's components. Keys held,
// pressed and released this frame; named axes with smoothing; game-controller buttons and
// axes by name; touches; mouse; device tilt. Fed by the window's events or by ScriptedInput.
//
// Screen positions are pixels with the origin at the bottom-left corner, y up.
#pragma once

#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace dm {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};       // pixels, bottom-left origin
  Vector2 deltaPosition{0, 0};  // movement since the last frame, pixels
  float deltaTime = 0;          // seconds since the last change
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Held / went down this frame / went up this frame. A press and release between two
  // frames reads as down and up in the same frame, never lost.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By name (see key_code.h); an unknown name reads false and logs one warning per name.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);

  // Named axes, -1 to 1 (triggers 0 to 1):
  //   "Horizontal", "Vertical": arrows and A/D, W/S, smoothed (sensitivity 3/s, gravity 3/s,
  //     snapping through 0 on reversal), or the controller's left stick, whichever is larger;
  //   "Jump": space (instant);
  //   "Mouse X", "Mouse Y": mouse movement this frame times 0.1;
  //   controller axes "LeftAnalogHorizontal", "LeftAnalogVertical" (up positive),
  //   "RightAnalogHorizontal", "RightAnalogVertical", "RT", "LT" (0 to 1),
  //   "Triggers" (RT minus LT), with a dead zone.
  // An unknown name reads 0 and logs one warning per name.
  static float GetAxis(std::string_view name);
  // The same without smoothing: keys give -1, 0 or 1 at once.
  static float GetAxisRaw(std::string_view name);

  // Controller buttons by name: "A", "B", "X", "Y", "LB", "RB", "Back", "Start",
  // "LeftAnalogueClick", "RightAnalogueClick", "Guide", "DPadUp", "DPadDown", "DPadLeft",
  // "DPadRight"; also "Jump" (space or A). Unknown names read false (one warning).
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);

  // Touches on the screen this frame, fingers in the order they touched. With no real
  // finger down, the left mouse button acts as touch 0 (see SetSimulateTouchWithMouse).
  static int touchCount();
  static Touch GetTouch(int index);  // a default Touch for an index out of range
  static const std::vector<Touch>& touches();
  static bool simulateTouchWithMouse();
  static void SetSimulateTouchWithMouse(bool simulate);

  static Vector3 mousePosition();  // pixels, bottom-left origin, z 0
  static Vector2 mouseScrollDelta();
  // 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // Device acceleration in units of g in the device's natural orientation (x right, y up,
  // z towards the viewer); zero without a sensor. A device lying flat reads (0, 0, -1).
  static Vector3 acceleration();

  // Any key, mouse button or controller button went down this frame.
  static bool anyKeyDown();
  static bool anyKey();
};

}  // namespace dm
