// UiBuilder: makes skinned widgets as scene objects (a panel, a label, a button with its
// label, a toggle, a slider, a dropdown, a text field, bars, a screen fade), so pages are
// built in a few lines. Each returns its main component; place it with its RectTransform.
#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_skin.h"

namespace dm {

class Button;
class Canvas;
class Dropdown;
class GameObject;
class InputField;
class RectTransform;
class Slider;
class Toggle;
class Transform;

class UiBuilder {
 public:
  // A root canvas on its own object.
  static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);
  // A bare UI node (RectTransform only), centred, 100x100.
  static GameObject* CreateNode(const std::string& name, Transform* parent);
  // A rounded panel filling its parent.
  static Image* CreatePanel(const std::string& name, Transform* parent, Color color = UiSkin::kPanel,
                            float cornerRadius = UiSkin::kCornerRadius);
  // A label filling its parent; it does not catch the pointer.
  static Text* CreateText(const std::string& name, Transform* parent, const std::string& text,
                          int size = UiSkin::kBodySize, Text::Alignment alignment = Text::Alignment::MiddleCenter,
                          Color color = UiSkin::kText);
  // A rounded button, 240 x kButtonHeight, with its label in a child named "Text".
  static Button* CreateButton(const std::string& name, Transform* parent, const std::string& label,
                              Color color = UiSkin::kAccent, Color labelColor = UiSkin::kTextOnAccent);
  // A check box with a label on its right: children "Background" (with "Checkmark") and "Label".
  static Toggle* CreateToggle(const std::string& name, Transform* parent, const std::string& label, bool isOn = false);
  // A horizontal slider 0..1: "Background", "Fill Area"/"Fill", "Handle Slide Area"/"Handle".
  static Slider* CreateSlider(const std::string& name, Transform* parent, float value = 0);
  // A dropdown with a caption ("Label") and an arrow; the option list opens over the canvas.
  static Dropdown* CreateDropdown(const std::string& name, Transform* parent, const std::vector<std::string>& options);
  // A one-line text field: "Placeholder", "Text" and a "Caret".
  static InputField* CreateInputField(const std::string& name, Transform* parent, const std::string& placeholder);
  // A filled image for bars and gauges (horizontal from the left unless told otherwise).
  static Image* CreateFillImage(const std::string& name, Transform* parent, Color color,
                                Image::FillMethod method = Image::FillMethod::Horizontal, float amount = 1);
  // A full-screen black image at alpha 0 over everything below it; it lets the pointer through.
  static Image* CreateScreenFade(const std::string& name, Transform* parent);
};

}  // namespace dm
