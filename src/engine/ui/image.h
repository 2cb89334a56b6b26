// Image: a coloured, optionally textured, optionally rounded box, with a fill amount for
// bars and gauges filled horizontally, vertically or radially.
#pragma once

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace dm {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Fill origins, by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum OriginHorizontal { kOriginLeft = 0, kOriginRight = 1 };
  enum OriginVertical { kOriginBottom = 0, kOriginTop = 1 };
  enum Origin360 { kOrigin360Bottom = 0, kOrigin360Right = 1, kOrigin360Top = 2, kOrigin360Left = 3 };

  TexturePtr sprite;             // null: plain colour
  Rect uvRect{0, 0, 1, 1};       // part of the picture: top-left uv and size
  float cornerRadius = 0;        // reference units; the skin's panels use UiSkin::kCornerRadius
  Type type = Type::Simple;      // only Filled images use the fill values
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;     // radial fills only

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1, as bars expect.
  void SetFillAmount(float amount);

  void Populate(UiDrawContext& ctx) override;
  // The quad this image draws, without clip (tests and the walk).
  UiQuad BuildQuad(float groupAlpha) const;

 private:
  float fillAmount_ = 1;
};

}  // namespace dm
