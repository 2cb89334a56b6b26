// Building blocks of the menu's pages in the UI skin: placed labels, panels and buttons whose
// clicks call an operation of the live menu controller.
#pragma once

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"
#include "frontend/menu_manager.h"

namespace dm::content::menu_ui {

inline RectTransform* RectOf(Component* c) { return c->gameObject()->GetComponent<RectTransform>(); }
inline RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

// A node filling its parent (a page panel).
GameObject* Page(const std::string& name, Transform* parent);
// A rounded panel placed at POSITION from ANCHOR.
Image* Card(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
            Color color = UiSkin::kPanel, float radius = UiSkin::kCornerRadius);
Text* Label(const std::string& name, Transform* parent, const std::string& text, int size, Vector2 anchor,
            Vector2 position, Vector2 box, Color color = UiSkin::kText,
            Text::Alignment alignment = Text::Alignment::MiddleLeft);
// A button calling OPERATION on the menu controller (if it is still there).
Button* OpButton(const std::string& name, Transform* parent, const std::string& label, Vector2 anchor,
                 Vector2 position, Vector2 size, MenuManager* menu, std::function<void(MenuManager&)> operation,
                 Color color = UiSkin::kAccent, Color labelColor = UiSkin::kTextOnAccent, int labelSize = UiSkin::kButtonSize);
// The coin mark and a balance text beside it in a rounded chip; returns the text.
Text* CoinChip(const std::string& name, const std::string& textName, Transform* parent, Vector2 anchor,
               Vector2 position, float width);
// White pictures (tinted by the image colour): a padlock, 64x80, and a shopping cart, 80x72.
// Made once per run: they are plain pixels.
TexturePtr PadlockPicture();
TexturePtr CartPicture();

}  // namespace dm::content::menu_ui
