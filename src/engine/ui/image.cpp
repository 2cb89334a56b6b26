// Image: fills and rounding become fields of the draw list's quad; the renderer shades them.
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace dm {

namespace {
// Start angle of a radial fill: degrees clockwise from 12 o'clock, as the draw list counts.
float RadialStartAngle(int origin) {
  switch (origin) {
    case Image::kOrigin360Right: return 90;
    case Image::kOrigin360Top: return 0;
    case Image::kOrigin360Left: return 270;
    default: return 180;  // bottom
  }
}
}  // namespace

void Image::SetFillAmount(float amount) {
  // NaN is caught first because std::clamp would let it through: its comparisons are all false.
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

UiQuad Image::BuildQuad(float groupAlpha) const {
  UiQuad q;
  RectTransform* rt = rectTransform();
  if (!rt) return q;
  ScreenFrame frame = Frame();
  PlaceQuad(frame, rt->rect(), q);
  // The length of the x axis is the scale in pixels per unit, whatever the rotation. An axis of
  // (0, 2) gives 2, so a corner radius of 12 becomes 24 pixels.
  float pixelsPerUnit = std::sqrt(frame.xAxis.x * frame.xAxis.x + frame.xAxis.y * frame.xAxis.y);
  q.color = DrawColor(groupAlpha);
  q.texture = sprite;
  q.uv = uvRect;
  q.cornerRadius = std::max(0.0f, cornerRadius * pixelsPerUnit);
  if (type == Type::Filled) {
    q.fillAmount = fillAmount_;
    switch (fillMethod) {
      case FillMethod::Horizontal:
        q.fill = UiQuad::Fill::Horizontal;
        // An origin other than right counts as left, so an unexpected value still gives a valid
        // fill.
        q.fillOrigin = fillOrigin == kOriginRight ? 1.0f : 0.0f;
        break;
      case FillMethod::Vertical:
        q.fill = UiQuad::Fill::Vertical;
        q.fillOrigin = fillOrigin == kOriginTop ? 1.0f : 0.0f;
        break;
      case FillMethod::Radial360:
        q.fill = UiQuad::Fill::Radial;
        q.fillOrigin = RadialStartAngle(fillOrigin);
        q.fillClockwise = fillClockwise;
        break;
    }
  }
  return q;
}

void Image::Populate(UiDrawContext& ctx) {
  // An empty bar leaves before any layout work is done.
  if (type == Type::Filled && fillAmount_ <= 0) return;
  UiQuad q = BuildQuad(ctx.alpha);
  // Fully transparent or collapsed images add no quad to the list, which also covers the default
  // quad of an image without a RectTransform if its size is zero.
  if (q.color.a <= 0 || q.rect.width <= 0 || q.rect.height <= 0) return;
  ApplyClip(ctx, q);
  ctx.list->Add(std::move(q));
}

}  // namespace dm
