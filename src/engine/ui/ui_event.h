// UiEvent: the listener list behind a widget's notices (onClick, onValueChanged, onEndEdit).
// A listener may name an owner; it is skipped once that owner has been destroyed.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace dm {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  // A copied widget (Instantiate) starts with no listeners: the ones added at run time
  // belong to the code that wired the original.
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  // Returns an id for RemoveListener. OWNER (a component or object) ends the listener's life.
  int AddListener(Listener listener, const Object* owner = nullptr) {
    Entry e{++lastId_, std::move(listener), {}, owner != nullptr};
    if (owner) e.owner = owner->LifetimeToken();
    entries_.push_back(std::move(e));
    return lastId_;
  }
  void RemoveListener(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  int listenerCount() const { return static_cast<int>(entries_.size()); }

  // Listeners may add or remove listeners while this runs (a prompt rewires its own
  // buttons from a click); the call goes to the list as it stood when the notice began.
  void Invoke(Args... args) {
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (e.owned && e.owner.expired()) continue;
      if (e.call) e.call(args...);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.owned && e.owner.expired(); });
  }

 private:
  struct Entry {
    int id;
    Listener call;
    std::weak_ptr<char> owner;
    bool owned;
  };
  std::vector<Entry> entries_;
  int lastId_ = 0;
};

}  // namespace dm
