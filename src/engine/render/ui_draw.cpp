// The frame's UI draw list.
#include "engine/render/ui_draw.h"

namespace dm {

UiDrawList& UiDrawList::Current() {
  static UiDrawList list;
  if (auto fill = pendingFill_) {
    pendingFill_ = nullptr;
    fill(list);
  }
  return list;
}

void UiDrawList::AddRect(const Rect& rect, const Color& color, float cornerRadius) {
  UiQuad q;
  q.rect = rect;
  q.color = color;
  q.cornerRadius = cornerRadius;
  quads_.push_back(std::move(q));
}

}  // namespace dm
