// UiBuilder: the skinned widget trees.
#include "engine/ui/ui_builder.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace dm {

namespace {
// Assembles widgets from plain scene objects: each builder makes a node with a RectTransform,
// sizes it, adds images and child nodes, then adds the controlling component and points it at
// those parts. Composite widgets reuse CreateNode, CreateText and AddImage, so colours and sizes
// come mostly from UiSkin. The control is added after its children exist, and its starting value
// or options go in after its parts are assigned. RectOf's result is used unchecked, so it is meant
// for nodes that already have a RectTransform.
RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

Image* AddImage(GameObject* go, Color color, float radius) {
  Image* img = go->AddComponent<Image>();
  img->SetColor(color);
  img->cornerRadius = radius;
  return img;
}
}  // namespace

// The object gets no parent, which makes this a root; other widgets are created under its
// transform.
Canvas* UiBuilder::CreateCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<RectTransform>();
  Canvas* c = go->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return c;
}

GameObject* UiBuilder::CreateNode(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>();
  return go;
}

// Stretches to the parent's box, so the panel has no size of its own until the caller changes its
// RectTransform.
Image* UiBuilder::CreatePanel(const std::string& name, Transform* parent, Color color, float cornerRadius) {
  GameObject* go = CreateNode(name, parent);
  RectOf(go)->Stretch();
  return AddImage(go, color, cornerRadius);
}

Text* UiBuilder::CreateText(const std::string& name, Transform* parent, const std::string& text, int size,
                            Text::Alignment alignment, Color color) {
  GameObject* go = CreateNode(name, parent);
  RectOf(go)->Stretch();
  Text* t = go->AddComponent<Text>();
  t->SetText(text);
  t->fontSize = size;
  t->alignment = alignment;
  t->SetColor(color);
  return t;
}

Button* UiBuilder::CreateButton(const std::string& name, Transform* parent, const std::string& label, Color color,
                                Color labelColor) {
  GameObject* go = CreateNode(name, parent);
  // The height is the skin's 72 units; the width of 240 is a starting value that the caller can
  // replace.
  RectOf(go)->SetSizeDelta({240, UiSkin::kButtonHeight});
  AddImage(go, color, UiSkin::kCornerRadius);
  Button* b = go->AddComponent<Button>();
  b->colors = UiSkin::ButtonColors();
  Text* t = CreateText("Text", go->transform(), label, UiSkin::kButtonSize, Text::Alignment::MiddleCenter, labelColor);
  // Insets the label by 16 * 0.5 = 8 units on the left and right, and by nothing above and below.
  t->rectTransform()->Stretch(UiSkin::kPadding * 0.5f, 0, UiSkin::kPadding * 0.5f, 0);
  // Keeps the label on one line; a long one runs past the button's sides instead of wrapping.
  t->wrap = false;
  return b;
}

Toggle* UiBuilder::CreateToggle(const std::string& name, Transform* parent, const std::string& label, bool isOn) {
  GameObject* go = CreateNode(name, parent);
  RectOf(go)->SetSizeDelta({320, UiSkin::kMinTouch});
  const float box = 48;
  GameObject* bg = CreateNode("Background", go->transform());
  // Anchored to the middle of the row's left edge, so the box stays there when the row is resized.
  RectOf(bg)->Place({0, 0.5f}, {0, 0}, {box, box});
  Image* bgImage = AddImage(bg, UiSkin::kPanelLight, UiSkin::kSmallRadius);
  GameObject* check = CreateNode("Checkmark", bg->transform());
  // 48 - 20 = 28 units, which leaves a 10-unit rim of the box visible around the mark.
  RectOf(check)->SetSizeDelta({box - 20, box - 20});
  Image* checkImage = AddImage(check, UiSkin::kAccent, UiSkin::kSmallRadius * 0.5f);
  checkImage->raycastTarget = false;
  Text* t = CreateText("Label", go->transform(), label, UiSkin::kBodySize, Text::Alignment::MiddleLeft);
  // The label starts at 48 + 16 = 64 units, just past the box and one padding.
  t->rectTransform()->Stretch(box + UiSkin::kPadding, 0, 0, 0);
  t->raycastTarget = true;  // the whole row takes the press, as players expect
  Toggle* tg = go->AddComponent<Toggle>();
  tg->targetGraphic = bgImage;
  tg->graphic = checkImage;
  tg->colors = UiSkin::ButtonColors();
  // Must follow the assignment of graphic, because it shows or hides the mark. SetIsOn(false)
  // would not do: the value already starts false, so it would return before touching the graphic
  // and leave the mark visible.
  tg->SetIsOnWithoutNotify(isOn);
  return tg;
}

