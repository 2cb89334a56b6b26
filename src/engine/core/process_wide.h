// ProcessWide<T>: one instance of a backend for the whole process. It is made on first use,
// joins whichever engine runs (the backend attaches itself), and reads as gone once static
// destruction has taken it, so late callers (clips in static banks) can test for it.
#pragma once

namespace dm {

template <class T>
class ProcessWide {
 public:
  static T& Instance() { return TheBox().value; }
  // The instance when it exists and has not been destroyed; never makes one.
  static T* Find() { return alive_ ? &TheBox().value : nullptr; }

 private:
  struct Box {
    T value;
    Box() { alive_ = true; }
    ~Box() { alive_ = false; }
  };
  static Box& TheBox() {
    static Box box;
    return box;
  }
  static inline bool alive_ = false;
};

}  // namespace dm
