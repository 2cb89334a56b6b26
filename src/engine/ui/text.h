// Text: a string drawn in the UI font at a size, colour (with alpha) and alignment, wrapped
// to its box, optionally shrunk to fit (best fit); and text measuring for layouts.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace dm {

class Text : public Graphic {
 public:
  enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
  };

  Text() { raycastTarget = false; }  // labels do not catch the pointer unless asked to

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  int fontSize = 28;  // reference units (the skin's sizes)
  Alignment alignment = Alignment::UpperLeft;
  bool wrap = true;          // break lines at the box width; false lets them run over
  bool bestFit = false;      // shrink (down to minSize) or grow (up to maxSize) to fill the box
  int minSize = 10;
  int maxSize = 40;
  float lineSpacing = 1;     // multiplies the font's line height

  // Size of the text as one block at fontSize with no box: width of the widest line and
  // height of all lines, in reference units.
  float preferredWidth() const;
  float preferredHeight() const;
  // Lines the text takes in its box at the size it is drawn with.
  int lineCount() const;
  // The size used when drawn: fontSize, or the best fit for the box.
  int resolvedFontSize() const;

  // Measures TEXT at SIZE (reference units); MAXWIDTH > 0 wraps at that width.
  static float MeasureWidth(const std::string& text, int size, float maxWidth = 0);
  static float MeasureHeight(const std::string& text, int size, float maxWidth = 0);
  static int CountLines(const std::string& text, int size, float maxWidth);

  void Populate(UiDrawContext& ctx) override;

 private:
  float PixelsPerUnit() const;
  // Layout at SIZE for the current box, at PIXELSPERUNIT pixels per reference unit.
  const LaidText& LayoutAt(int size, float pixelsPerUnit) const;
  bool Fits(int size, float pixelsPerUnit) const;

  std::string text_;
  // The last layout, reused while the string, the pixel size and the width stay the same
  // (most texts change rarely, and the HUD redraws every frame).
  struct CachedLayout {
    std::string text;
    int pixelSize = -1;
    int maxWidth = -1;
    LaidText laid;
  };
  mutable CachedLayout cache_;
};

}  // namespace dm