Slider* UiBuilder::CreateSlider(const std::string& name, Transform* parent, float value) {
  GameObject* go = CreateNode(name, parent);
  RectOf(go)->SetSizeDelta({360, UiSkin::kMinTouch});
  const float handle = 44;
  GameObject* bg = CreateNode("Background", go->transform());
  // Spans the full width at mid-height. The size delta then adds 0 to the width and makes the
  // track 14 high; the radius of 7 is half of that, giving round ends. The fill area below uses
  // the same rectangle so that the two line up.
  RectOf(bg)->SetAnchors({0, 0.5f}, {1, 0.5f});
  RectOf(bg)->SetSizeDelta({0, 14});
  AddImage(bg, UiSkin::kTrack, 7);
  GameObject* fillArea = CreateNode("Fill Area", go->transform());
  RectOf(fillArea)->SetAnchors({0, 0.5f}, {1, 0.5f});
  RectOf(fillArea)->SetSizeDelta({0, 14});
  GameObject* fill = CreateNode("Fill", fillArea->transform());
  // Adds nothing to the span of its anchors, so those alone decide how much of the track is
  // covered.
  RectOf(fill)->SetSizeDelta({0, 0});
  AddImage(fill, UiSkin::kAccent, 7)->raycastTarget = false;
  GameObject* slideArea = CreateNode("Handle Slide Area", go->transform());
  // Leaves half a knob, 22 units, free at each end, so a knob centred on either end of this area
  // stays within the slider's width.
  RectOf(slideArea)->Stretch(handle * 0.5f, 0, handle * 0.5f, 0);
  GameObject* knob = CreateNode("Handle", slideArea->transform());
  // 44 - 64 = -20 is a difference from the parent's height, not a height: over a 64-unit slide
  // area it leaves a knob 44 high, as tall as it is wide. The radius of 22 makes it a circle. If
  // kMinTouch changes, the knob keeps its height in a slider of that size.
  RectOf(knob)->SetSizeDelta({handle, handle - UiSkin::kMinTouch});  // the slider's height less a margin
  Image* knobImage = AddImage(knob, UiSkin::kText, handle * 0.5f);
  Slider* s = go->AddComponent<Slider>();
  s->fillRect = RectOf(fill);
  s->handleRect = RectOf(knob);
  s->targetGraphic = knobImage;
  s->colors = UiSkin::ButtonColors();
  // Given last, after both rects are assigned, and without a notice, since this is a starting
  // value and not a change.
  s->SetValueWithoutNotify(value);
  return s;
}

Dropdown* UiBuilder::CreateDropdown(const std::string& name, Transform* parent, const std::vector<std::string>& options) {
  GameObject* go = CreateNode(name, parent);
  RectOf(go)->SetSizeDelta({320, UiSkin::kMinTouch});
  AddImage(go, UiSkin::kPanelLight, UiSkin::kSmallRadius);
  Text* caption = CreateText("Label", go->transform(), "", UiSkin::kBodySize, Text::Alignment::MiddleLeft);
  // The 48 units on the right keep the caption's box clear of the arrow.
  caption->rectTransform()->Stretch(UiSkin::kPadding, 0, 48, 0);
  caption->wrap = false;
  // The bytes are UTF-8 for U+25BC, a downward triangle, escaped so that the source file's
  // encoding does not matter.
  Text* arrow = CreateText("Arrow", go->transform(), "\xE2\x96\xBC", UiSkin::kSmallSize, Text::Alignment::MiddleRight,
                           UiSkin::kTextDim);
  arrow->rectTransform()->Stretch(0, 0, UiSkin::kPadding, 0);
  Dropdown* d = go->AddComponent<Dropdown>();
  d->captionText = caption;
  d->colors = UiSkin::ButtonColors();
  // Comes after captionText is set, so the caption is in place when the options arrive.
  d->AddOptions(options);
  return d;
}

InputField* UiBuilder::CreateInputField(const std::string& name, Transform* parent, const std::string& placeholder) {
  GameObject* go = CreateNode(name, parent);
  RectOf(go)->SetSizeDelta({360, UiSkin::kMinTouch});
  AddImage(go, UiSkin::kPanelLight, UiSkin::kSmallRadius);
  GameObject* area = CreateNode("Text Area", go->transform());
  RectOf(area)->Stretch(UiSkin::kPadding, 6, UiSkin::kPadding, 6);
  // Clips the text and the hint to the padded area; both have wrapping off, so a long string would
  // otherwise be drawn beyond the field.
  area->AddComponent<RectMask>();
  Text* hint = CreateText("Placeholder", area->transform(), placeholder, UiSkin::kBodySize, Text::Alignment::MiddleLeft,
                          UiSkin::kTextDim);
  hint->wrap = false;
  Text* text = CreateText("Text", area->transform(), "", UiSkin::kBodySize, Text::Alignment::MiddleLeft);
  text->wrap = false;
  // A child of the text, so it moves along when the text is shifted, and the mask clips it too.
  GameObject* caret = CreateNode("Caret", text->transform());
  // 3 units wide and 28 * 1.2 = 33.6 high, a little taller than the body font size.
  RectOf(caret)->Place({0, 0.5f}, {0, 0}, {3, UiSkin::kBodySize * 1.2f});
  Image* caretImage = AddImage(caret, UiSkin::kAccent, 0);
  caretImage->raycastTarget = false;
  // Starts hidden; the field receives it through caret below.
  caretImage->SetEnabled(false);
  InputField* f = go->AddComponent<InputField>();
  f->textComponent = text;
  f->placeholder = hint;
  f->caret = caretImage;
  f->colors = UiSkin::ButtonColors();
  return f;
}

Image* UiBuilder::CreateFillImage(const std::string& name, Transform* parent, Color color, Image::FillMethod method,
                                  float amount) {
  Image* img = CreatePanel(name, parent, color, 0);
  img->type = Image::Type::Filled;
  img->fillMethod = method;
  img->SetFillAmount(amount);
  // A bar is for display, so it leaves presses to whatever lies beneath it.
  img->raycastTarget = false;
  return img;
}

// Fills its parent, so it covers the screen only under a parent that does. Raise the image's alpha
// to darken the page.
Image* UiBuilder::CreateScreenFade(const std::string& name, Transform* parent) {
  Image* img = CreatePanel(name, parent, Color{0, 0, 0, 0}, 0);
  img->raycastTarget = false;  // a fade never swallows presses, even when it covers the page
  return img;
}

}  // namespace dm
