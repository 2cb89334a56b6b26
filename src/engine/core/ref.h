// Ref<T>: a handle to a scene object or component that reads as empty once its target
// has been destroyed. Published singletons and every cross-object link use it.
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"

namespace dm {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  Ref& operator=(T* target) {
    Reset(target);
    return *this;
  }

  T* Get() const { return token_.expired() ? nullptr : ptr_; }
  explicit operator bool() const { return !token_.expired(); }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferenced a Ref to a destroyed or missing object");
    return p;
  }
  T& operator*() const { return *operator->(); }

  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  // Target cast: empty when the target is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  void Reset(T* target) {
    ptr_ = target;
    if (target) {
      token_ = static_cast<const Object*>(target)->LifetimeToken();
    } else {
      token_.reset();
    }
  }

  T* ptr_ = nullptr;
  std::weak_ptr<char> token_;
};

}  // namespace dm
