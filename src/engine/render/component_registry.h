// Private: lists of enabled render components, kept by their OnEnable/OnDisable so the
// renderer never searches the scene.
#pragma once

#include <algorithm>
#include <vector>

namespace dm::detail {

template <class T>
struct ComponentRegistry {
  static std::vector<T*>& List() {
    static std::vector<T*> list;
    return list;
  }
  static void Add(T* c) {
    auto& l = List();
    if (std::find(l.begin(), l.end(), c) == l.end()) l.push_back(c);
  }
  static void Remove(T* c) {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), c), l.end());
  }
};

}  // namespace dm::detail
