// UiSkin: the flat look every page shares: palette, corner radii, font sizes and control
// sizes, in reference units of the 1280x720 layout. Sized for thumbs on a phone (a control
// is at least 64 units, about 9 mm on a 6-inch phone) and still tidy on a desktop.
#pragma once

#include "engine/math/color.h"
#include "engine/ui/selectable.h"

namespace dm {

struct UiSkin {
  // Palette: dark slate panels, warm dust-orange accents.
  static constexpr Color kBackground = Color::Bytes(24, 28, 36);
  static constexpr Color kPanel = Color::Bytes(36, 42, 54, 240);
  static constexpr Color kPanelLight = Color::Bytes(54, 63, 80);
  static constexpr Color kAccent = Color::Bytes(242, 163, 58);
  static constexpr Color kText = Color::Bytes(245, 247, 250);
  static constexpr Color kTextDim = Color::Bytes(170, 180, 195);
  static constexpr Color kTextOnAccent = Color::Bytes(28, 32, 40);
  static constexpr Color kGood = Color::Bytes(76, 195, 138);
  static constexpr Color kBad = Color::Bytes(229, 83, 75);
  static constexpr Color kTrack = Color::Bytes(70, 80, 100);  // slider and bar backgrounds

  static constexpr float kCornerRadius = 14;  // panels and buttons
  static constexpr float kSmallRadius = 6;    // check boxes, bars, handles
  static constexpr float kPadding = 16;

  static constexpr int kTitleSize = 48;
  static constexpr int kHeadingSize = 36;
  static constexpr int kBodySize = 28;
  static constexpr int kButtonSize = 30;
  static constexpr int kSmallSize = 22;

  static constexpr float kButtonHeight = 72;
  static constexpr float kMinTouch = 64;  // smallest side of anything pressed with a finger

  // Tints of a button in its states, over its own colour.
  static Selectable::ColorBlock ButtonColors() {
    Selectable::ColorBlock c;
    c.normal = Color::White();
    c.highlighted = Color::Bytes(255, 240, 220);
    c.pressed = Color::Bytes(200, 190, 175);
    c.disabled = Color::Bytes(150, 150, 150, 140);
    return c;
  }
};

}  // namespace dm
