// Small layout helpers the race display's builder shares: placed labels, cards and buttons
// that call an operation of the display.
#pragma once

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"
#include "hud/race_ui.h"

namespace dm::content::race_display {

// A darker glass than the menu's panels: the track shows through, the texts stay readable.
inline constexpr Color kGlass = Color::Bytes(14, 18, 26, 190);
inline constexpr Color kDim = Color::Bytes(6, 8, 12, 170);

inline RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }
inline RectTransform* RectOf(Component* c) { return c->gameObject()->GetComponent<RectTransform>(); }
template <class T>
RectTransform* RectOf(const Ref<T>& c) {
  return RectOf(c.Get());
}

inline Text* Label(const std::string& name, Transform* parent, const std::string& text, int size, Vector2 anchor,
                   Vector2 position, Vector2 box, Color color = UiSkin::kText,
                   Text::Alignment align = Text::Alignment::MiddleCenter) {
  Text* t = UiBuilder::CreateText(name, parent, text, size, align, color);
  t->wrap = false;
  RectOf(t)->Place(anchor, position, box);
  return t;
}

inline Image* Card(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 box,
                   Color color = kGlass, float radius = UiSkin::kCornerRadius) {
  Image* card = UiBuilder::CreatePanel(name, parent, color, radius);
  card->raycastTarget = false;
  RectOf(card)->Place(anchor, position, box);
  return card;
}

// A button named after the operation it calls on the display.
inline Button* ActionButton(const std::string& name, Transform* parent, const std::string& label, Vector2 anchor,
                            Vector2 position, Vector2 box, RaceUI& display, std::function<void(RaceUI&)> action,
                            Color color = UiSkin::kAccent, Color labelColor = UiSkin::kTextOnAccent) {
  Button* b = UiBuilder::CreateButton(name, parent, label, color, labelColor);
  RectOf(b)->Place(anchor, position, box);
  Ref<RaceUI> ui = &display;
  b->onClick.AddListener([ui, action] {
    if (ui) action(*ui);
  }, &display);
  return b;
}

// A full-screen dimmed page with a centred card; returns the card.
inline Image* Modal(const std::string& name, Transform* canvas, Vector2 box, GameObject** page) {
  Image* dim = UiBuilder::CreatePanel(name, canvas, kDim, 0);
  *page = dim->gameObject();
  Image* card = UiBuilder::CreatePanel(name + "Card", dim->transform(), Color::Bytes(36, 42, 54), UiSkin::kCornerRadius);
  RectOf(card)->Place({0.5f, 0.5f}, {0, 0}, box);
  return card;
}

// An accent band across the top of CARD with TITLE in it.
inline Text* Banner(const std::string& name, Image* card, const std::string& title, Color band = UiSkin::kAccent,
                    Color text = UiSkin::kTextOnAccent) {
  Image* b = UiBuilder::CreatePanel(name + "Band", card->transform(), band, UiSkin::kCornerRadius);
  b->raycastTarget = false;
  RectTransform* r = RectOf(b);
  r->SetAnchors({0, 1}, {1, 1});
  r->SetPivot({0.5f, 1});
  r->SetSizeDelta({0, 80});
  r->SetAnchoredPosition({0, 0});
  return Label(name, b->transform(), title, UiSkin::kHeadingSize, {0.5f, 0.5f}, {0, 0}, {900, 70}, text);
}

}  // namespace dm::content::race_display
