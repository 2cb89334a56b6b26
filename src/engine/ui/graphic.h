// Graphic: the base of everything the UI draws (images, texts): a colour with alpha, a tint
// from the widget state, whether the pointer may hit it, and its quads for the draw list.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/rect.h"
#include "engine/render/ui_draw.h"

namespace dm {

class Canvas;
class RectTransform;

// What the canvas walk hands each graphic: the group alpha above it and the clip area.
struct UiDrawContext {
  UiDrawList* list = nullptr;
  float alpha = 1;    // product of the canvas-group alphas above
  bool clip = false;  // clipRect is set (a RectMask above)
  Rect clipRect;      // screen pixels, lower-left origin, y up
};

class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  // Alpha alone: fades animate only this.
  void SetAlpha(float a) { color_.a = a; }

  // Whether the pointer can hit this graphic (and so the widgets above it).
  bool raycastTarget = true;

  // Multiplies the colour when drawn; the selectable that owns the graphic sets it.
  const Color& tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  // True when SCREENPOINT (pixels, y up) lies on the graphic's box.
  virtual bool HitTest(Vector2 screenPoint) const;
  // Appends the graphic's quads; called in draw order for active, enabled graphics.
  virtual void Populate(UiDrawContext& ctx) = 0;

  // Colour with tint and group alpha applied, as the quad should carry it.
  Color DrawColor(float groupAlpha) const;

  // Where this element's local units land on screen (y up): the point of local (0, 0) and
  // the screen step of one unit along local x and y.
  struct ScreenFrame {
    Vector2 origin{0, 0};
    Vector2 xAxis{1, 0};
    Vector2 yAxis{0, 1};
    Vector2 At(Vector2 local) const { return origin + xAxis * local.x + yAxis * local.y; }
  };
  ScreenFrame Frame() const;
  // Sets QUAD's rect, rotation and pivot to cover LOCAL (units of this element, relative
  // to its pivot) as the draw list wants them: top-left pixel rect and clockwise turn.
  static void PlaceQuad(const ScreenFrame& frame, const Rect& local, UiQuad& quad);
  // Applies the walk's clip area to QUAD.
  static void ApplyClip(const UiDrawContext& ctx, UiQuad& quad);

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  mutable Ref<RectTransform> rect_;  // looked up once; every draw and hit test needs it
};

}  // namespace dm
