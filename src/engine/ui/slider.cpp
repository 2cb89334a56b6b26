// Slider: value bookkeeping and the pointer-to-value mapping.
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace dm {

// Keeps a value inside its range and maps it to anchors for the fill and handle, and pointer
// positions back to a value. Pointer input passes through SetNormalizedValue to SetValue, which
// sanitises, redraws and then notifies. Range and rounding changes take the same path, so they can
// notify too.
float Slider::Sanitise(float v) const {
  // NaN would pass through the clamp and never equal the stored value.
  if (std::isnan(v)) v = min_;
  // The bounds may be reversed, but std::clamp needs them in order.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = max;
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
  whole_ = whole;
  SetValue(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Sanitise(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float next = Sanitise(v);
  if (next == value_) {
    // The fraction can change alone: 5 moves from 0.5 to 0.25 when 0..10 becomes 0..20.
    UpdateVisuals();
    return;
  }
  value_ = next;
  UpdateVisuals();
  onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero.
  return max_ == min_ ? 0.0f : std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = vertical() ? 1 : 0;
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 lo(0, 0), hi(1, 1);
    if (reversed()) {
      lo[axis] = 1 - t;
    } else {
      hi[axis] = t;
    }
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 lo(0, 0), hi(1, 1);
    float at = reversed() ? 1 - t : t;
    lo[axis] = hi[axis] = at;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(Vector2 screen) {
  // The slide area is the handle's parent (or the fill's), as the bar is drawn; else the slider.
  RectTransform* area = nullptr;
  // The handle's own box moves with the value, so its parent gives the fixed scale.
  if (RectTransform* h = handleRect.Get()) area = h->parentRect();
  if (!area) {
    if (RectTransform* f = fillRect.Get()) area = f->parentRect();
  }
  if (!area) area = GetComponent<RectTransform>();
  Vector2 local;
  if (!area || !area->ScreenToLocal(screen, local)) return;
  Rect r = area->rect();
  int axis = vertical() ? 1 : 0;
  float start = axis ? r.y : r.x, length = axis ? r.height : r.width;
  if (length <= 0) return;
  // With start -100 and length 200, local 50 gives 0.75, or 0.25 when reversed.
  float t = std::clamp((local[axis] - start) / length, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace dm
