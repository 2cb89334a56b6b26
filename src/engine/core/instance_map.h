// InstanceMap: what Instantiate copied, original to copy, so that components can point
// their links into the copied tree rather than at the template's parts.
#pragma once

#include <type_traits>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace dm {

class InstanceMap {
 public:
  void Add(const Object* original, Object* copy) { map_[original] = copy; }

  // The copy of TARGET when it lies inside the copied tree; TARGET itself otherwise.
  template <class T>
  T* Map(T* target) const {
    if (!target) return nullptr;
    auto it = map_.find(static_cast<const Object*>(target));
    if (it == map_.end()) return target;
    return dynamic_cast<T*>(it->second);
  }
  template <class T>
  Ref<T> Map(const Ref<T>& target) const {
    return Ref<T>(Map(target.Get()));
  }
  Transform* Map(Transform* target) const {
    if (!target) return nullptr;
    GameObject* go = Map(target->gameObject());
    return go ? go->transform() : nullptr;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace dm
