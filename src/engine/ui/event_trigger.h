// EventTrigger: pointer events (down, drag, up, ...) handed to listeners with the pointer's
// position, for controls that are not widgets: hold buttons, the steering wheel.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_event.h"

namespace dm {

class EventTrigger : public Component, public PointerHandler {
 public:
  enum class Type { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };
  static constexpr int kTypeCount = 8;
  using Event = UiEvent<const PointerEventData&>;

  // OWNER (usually the component that adds the entry) ends the listener with its life.
  int AddListener(Type type, Event::Listener listener, const Object* owner = nullptr) {
    return entries_[static_cast<int>(type)].AddListener(std::move(listener), owner);
  }
  Event& entry(Type type) { return entries_[static_cast<int>(type)]; }
  void RemoveAllListeners() {
    for (Event& e : entries_) e.RemoveAllListeners();
  }

  unsigned HandledPointerEvents() const override;
  void OnPointerEnter(const PointerEventData& e) override { Fire(Type::PointerEnter, e); }
  void OnPointerExit(const PointerEventData& e) override { Fire(Type::PointerExit, e); }
  void OnPointerDown(const PointerEventData& e) override { Fire(Type::PointerDown, e); }
  void OnPointerUp(const PointerEventData& e) override { Fire(Type::PointerUp, e); }
  void OnPointerClick(const PointerEventData& e) override { Fire(Type::PointerClick, e); }
  void OnBeginDrag(const PointerEventData& e) override { Fire(Type::BeginDrag, e); }
  void OnDrag(const PointerEventData& e) override { Fire(Type::Drag, e); }
  void OnEndDrag(const PointerEventData& e) override { Fire(Type::EndDrag, e); }

 private:
  void Fire(Type type, const PointerEventData& e) { entries_[static_cast<int>(type)].Invoke(e); }
  std::array<Event, kTypeCount> entries_;
};

inline unsigned EventTrigger::HandledPointerEvents() const {
  static constexpr unsigned kBits[kTypeCount] = {kEnter, kExit, kDown, kUp, kClick, kBeginDrag, kDrag, kEndDrag};
  unsigned bits = 0;
  for (int i = 0; i < kTypeCount; ++i) {
    if (entries_[i].listenerCount() > 0) bits |= kBits[i];
  }
  return bits;
}

}  // namespace dm
