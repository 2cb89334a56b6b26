// The frame's UI draw list, kept by the running engine.
#include "engine/render/ui_draw.h"

#include "engine/core/engine.h"

namespace dm {
namespace {
// Keeps the draw list as an engine system, with at most one fill function waiting beside it.
// Current() runs the waiting fill before handing out the list, and a later FillWhenRead replaces
// one not yet run.
struct UiFrame final : EngineSystem {
  UiDrawList list;
  void (*pendingFill)(UiDrawList&) = nullptr;
};
}  // namespace

UiDrawList& UiDrawList::Current() {
  UiFrame& frame = Engine::Get().System<UiFrame>();
  if (auto fill = frame.pendingFill) {
    // Cleared before the call, so a fill that itself calls Current() gets the list instead of
    // recursing.
    frame.pendingFill = nullptr;
    fill(frame.list);
  }
  return frame.list;
}

void UiDrawList::FillWhenRead(void (*fill)(UiDrawList&)) { Engine::Get().System<UiFrame>().pendingFill = fill; }

void UiDrawList::DropPendingFill() {
  if (UiFrame* frame = Engine::Current<UiFrame>()) frame->pendingFill = nullptr;
}

void UiDrawList::AddRect(const Rect& rect, const Color& color, float cornerRadius) {
  UiQuad q;
  q.rect = rect;
  q.color = color;
  q.cornerRadius = cornerRadius;
  quads_.push_back(std::move(q));
}

}  // namespace dm
