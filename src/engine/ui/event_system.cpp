// EventSystem: hit testing over the canvases and pointer event dispatch.
#include "engine/ui/event_system.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace dm {

namespace {
using Target = UiSystem::Target;
using Pointer = UiSystem::Pointer;

// Held by every walk that calls handlers with a reference into the pointer table: what a
// handler drops (a reset, a lifted finger) is erased only after the outermost walk.
class DispatchGuard {
 public:
  // The depth counts nested walks. When PointerUp calls PointerMove, depth goes 1, 2, then back to
  // 1 as the inner call returns, so nothing is erased until PointerUp itself ends and depth
  // reaches 0.
  DispatchGuard() : ui_(UiSystem::Get()) { ++ui_.dispatchDepth; }
  ~DispatchGuard() {
    if (--ui_.dispatchDepth == 0) ui_.EraseDroppedPointers();
  }
  DispatchGuard(const DispatchGuard&) = delete;
  DispatchGuard& operator=(const DispatchGuard&) = delete;
  UiSystem& ui() const { return ui_; }

 private:
  UiSystem& ui_;
};

// The nearest handler for BITS from OBJECT up. A handler that takes the event but is not
// interactable ends the search: a disabled button still covers what lies beneath it.
Target FindHandler(GameObject* object, unsigned bits, bool* refused = nullptr) {
  // Climbs the parent chain, so a press on a label can reach the button that holds it. Components
  // that are disabled or want none of BITS are passed over; one matching bit is enough.
  for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (!h || !c->isActiveAndEnabled() || !(h->HandledPointerEvents() & bits)) continue;
      // Stops with an empty target instead of climbing on, and REFUSED lets Click() tell a
      // disabled widget from an object with no handler at all.
      if (!h->AcceptsPointer()) {
        if (refused) *refused = true;
        return {};
      }
      return {Ref<Component>(c.get()), h};
    }
  }
  return {};
}

bool Handles(const Target& t, unsigned bit) {
  PointerHandler* h = t.Live();
  return h && (h->HandledPointerEvents() & bit);
}

// Depth-first search in reverse draw order: children before the object's own graphics, later
// siblings before earlier ones, so the first hit is the one drawn on top. BLOCKS is passed by
// value, so a group that turns it off affects its own subtree but not its siblings.
Graphic* RaycastTree(Transform* t, Vector2 p, bool blocks) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return nullptr;
  for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    if (g->enabled() && !g->blocksRaycasts) blocks = false;
  }
  if (RectMask* mask = go->GetComponent<RectMask>(); mask && mask->enabled()) {
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (rt && !rt->ContainsScreenPoint(p)) return nullptr;  // clipped away, children too
  }
  const auto& children = t->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Graphic* hit = RaycastTree(*it, p, blocks)) return hit;
  }
  // Tested after the mask and the children. Once false it stays false further down, so nothing in
  // such a subtree can be returned.
  if (!blocks) return nullptr;
  auto graphics = go->GetComponents<Graphic>();
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    Graphic* g = *it;
    if (g->enabled() && g->raycastTarget && g->HitTest(p)) return g;
  }
  return nullptr;
}

// Takes a snapshot of the pointer. Handlers get this copy, so changes they cause in the pointer
// table do not alter the event they are reading.
PointerEventData MakeData(int id, const Pointer& p) {
  PointerEventData d;
  d.pointerId = id;
  d.position = p.position;
  d.delta = p.delta;
  d.pressPosition = p.pressPosition;
  d.pressed = p.press.component ? p.press.component->gameObject() : nullptr;
  d.hovered = p.hit.Get();
  d.dragging = p.dragging;
  return d;
}

// Moves the hover of a pointer to the handler over HIT, or to none when HIT is null. The search
// accepts a handler of either enter or exit, and each call is then checked for its own bit, so a
// widget that wants only exit is still tracked.
void UpdateHover(int id, Pointer& p, GameObject* hit) {
  p.hit = hit;
  Target next = FindHandler(hit, PointerHandler::kEnter | PointerHandler::kExit);
  // Moving between two graphics of the same widget finds the same handler, so no exit and enter
  // pair is sent.
  if (next == p.hover) return;
  Target old = p.hover;
  // Stored before the calls, so code run by a handler already sees the new hover.
  p.hover = next;
  PointerEventData d = MakeData(id, p);
  if (Handles(old, PointerHandler::kExit)) old.Live()->OnPointerExit(d);
  if (Handles(next, PointerHandler::kEnter)) next.Live()->OnPointerEnter(d);
}

// The new focus is stored before OnDeselect runs, so a listener to the end of an edit that asks
// selected() gets the new widget. An empty NEXT clears the focus.
void Select(const Target& next) {
  UiSystem& ui = UiSystem::Get();
  if (next == ui.selected) return;
  Target old = ui.selected;
  ui.selected = next;
  if (PointerHandler* h = old.Live()) h->OnDeselect();
  if (PointerHandler* h = next.Live()) h->OnSelect();
}

