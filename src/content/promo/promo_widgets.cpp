// The shared pop-up frame, coin badge, close cross and labels.
#include "content/promo/promo_widgets.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_skin.h"

namespace dm::content {
namespace {
// Assembles the shared widgets from UiBuilder's panels, buttons and texts, then sizes each one
// through its RectTransform. RectOf's result is used without a null test, so any object passed to
// it must have that component. Decorative images have raycastTarget turned off, so they do not
// take the pointer from what lies behind them.
RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }
constexpr float kHeader = 84;
}  // namespace

// Nests the panel in the dim layer, the header band in the panel, and the title in the band. The
// band covers the top 84 units of the panel, so callers place their first label at -100 or lower.
PopUpFrame MakePopUpFrame(const std::string& name, Transform* canvas, const std::string& popUpName, Vector2 size,
                          const std::string& title) {
  PopUpFrame f;
  // The dim layer takes the pointer, so nothing under the pop-up is pressed by mistake.
  Image* dim = UiBuilder::CreatePanel(name, canvas, Color::Bytes(6, 8, 12, 170), 0);
  f.page = dim->gameObject();
  // Opaque, so the page below does not show through the text.
  f.panel = UiBuilder::CreatePanel(popUpName, dim->transform(), Color::Bytes(36, 42, 54));
  f.popUp = f.panel->gameObject();
  RectOf(f.popUp)->Place({0.5f, 0.5f}, {0, 0}, size);
  Image* band = UiBuilder::CreatePanel("Header", f.popUp->transform(), UiSkin::kAccent, UiSkin::kCornerRadius);
  // The anchors span the panel's top edge, so the width delta of 0 below means the panel's full
  // width, while kHeader is the actual height. A panel 600 wide gets a band of 600 by 84.
  RectOf(band->gameObject())->SetAnchors({0, 1}, {1, 1});
  RectOf(band->gameObject())->SetPivot({0.5f, 1});
  RectOf(band->gameObject())->SetSizeDelta({0, kHeader});
  RectOf(band->gameObject())->SetAnchoredPosition({0, 0});
  band->raycastTarget = false;
  // Square off the band's lower corners where it meets the panel body.
  Image* base = UiBuilder::CreatePanel("HeaderBase", band->transform(), UiSkin::kAccent, 0);
  RectOf(base->gameObject())->SetAnchors({0, 0}, {1, 0});
  RectOf(base->gameObject())->SetPivot({0.5f, 0});
  // As tall as the corner radius, so the strip covers just the part of the band where the lower
  // corners curve.
  RectOf(base->gameObject())->SetSizeDelta({0, UiSkin::kCornerRadius});
  RectOf(base->gameObject())->SetAnchoredPosition({0, 0});
  base->raycastTarget = false;
  f.title = UiBuilder::CreateText("Title", band->transform(), title, UiSkin::kHeadingSize, Text::Alignment::MiddleCenter,
                                  UiSkin::kTextOnAccent);
  return f;
}

GameObject* MakeCoinBadge(const std::string& name, Transform* parent, Vector2 position, float diameter) {
  Image* rim = UiBuilder::CreatePanel(name, parent, Color::Bytes(196, 124, 30), diameter * 0.5f);
  RectOf(rim->gameObject())->Place({0.5f, 0.5f}, position, {diameter, diameter});
  rim->raycastTarget = false;
  // The face is smaller than the rim, and the difference shows as a ring. A diameter of 90 gives a
  // face of 70.2 and a ring 9.9 wide. In both panels a corner radius of half the side turns the
  // square into a disc.
  const float inner = diameter * 0.78f;
  Image* face = UiBuilder::CreatePanel("Face", rim->transform(), Color::Bytes(255, 200, 70), inner * 0.5f);
  RectOf(face->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {inner, inner});
  face->raycastTarget = false;
  // The cast drops the fraction: a diameter of 90 gives 37.8 and thus a font size of 37.
  Text* mark = UiBuilder::CreateText("Mark", face->transform(), "D", static_cast<int>(diameter * 0.42f),
                                     Text::Alignment::MiddleCenter, Color::Bytes(160, 96, 20));
  mark->wrap = false;
  return rim->gameObject();
}

Button* MakeCloseCross(const std::string& name, Transform* panel) {
  Button* b = UiBuilder::CreateButton(name, panel, "\xE2\x9C\x95", UiSkin::kPanelLight, UiSkin::kText);
  RectOf(b->gameObject())->Place({1, 1}, {-10, -10}, {UiSkin::kMinTouch, UiSkin::kMinTouch});
  // Half the side length makes the square button round. The test skips this step if the button has
  // no Image.
  if (auto* img = b->gameObject()->GetComponent<Image>()) img->cornerRadius = UiSkin::kMinTouch * 0.5f;
  return b;
}

// SIZE is the font size and SIZE2 the box. The text is always centred, so callers wanting another
// alignment change it on the returned label.
Text* MakeLabel(const std::string& name, Transform* parent, const std::string& text, int size, Vector2 anchor,
                Vector2 position, Vector2 size2, Color color) {
  Text* t = UiBuilder::CreateText(name, parent, text, size, Text::Alignment::MiddleCenter, color);
  RectOf(t->gameObject())->Place(anchor, position, size2);
  return t;
}

void PlaceButton(Button* button, Vector2 anchor, Vector2 position, Vector2 size) {
  RectOf(button->gameObject())->Place(anchor, position, size);
}

}  // namespace dm::content
