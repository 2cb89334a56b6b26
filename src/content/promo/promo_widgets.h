// Widgets the promotional pages share, in the UI skin: the dimmed pop-up frame with its
// title, a coin badge, a close cross and a star. Each returns what the page's fields hold.
#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace dm {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace dm

namespace dm::content {

struct PopUpFrame {
  GameObject* page = nullptr;   // full-screen root the page component sits on
  GameObject* popUp = nullptr;  // the panel that drops in
  Image* panel = nullptr;
  Text* title = nullptr;
};

// A full-screen page NAME under CANVAS, dimming what is below, with a panel (POPUPNAME) of
// SIZE in the middle, a coloured header band and TITLE in it.
PopUpFrame MakePopUpFrame(const std::string& name, Transform* canvas, const std::string& popUpName, Vector2 size,
                          const std::string& title);
// A round coin with "$"-free face: a gold disc with a rim, AMOUNT written beside it.
GameObject* MakeCoinBadge(const std::string& name, Transform* parent, Vector2 position, float diameter);
// A round close button with a cross, placed at the panel's upper-right corner.
Button* MakeCloseCross(const std::string& name, Transform* panel);
// A text label placed at POSITION from ANCHOR with SIZE.
Text* MakeLabel(const std::string& name, Transform* parent, const std::string& text, int size, Vector2 anchor,
                Vector2 position, Vector2 size2, Color color);
// Places a button from UiBuilder.
void PlaceButton(Button* button, Vector2 anchor, Vector2 position, Vector2 size);

}  // namespace dm::content