// The press of a pointer at its position over HIT: focus, then pointer down.
void Press(int id, Pointer& p, GameObject* hit) {
  Target down = FindHandler(hit, PointerHandler::kDown);
  // With no down handler the click handler becomes the press target, because Release sends a click
  // only to the target remembered here.
  p.press = down.component ? down : FindHandler(hit, PointerHandler::kClick);
  // A press over something that handles no select, or over nothing, gives an empty target and so
  // takes the focus away from the current widget.
  Select(FindHandler(hit, PointerHandler::kSelect));
  if (Handles(p.press, PointerHandler::kDown)) p.press.Live()->OnPointerDown(MakeData(id, p));
}

// The release: pointer up to the pressed handler, a click when released over it, end of drag.
void Release(int id, Pointer& p, GameObject* hit, bool allowClick) {
  // Built before the fields are cleared below, so up, click and end of drag all report the same
  // pressed object and dragging flag.
  PointerEventData d = MakeData(id, p);
  if (Handles(p.press, PointerHandler::kUp)) p.press.Live()->OnPointerUp(d);
  if (allowClick && p.press.component) {
    Target click = FindHandler(hit, PointerHandler::kClick);
    // Sliding off a button before letting go finds another handler or none, so the click is not
    // sent; sliding back onto it first restores the click.
    if (click == p.press && Handles(click, PointerHandler::kClick)) click.Live()->OnPointerClick(d);
  }
  if (p.dragging && Handles(p.drag, PointerHandler::kEndDrag)) p.drag.Live()->OnEndDrag(d);
  // Cleared only after the handlers have run: inside OnPointerUp, OnPointerClick and OnEndDrag the
  // pointer still counts as down.
  p.down = false;
  p.dragging = false;
  p.press = {};
  p.drag = {};
}
}  // namespace

Graphic* EventSystem::RaycastGraphic(Vector2 position) {
  auto canvases = Canvas::RootCanvases();
  // Walks backwards so that a later canvas wins over an earlier one, as later siblings do inside a
  // canvas.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (Graphic* g = RaycastTree((*it)->transform(), position, true)) return g;
  }
  return nullptr;
}

GameObject* EventSystem::Raycast(Vector2 position) {
  Graphic* g = RaycastGraphic(position);
  return g ? g->gameObject() : nullptr;
}

void EventSystem::PointerDown(int id, Vector2 position) {
  DispatchGuard guard;
  UiSystem& ui = guard.ui();
  // The old press gets its pointer up and end of drag, but no click, before the new one starts.
  // For a finger this also marks the entry as dropped; the guard above keeps it from being erased
  // meanwhile.
  if (ui.pointers.count(id) && ui.pointers[id].down) PointerCancel(id);  // a lost release
  Pointer& p = ui.pointers[id];
  p.dropped = false;  // a new press of a pointer the cancel above dropped
  p.delta = position - p.position;
  p.position = p.pressPosition = position;
  p.down = true;
  p.dragging = false;
  GameObject* hit = Raycast(position);
  UpdateHover(id, p, hit);
  Press(id, ui.pointers[id], hit);
  Pointer& q = ui.pointers[id];
  // Only remembers who would be dragged. PointerMove decides when the drag begins, so a press that
  // stays still sends no drag events.
  q.drag = FindHandler(hit, PointerHandler::kBeginDrag | PointerHandler::kDrag | PointerHandler::kEndDrag);
}

void EventSystem::PointerMove(int id, Vector2 position) {
  DispatchGuard guard;
  UiSystem& ui = guard.ui();
  Pointer& p = ui.pointers[id];
  p.delta = position - p.position;
  p.position = position;
  UpdateHover(id, p, Raycast(position));
  if (!p.down) return;
  if (!p.dragging && p.drag.Live()) {
    Vector2 moved = p.position - p.pressPosition;
    // Measured from the press position, not from the last move, so slow movement adds up. A move
    // of (6, 8) from the press gives a distance of 10 and starts the drag.
    bool far = std::sqrt(moved.x * moved.x + moved.y * moved.y) >= kDragThreshold;
    if (far || !p.drag.handler->UseDragThreshold()) {
      p.dragging = true;
      if (Handles(p.drag, PointerHandler::kBeginDrag)) p.drag.Live()->OnBeginDrag(MakeData(id, p));
    }
  }
  // Also runs on the move that began the drag, so the handler gets OnBeginDrag and then OnDrag
  // with the same position.
  if (p.dragging && Handles(p.drag, PointerHandler::kDrag)) p.drag.Live()->OnDrag(MakeData(id, p));
}

