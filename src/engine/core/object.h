// Base of everything a Ref can point at: scene objects and components.
// Each object owns a lifetime token; handles hold a weak view of it.
#pragma once

#include <cstdint>
#include <memory>

namespace dm {

class Object {
 public:
  Object() : token_(std::make_shared<char>(0)), id_(NextId()) {}
  // A copy is a new object: fresh identity, fresh lifetime.
  Object(const Object&) : token_(std::make_shared<char>(0)), id_(NextId()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() = default;

  std::int64_t GetInstanceID() const { return id_; }
  const std::shared_ptr<char>& LifetimeToken() const { return token_; }

 protected:
  // Called once when the object is really destroyed: every Ref to it reads as empty.
  void EndLifetime() { token_.reset(); }

 private:
  static std::int64_t NextId() {
    static std::int64_t next = 0;
    return ++next;
  }
  std::shared_ptr<char> token_;
  std::int64_t id_;
};

}  // namespace dm
