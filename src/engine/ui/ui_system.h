// UiSystem: the UI's engine backend. Each frame (after LateUpdate, before the renderer) it
// walks the root canvases in draw order and refills the renderer's UI draw list. It also
// holds the event system's pointer and focus state for the current engine, and is the sink
// that input hands pointer and text events to.
#pragma once

#include <map>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_feed.h"
#include "engine/math/vector.h"

namespace dm {

class Component;
class GameObject;
class PointerHandler;
class UiDrawList;

class UiSystem : public EngineSystem {
 public:
  // The system of the running engine, made on first use (the engine owns it).
  static UiSystem& Get();
  // Null when no UI has been used since the engine started.
  static UiSystem* Find();

  // Clears LIST and fills it with every active root canvas, in draw order.
  static void BuildDrawList(UiDrawList& list);

  // Lays out each canvas whose box or tree changed (a resized window, a moved or new
  // element), so the Transforms are right before Update.
  void OnFrameStart() override;
  // Whole canvas trees the frame pass has laid out since the engine started.
  unsigned long treeLayouts() const { return treeLayouts_; }
  void OnLateFrame() override;
  void OnSceneUnload() override;
  void OnShutdown() override;

  // ---- event system state ----
  // A handler found up the hierarchy; valid while its component lives and is active.
  struct Target {
    Ref<Component> component;
    PointerHandler* handler = nullptr;
    PointerHandler* Live() const;
    bool operator==(const Target& o) const { return component.Get() == o.component.Get(); }
  };
  struct Pointer {
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    bool down = false;
    bool dragging = false;
    Ref<GameObject> hit;  // the raycast object under the pointer at its last event
    Target hover, press, drag;
    bool dropped = false;  // forgotten while handlers ran; erased once they have returned
  };
  std::map<int, Pointer> pointers;
  Target selected;

  // Handlers run inside the event system's walks, and a walk holds a reference into
  // `pointers`. While one runs (dispatchDepth > 0) a pointer that goes is emptied and
  // marked, not erased; the outermost walk erases it on its way out.
  int dispatchDepth = 0;
  void DropPointer(int id);
  void DropAllPointers();
  void EraseDroppedPointers();

  ~UiSystem() override;

 private:
  friend class Engine;
  UiSystem();
  // Hands input's pointer and text events to the event system while this system runs.
  struct Sink final : PointerSink {
    void PointerDown(int pointer, Vector2 position) override;
    void PointerMove(int pointer, Vector2 position) override;
    void PointerUp(int pointer, Vector2 position) override;
    void PointerCancel(int pointer) override;
    bool WantsText() override;
    void Text(std::string_view utf8) override;
    void EditKey(UiKey key) override;
  };
  Sink sink_;
  unsigned long treeLayouts_ = 0;
};

}  // namespace dm
