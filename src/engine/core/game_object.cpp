// GameObject activation, components, messages and search.
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/instance_map.h"
#include "engine/core/log.h"

namespace dm {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return Engine::Get().CreateObject(name, parent);
}

const std::vector<std::unique_ptr<GameObject>>& GameObject::All() { return Engine::Get().objects(); }

// Goes through the engine because Find looks objects up in the engine's name index; setting name_
// alone would leave the object listed under its old name.
void GameObject::SetName(std::string name) { Engine::Get().Rename(this, std::move(name)); }

void GameObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (Transform* c : transform_.children()) c->gameObject()->SetLayerRecursively(layer);
}

// The owner, transform and type key are set before any callback, so Awake can already use
// GetComponent. components_ and componentMeta_ grow together, since Instantiate reads both by the
// same index. On an inactive object no callback runs here; Activate makes those calls later.
void GameObject::Attach(std::unique_ptr<Component> c, unsigned flags, Cloner cloner, const void* typeKey) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->transform_ = &transform_;
  raw->typeKey_ = typeKey;
  // The four notice bits add up to 8 + 16 + 32 + 64 = 120, so they fit the byte.
  raw->notices_ = static_cast<std::uint8_t>(flags & kPhysicsNotices);
  notices_ |= raw->notices_;
  components_.push_back(std::move(c));
  componentMeta_.push_back({flags, cloner});
  Engine::Get().Register(raw, flags);
  if (activeInHierarchy_) {
    // Marked before the call: if Awake switches the object off and on, Activate must not call
    // Awake a second time.
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have disabled or destroyed the component or deactivated the object, so all three
    // are checked again.
    if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy_) {
      raw->enableCalled_ = true;
      raw->OnEnable();
    }
    Engine::Get().QueueStart(raw);
  }
}

// Rebuilds the mask from scratch, because a bit cannot simply be cleared while another component
// may still need it.
void GameObject::RecountNotices() {
  notices_ = 0;
  for (const auto& c : components_) notices_ |= c->notices_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root counts as having an active parent, so its own flag decides.
  Transform* p = transform_.parent();
  UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_ && !destroyPending_;
  // Children depend only on this object's resulting state, so when that is unchanged the whole
  // subtree can be skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    Activate();
  } else {
    Deactivate();
  }
  // Children follow; iterate over a copy since callbacks may reparent.
  std::vector<Transform*> children = transform_.children();
  // Passes the member, not the local now: a callback above may have switched this object again.
  for (Transform* c : children) c->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::Activate() {
  // Index loop: Awake may add components to this very object.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // A component added by an earlier Awake in this loop has already had OnEnable from Attach;
    // enableCalled_ keeps it from getting another.
    if (c->enabled_ && !c->enableCalled_ && activeInHierarchy_) {
      c->enableCalled_ = true;
      c->OnEnable();
    }
    if (!c->started_) Engine::Get().QueueStart(c);
  }
}

void GameObject::Deactivate() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // Only a component that had OnEnable gets OnDisable, which keeps the two calls paired.
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
    Engine::Get().StopRoutines(c, nullptr);
  }
}

// Runs on inactive objects too, unlike BroadcastMessage.
int GameObject::SendMessage(const std::string& name) {
  int n = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (components_[i]->CallBound(name)) ++n;
  }
  return n;
}

int GameObject::BroadcastMessage(const std::string& name) {
  if (!activeInHierarchy_) return 0;
  int n = SendMessage(name);
  // Copied because a handler may reparent children during the walk.
  std::vector<Transform*> children = transform_.children();
  for (Transform* c : children) n += c->gameObject()->BroadcastMessage(name);
  return n;
}

