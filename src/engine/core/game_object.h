// GameObject: a named node of the scene with a tag, a collision layer, an activation flag,
// a transform and the components that give it behaviour. The engine owns every object;
// code holds raw pointers within a frame and Ref<> across frames.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"

namespace dm {

namespace detail {
// One address per component type, given to each component when it is made: comparing two
// is the cheapest exact-type test (type_info equality compares the names as strings).
template <class T>
inline constexpr char kComponentTypeKey = 0;
}  // namespace detail

class GameObject : public Object {
 public:
  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  enum ScheduleFlags : unsigned {
    kUpdate = 1,
    kFixedUpdate = 2,
    kLateUpdate = 4,
    // The physics notices a component handles.
    kTriggerEnter = 8,
    kTriggerStay = 16,
    kTriggerExit = 32,
    kCollisionEnter = 64,
    kPhysicsNotices = kTriggerEnter | kTriggerStay | kTriggerExit | kCollisionEnter,
  };

  // Creates an active object in the current scene, under PARENT when given.
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // Sets the layer of this object and every descendant.
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Searches this object, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // Searches this object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The physics notices any component here handles: an object with none is passed over.
  unsigned physicsNotices() const { return notices_; }

  // Calls the operation bound under NAME on every component here; returns how many had it.
  int SendMessage(const std::string& name);
  // The same over this object and all its active descendants.
  int BroadcastMessage(const std::string& name);

  // True from the Destroy call on (the object itself goes at the end of the frame).
  bool destroyPending() const { return destroyPending_; }
  bool persistent() const { return persistent_; }

  // Active objects only, like a player searching the scene.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
  // Every live object in creation order (engine and tools).
  static const std::vector<std::unique_ptr<GameObject>>& All();

 private:
  friend class Engine;
  friend class Transform;
  friend GameObject* Instantiate(const GameObject*, Transform*);
  friend void DontDestroyOnLoad(GameObject*);

  explicit GameObject(std::string name);
  // TYPE_KEY names C's exact type (see ComponentAs).
  void Attach(std::unique_ptr<Component> c, unsigned flags, Cloner cloner, const void* typeKey);
  template <class T>
  static T* ComponentAs(Component* c);
  static const void* TypeKeyOf(const Component& c) { return c.typeKey_; }
  void UpdateActiveInHierarchy(bool parentActive);
  void Activate();
  void Deactivate();
  void Kill() { EndLifetime(); }
  void RecountNotices();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool persistent_ = false;
  unsigned notices_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::pair<unsigned, Cloner>> componentMeta_;  // parallel to components_
};

// Destroys OBJECT (with its descendants) or a single component at the end of the frame,
// or after DELAY game seconds.
void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component, float delaySeconds = 0);
// Keeps OBJECT's root alive across scene loads.
void DontDestroyOnLoad(GameObject* object);
// Copies the object tree ORIGINAL: names, tags, layers, activation, local poses and every
// copyable component. Each copied component's RemapReferences then points its links into
// the copy (see instance_map.h); links it does not remap still point at the original's.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from dm::Component");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  unsigned flags = (OverridesUpdate<T>() ? kUpdate : 0u) | (OverridesFixedUpdate<T>() ? kFixedUpdate : 0u) |
                   (OverridesLateUpdate<T>() ? kLateUpdate : 0u) | (OverridesTriggerEnter<T>() ? kTriggerEnter : 0u) |
                   (OverridesTriggerStay<T>() ? kTriggerStay : 0u) | (OverridesTriggerExit<T>() ? kTriggerExit : 0u) |
                   (OverridesCollisionEnter<T>() ? kCollisionEnter : 0u);
  Cloner cloner = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) {
    cloner = [](const Component& src) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(src));
    };
  }
  Attach(std::move(owned), flags, cloner, &detail::kComponentTypeKey<T>);
  return raw;
}

// A component type that nothing derives from (final) is matched by its exact type: a cast
// that fails must search the whole class hierarchy, and most components a lookup tries fail.
// Others take an exact match before the cast.
template <class T>
T* GameObject::ComponentAs(Component* c) {
  if (c->typeKey_ == &detail::kComponentTypeKey<std::remove_cv_t<T>>) return static_cast<T*>(c);
  if constexpr (std::is_final_v<T>) {
    return nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = ComponentAs<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.children()) {
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.children()) {
    for (T* t : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  for (const auto& go : All()) {
    if (go->destroyPending_ || (!includeInactive && !go->activeInHierarchy_)) continue;
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (const auto& go : All()) {
    if (go->destroyPending_ || (!includeInactive && !go->activeInHierarchy_)) continue;
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace dm
