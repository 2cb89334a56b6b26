// Graphic: colour, tint and the mapping from an element's local box to a screen quad.
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/maths.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace dm {

RectTransform* Graphic::rectTransform() const {
  // A copy (Instantiate) starts with its original's link: only our own object's counts.
  if (RectTransform* rt = rect_.Get(); rt && rt->gameObject() == gameObject()) return rt;
  RectTransform* rt = GetComponent<RectTransform>();
  rect_ = rt;
  return rt;
}

Canvas* Graphic::canvas() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->canvas() : nullptr;
}

bool Graphic::HitTest(Vector2 screenPoint) const {
  RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screenPoint);
}

Color Graphic::DrawColor(float groupAlpha) const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
          Maths::Clamp01(color_.a) * Maths::Clamp01(tint_.a) * groupAlpha};
}

Graphic::ScreenFrame Graphic::Frame() const {
  ScreenFrame f;
  RectTransform* rt = rectTransform();
  if (!rt) return f;
  f.origin = rt->LocalToScreen({0, 0});
  // The pivot chain is laid out now; the matrix gives the axes without another pass.
  const Matrix4& m = transform()->localToWorldMatrix();
  f.xAxis = {m[0][0], m[0][1]};
  f.yAxis = {m[1][0], m[1][1]};
  return f;
}

void Graphic::PlaceQuad(const ScreenFrame& frame, const Rect& local, UiQuad& quad) {
  Vector2 ll = frame.At({local.x, local.y});
  Vector2 xEdge = frame.xAxis * local.width, yEdge = frame.yAxis * local.height;
  float w = std::sqrt(xEdge.x * xEdge.x + xEdge.y * xEdge.y);
  float h = std::sqrt(yEdge.x * yEdge.x + yEdge.y * yEdge.y);
  Vector2 centreUp = ll + (xEdge + yEdge) * 0.5f;
  // The draw list counts y down from the top and turns clockwise on screen; a turn of the
  // Transform about z is counter-clockwise on a y-up screen.
  Vector2 centre(centreUp.x, Canvas::screenSize().y - centreUp.y);
  float ccw = std::atan2(frame.xAxis.y, frame.xAxis.x) * Maths::Rad2Deg;
  quad.rect = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  quad.rotation = std::fabs(ccw) < 1e-3f ? 0.0f : -ccw;
  quad.pivot = centre;
}

void Graphic::ApplyClip(const UiDrawContext& ctx, UiQuad& quad) {
  if (!ctx.clip) return;
  float screenH = Canvas::screenSize().y;
  quad.clip = true;
  quad.clipRect = {ctx.clipRect.x, screenH - ctx.clipRect.yMax(), ctx.clipRect.width, ctx.clipRect.height};
}

}  // namespace dm
