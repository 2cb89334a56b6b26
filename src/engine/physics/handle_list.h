// HandleList: the world's colliders, bodies or wheels as a dense list to walk every step, with
// index-plus-generation handles: removal swaps the last entry into the hole, and a handle
// kept past its item's removal reads as empty instead of pointing at freed memory.
#pragma once

#include <cstdint>
#include <vector>

namespace dm {

struct PhysicsHandle {
  std::uint32_t index = ~0u;
  std::uint32_t generation = 0;
};

template <typename T>
class HandleList {
 public:
  // Every live item; the order is that of additions, with each removal moving the last item
  // into the hole, so the same changes in the same order always give the same walk.
  const std::vector<T*>& items() const { return dense_; }

  PhysicsHandle Add(T* item) {
    std::uint32_t index;
    if (free_.empty()) {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    } else {
      index = free_.back();
      free_.pop_back();
    }
    Slot& s = slots_[index];
    s.item = item;
    s.dense = static_cast<std::uint32_t>(dense_.size());
    dense_.push_back(item);
    denseSlot_.push_back(index);
    return {index, s.generation};
  }

  void Remove(PhysicsHandle h) {
    if (!Valid(h)) return;
    Slot& s = slots_[h.index];
    const std::uint32_t hole = s.dense;
    const std::uint32_t last = static_cast<std::uint32_t>(dense_.size() - 1);
    if (hole != last) {
      dense_[hole] = dense_[last];
      denseSlot_[hole] = denseSlot_[last];
      slots_[denseSlot_[hole]].dense = hole;
    }
    dense_.pop_back();
    denseSlot_.pop_back();
    s.item = nullptr;
    ++s.generation;
    free_.push_back(h.index);
  }

  bool Valid(PhysicsHandle h) const {
    return h.index < slots_.size() && slots_[h.index].generation == h.generation && slots_[h.index].item;
  }
  // The item of H, or null once it has been removed.
  T* Get(PhysicsHandle h) const { return Valid(h) ? slots_[h.index].item : nullptr; }

 private:
  struct Slot {
    T* item = nullptr;
    std::uint32_t generation = 0;
    std::uint32_t dense = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<T*> dense_;
  std::vector<std::uint32_t> denseSlot_;  // slot of each dense entry
};

}  // namespace dm
