// EventSystem: turns pointer presses, moves and releases (mouse and touch) into widget
// events on the topmost raycast target, keeps the focused widget for typed text, and
// clicks widgets by name for scenarios. Input backends and scenario runners call it.
#pragma once

#include <string_view>

#include "engine/math/vector.h"
#include "engine/ui/pointer_event.h"

namespace dm {

class Component;
class GameObject;
class Graphic;

class EventSystem {
 public:
  static constexpr int kMousePointer = -1;       // the mouse: it keeps hovering between presses
  static constexpr int kScriptedPointer = 1000;  // Click() and ClickByName()
  static constexpr float kDragThreshold = 10;    // pixels a press moves before it drags

  enum class ClickResult { Clicked, NotFound, NotActive, NotInteractable };

  // Positions are window pixels with the origin at the lower-left corner, y up (as Input's).
  // Touches use their finger id. Events are delivered at once, inside the call.
  static void PointerDown(int pointerId, Vector2 position);
  static void PointerMove(int pointerId, Vector2 position);
  static void PointerUp(int pointerId, Vector2 position);
  // A touch the platform took away: release without a click.
  static void PointerCancel(int pointerId);
  static bool IsPointerDown(int pointerId);

  // Typed text and editing keys go to the focused widget (a text field).
  static void TextInput(std::string_view utf8);
  static void Key(UiKey key);
  // A text field has the focus: the backend should deliver text input.
  static bool wantsTextInput();

  // The topmost graphic under POSITION that takes the pointer, or null. Draw order is
  // hierarchy order (later siblings on top; canvases by sorting order); inactive objects,
  // disabled graphics, non-raycast graphics, clipped parts and groups that do not block
  // raycasts are passed over.
  static Graphic* RaycastGraphic(Vector2 position);
  static GameObject* Raycast(Vector2 position);
  static bool IsPointerOverUI(Vector2 position) { return Raycast(position) != nullptr; }

  // Presses and releases OBJECT as a finger on its centre would, without hit testing:
  // pointer down, up and click reach the handlers on OBJECT or its nearest ancestors.
  static ClickResult Click(GameObject* object);
  // The first active object named NAME that carries a button, toggle or pointer target.
  static ClickResult ClickByName(std::string_view name);
  static const char* ToString(ClickResult result);

  // The widget with the focus (it takes typed text); null for none.
  static Component* selected();
  // Moves the focus: the old widget hears OnDeselect, the new one OnSelect.
  static void SetSelected(Component* component);

  // Forgets every pointer and the focus (nothing is sent).
  static void Reset();
};

}  // namespace dm
