// UiSystem: the per-frame canvas walk that fills the draw list.
#include "engine/ui/ui_system.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_draw.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace dm {

namespace {
// Each far edge is clamped to at least the near one, so rectangles that do not overlap give size
// zero, never a negative size: spans 0..10 and 20..30 give x0 = 20, x1 = max(20, 10) = 20, width
// 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::max(x0, std::min(a.xMax(), b.xMax())), y1 = std::max(y0, std::min(a.yMax(), b.yMax()));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Draws depth first, a node's own graphics before its children, so children land on top. The
// context is passed by value: alpha and clip changed here reach this subtree but not its siblings.
void DrawTree(Transform* t, UiDrawContext ctx) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
    if (g->enabled()) ctx.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
  }
  if (ctx.alpha <= 0) return;
  if (RectMask* mask = go->GetComponent<RectMask>(); mask && mask->enabled()) {
    if (RectTransform* rt = go->GetComponent<RectTransform>()) {
      Rect r = rt->screenRect();
      // The outermost mask sets the clip and inner ones can only narrow it, so a child never shows
      // outside an ancestor's mask.
      ctx.clipRect = ctx.clip ? Intersect(ctx.clipRect, r) : r;
      ctx.clip = true;
      if (ctx.clipRect.width <= 0 || ctx.clipRect.height <= 0) return;
    }
  }
  for (Graphic* g : go->GetComponents<Graphic>()) {
    if (g->enabled()) g->Populate(ctx);
  }
  for (Transform* child : t->children()) DrawTree(child, ctx);
}
}  // namespace

// The raw handler pointer is handed out only after the component reference has been checked, so
// call this at each use instead of keeping the result.
PointerHandler* UiSystem::Target::Live() const {
  Component* c = component.Get();
  return c && c->isActiveAndEnabled() ? handler : nullptr;
}

UiSystem& UiSystem::Get() { return Engine::Get().System<UiSystem>(); }

UiSystem* UiSystem::Find() { return Engine::Current<UiSystem>(); }

UiSystem::UiSystem() {
  // Widgets write their Transform lazily from the layout; a tween must read it fresh.
  Tween::SetLayoutSync([](GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) rt->ApplyLayout();
  });
  PointerFeed::SetSink(&sink_);
}

UiSystem::~UiSystem() {
  UiDrawList::DropPendingFill();
  // Another sink may have been set since; only our own is taken down.
  if (PointerFeed::sink() == &sink_) PointerFeed::SetSink(nullptr);
}

// The sink passes pointer ids through unchanged, so both sides must use the same number for the
// mouse.
static_assert(PointerFeed::kMouse == EventSystem::kMousePointer);
void UiSystem::Sink::PointerDown(int pointer, Vector2 position) { EventSystem::PointerDown(pointer, position); }
void UiSystem::Sink::PointerMove(int pointer, Vector2 position) { EventSystem::PointerMove(pointer, position); }
void UiSystem::Sink::PointerUp(int pointer, Vector2 position) { EventSystem::PointerUp(pointer, position); }
void UiSystem::Sink::PointerCancel(int pointer) { EventSystem::PointerCancel(pointer); }
bool UiSystem::Sink::WantsText() { return EventSystem::wantsTextInput(); }
void UiSystem::Sink::Text(std::string_view utf8) { EventSystem::TextInput(utf8); }
void UiSystem::Sink::EditKey(UiKey key) { EventSystem::Key(key); }

void UiSystem::BuildDrawList(UiDrawList& list) {
  // A glyph first seen this frame can grow an atlas and move the glyphs drawn before it;
  // one more pass then finds every glyph in place.
  for (int pass = 0; pass < 2; ++pass) {
    unsigned growths = FontFace::atlasGrowths;
    list.Clear();
    UiDrawContext ctx;
    ctx.list = &list;
    for (Canvas* c : Canvas::RootCanvases()) DrawTree(c->transform(), ctx);
    // An unchanged count means no glyph moved during this pass, so the list stands; otherwise the
    // next pass clears it and starts over.
    if (growths == FontFace::atlasGrowths) break;
  }
}

void UiSystem::OnFrameStart() {
  for (Canvas* c : Canvas::RootCanvases()) {
    if (c->LayOutIfStale()) ++treeLayouts_;
  }
}

void UiSystem::OnLateFrame() {
  // A renderer that draws pixels reads the list this frame; for any other the list is
  // built when (if ever) something reads it: stats, a test, a renderer swapped in.
  Renderer* renderer = Renderer::Current();
  if (renderer && renderer->drawsPixels()) {
    // A fill left waiting from a frame without a drawing renderer is replaced by the immediate
    // build.
    UiDrawList::DropPendingFill();
    BuildDrawList(UiDrawList::Current());
  } else {
    UiDrawList::FillWhenRead(&BuildDrawList);
  }
}

void UiSystem::DropPointer(int id) {
  auto it = pointers.find(id);
  if (it == pointers.end()) return;
  if (dispatchDepth == 0) {
    pointers.erase(it);
    return;
  }
  // The reset also clears the dropped flag, so the flag must be set after it. The map entry stays,
  // keeping the running walk's reference valid.
  it->second = Pointer{};
  it->second.dropped = true;
}

void UiSystem::DropAllPointers() {
  if (dispatchDepth == 0) {
    pointers.clear();
    return;
  }
  for (auto& [id, p] : pointers) {
    p = Pointer{};
    p.dropped = true;
  }
}

// Call only once no walk is running, as erasing an entry ends any reference to it.
void UiSystem::EraseDroppedPointers() {
  std::erase_if(pointers, [](const auto& entry) { return entry.second.dropped; });
}

void UiSystem::OnSceneUnload() {
  DropAllPointers();
  selected = {};
}

void UiSystem::OnShutdown() {
  // Dropped before the list is cleared, so that no late read fills it again from the canvases.
  UiDrawList::DropPendingFill();
  UiDrawList::Current().Clear();
}

}  // namespace dm