// "A/B/C" splits into head "A" and rest "B/C". A plain name matches at any depth, while a path
// must start at a root. If one root called "A" lacks the rest, the next "A" is tried.
GameObject* GameObject::Find(std::string_view nameOrPath) {
  std::string_view head = nameOrPath;
  std::string_view rest;
  if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
    head = nameOrPath.substr(0, slash);
    rest = nameOrPath.substr(slash + 1);
  }
  const std::vector<GameObject*>* named = Engine::Get().ObjectsNamed(head);
  if (!named) return nullptr;
  for (GameObject* go : *named) {
    if (!go->activeInHierarchy_ || go->destroyPending_) continue;
    if (rest.empty()) return go;
    if (!go->transform_.parent()) {  // a path starts at a root
      if (Transform* t = go->transform_.Find(rest); t && t->gameObject()->activeInHierarchy_) return t->gameObject();
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (const auto& go : All()) {
    if (go->activeInHierarchy_ && !go->destroyPending_ && go->tag_ == tag) return go.get();
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (const auto& go : All()) {
    if (go->activeInHierarchy_ && !go->destroyPending_ && go->tag_ == tag) out.push_back(go.get());
  }
  return out;
}

void Destroy(GameObject* object, float delaySeconds) {
  // Null is dropped before Engine::Get, which throws when no engine runs.
  if (object) Engine::Get().QueueDestroy(object, delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
  if (component) Engine::Get().QueueDestroy(component, delaySeconds);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  object->transform()->root()->gameObject()->persistent_ = true;
}

namespace {
GameObject* CopyTree(const GameObject* src, Transform* parent) {
  GameObject* copy = GameObject::Create(src->name(), nullptr);
  // No components exist yet, so this triggers no callbacks.
  copy->SetActive(false);  // build it inactive so Awake sees the whole copy
  copy->SetTag(src->tag());
  copy->SetLayer(src->layer());
  Transform* t = copy->transform();
  // Parented first, so the local pose written next is relative to the final parent.
  t->SetParent(parent, false);
  t->SetLocalPosition(src->transform()->localPosition());
  t->SetLocalRotation(src->transform()->localRotation());
  t->SetLocalScale(src->transform()->localScale());
  for (Transform* child : src->transform()->children()) {
    // Instantiate must skip the same children when it pairs originals with copies.
    if (!child->gameObject()->destroyPending()) CopyTree(child->gameObject(), t);
  }
  return copy;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (!original) {
    Log::Error("Instantiate was given no object to copy.");
    return nullptr;
  }
  GameObject* copy = CopyTree(original, parent);
  // Components go in after the tree exists, object by object, in the same order.
  std::vector<std::pair<const GameObject*, GameObject*>> pairs{{original, copy}};
  InstanceMap map;
  std::vector<Component*> copies;
  // Indexed because pairs grows inside the loop, parents before their children.
  for (size_t i = 0; i < pairs.size(); ++i) {
    auto [src, dst] = pairs[i];
    map.Add(src, dst);
    for (size_t k = 0; k < src->components_.size(); ++k) {
      GameObject::Cloner cloner = src->componentMeta_[k].second;
      // The cloner is null for types that have no copy constructor.
      if (!cloner) {
        Log::Warning(Str("Instantiate: a component of '", src->name(), "' cannot be copied and was left out."));
        continue;
      }
      // A cloner makes the exact type it was made for: the copy shares the original's key.
      dst->Attach(cloner(*src->components_[k]), src->componentMeta_[k].first, cloner,
                  GameObject::TypeKeyOf(*src->components_[k]));
      map.Add(src->components_[k].get(), dst->components_.back().get());
      copies.push_back(dst->components_.back().get());
    }
    const auto& sc = src->transform()->children();
    const auto& dc = dst->transform()->children();
    // With children A, B (being destroyed) and C, the copy holds only A' and C'. c visits all
    // three, while d advances only on a match, so C at 2 pairs with C' at 1.
    for (size_t c = 0, d = 0; c < sc.size() && d < dc.size(); ++c) {
      if (sc[c]->gameObject()->destroyPending()) continue;
      pairs.push_back({sc[c]->gameObject(), dc[d++]->gameObject()});
    }
  }
  // Waits until every object and component is mapped, since a link may point to a later part of
  // the tree, and comes before activation so that Awake sees the remapped links.
  for (Component* c : copies) c->RemapReferences(map);
  // Restore activation: inner flags first, then the root, which wakes the tree at once.
  for (size_t i = 1; i < pairs.size(); ++i) pairs[i].second->activeSelf_ = pairs[i].first->activeSelf_;
  // The inner flags were written directly, without callbacks; this call wakes the tree if the
  // original's own flag is set and the new parent is active.
  copy->SetActive(original->activeSelf());
  return copy;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  GameObject* copy = Instantiate(original, parent);
  // The pose is applied after activation, so Awake and OnEnable of a copy that wakes at once still
  // see the local pose taken from the original.
  if (copy) copy->transform()->SetPositionAndRotation(position, rotation);
  return copy;
}

}  // namespace dm