void EventSystem::PointerUp(int id, Vector2 position) {
  DispatchGuard guard;
  UiSystem& ui = guard.ui();
  auto it = ui.pointers.find(id);
  if (it == ui.pointers.end() || !it->second.down) {  // e.g. pressed before a scene change
    // A release without a press only updates position and hover. For a finger the cancel then
    // clears the hover and drops the entry; as the pointer is not down, no pointer up is sent.
    PointerMove(id, position);
    if (id != kMousePointer) PointerCancel(id);
    return;
  }
  // Platforms may report a new position only with the release, so the move goes first and a drag
  // sees its last step before it ends.
  if (position != it->second.position) PointerMove(id, position);
  Pointer& p = ui.pointers[id];
  GameObject* hit = Raycast(position);
  p.hit = hit;
  Release(id, p, hit, true);
  if (id != kMousePointer) {  // a finger that lifts is gone
    UpdateHover(id, ui.pointers[id], nullptr);
    ui.DropPointer(id);
  }
}

void EventSystem::PointerCancel(int id) {
  DispatchGuard guard;
  UiSystem& ui = guard.ui();
  auto it = ui.pointers.find(id);
  if (it == ui.pointers.end()) return;
  // The null hit and the false flag keep a cancelled press from clicking; pointer up and end of
  // drag are still sent.
  if (it->second.down) Release(id, it->second, nullptr, false);
  // The mouse keeps its entry and its hover, since it still exists after a cancelled press.
  if (id != kMousePointer) {
    UpdateHover(id, ui.pointers[id], nullptr);
    ui.DropPointer(id);
  }
}

bool EventSystem::IsPointerDown(int id) {
  UiSystem* ui = UiSystem::Find();
  if (!ui) return false;
  auto it = ui->pointers.find(id);
  return it != ui->pointers.end() && it->second.down;
}

void EventSystem::TextInput(std::string_view utf8) {
  if (PointerHandler* h = UiSystem::Get().selected.Live()) h->OnTextInput(utf8);
}

void EventSystem::Key(UiKey key) {
  if (PointerHandler* h = UiSystem::Get().selected.Live()) h->OnKey(key);
}

bool EventSystem::wantsTextInput() {
  UiSystem* ui = UiSystem::Find();
  PointerHandler* h = ui ? ui->selected.Live() : nullptr;
  return h && h->WantsTextInput();
}

EventSystem::ClickResult EventSystem::Click(GameObject* object) {
  if (!object) return ClickResult::NotFound;
  // Checked before the handler search so that callers can tell a hidden object from one without
  // handlers.
  if (!object->activeInHierarchy() || object->destroyPending()) return ClickResult::NotActive;
  bool refused = false;
  Target down = FindHandler(object, PointerHandler::kDown, &refused);
  Target click = FindHandler(object, PointerHandler::kClick, &refused);
  if (!down.component && !click.component) return refused ? ClickResult::NotInteractable : ClickResult::NotFound;

  // A local pointer that never enters the pointer table, so the hover and press of real pointers
  // stay untouched and IsPointerDown does not report it.
  Pointer p;
  if (RectTransform* rt = object->GetComponent<RectTransform>()) p.position = rt->screenRect().center();
  p.pressPosition = p.position;
  p.down = true;
  p.hit = object;
  // Goes through the same Press and Release as real input, so a scripted click moves the focus
  // too.
  Press(kScriptedPointer, p, object);
  Release(kScriptedPointer, p, object, true);
  return ClickResult::Clicked;
}

EventSystem::ClickResult EventSystem::ClickByName(std::string_view name) {
  for (const auto& go : GameObject::All()) {
    if (go->name() != name || !go->activeInHierarchy() || go->destroyPending()) continue;
    for (const auto& c : go->components()) {
      // Objects of the same name without an enabled handler are skipped, for example a plain
      // label. The first one that has a handler settles the result, even if Click() then refuses
      // it.
      if (dynamic_cast<PointerHandler*>(c.get()) && c->enabled()) return Click(go.get());
    }
  }
  return ClickResult::NotFound;
}

const char* EventSystem::ToString(ClickResult r) {
  switch (r) {
    case ClickResult::Clicked: return "clicked";
    case ClickResult::NotFound: return "no active button, toggle or pointer target of that name";
    case ClickResult::NotActive: return "the object is not active";
    case ClickResult::NotInteractable: return "the widget is not interactable";
  }
  return "?";
}

Component* EventSystem::selected() {
  UiSystem* ui = UiSystem::Find();
  return ui && ui->selected.Live() ? ui->selected.component.Get() : nullptr;
}

void EventSystem::SetSelected(Component* component) {
  Target t;
  // Null, or a component that is not a PointerHandler, leaves the target empty, and Select then
  // clears the focus.
  if (auto* h = dynamic_cast<PointerHandler*>(component)) t = {Ref<Component>(component), h};
  Select(t);
}

void EventSystem::Reset() {
  if (UiSystem* ui = UiSystem::Find()) {
    ui->DropAllPointers();
    ui->selected = {};
  }
}

}  // namespace dm
