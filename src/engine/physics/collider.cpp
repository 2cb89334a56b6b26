// Collider life cycle and settings; the shapes themselves are built by the backend.
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace dm {

Collider::Collider() : state_(std::make_unique<ColliderState>()) { state_->owner = this; }

Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), material_(other.material_), state_(std::make_unique<ColliderState>()) {
  state_->owner = this;
}

Collider::~Collider() {
  if (state_->world) state_->world->RemoveCollider(state_.get());
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicsMaterial> material) {
  material_ = std::move(material);
  // Friction lives on the Bullet object: rebuild it with the new values.
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!gameObject()) return nullptr;
  // Contact notices ask this for every pair at every step: once the world has settled which
  // body carries the collider, that body is the answer while it is still above it (a body
  // added or switched on above since would have sent the collider back to be settled).
  const bool settled = state_->world && !state_->queued;
  const BodyState* carrier = settled ? (state_->body ? state_->body : state_->rider) : nullptr;
  if (settled) {
    Rigidbody* rb = carrier ? carrier->owner : nullptr;
    if (rb && rb->isActiveAndEnabled()) {
      for (const Transform* t = transform(); t; t = t->parent()) {
        if (t == rb->transform()) return rb;
      }
    }
    // A static collider found no body above it at this transform version. A body enabled
    // above since would have sent it back to be settled, and a new parent anywhere above
    // changes its version, so nothing else can have put one there.
    if (!carrier && state_->noBodyVersion == transform()->version()) return nullptr;
  }
  for (const Transform* t = transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(c.get());
      if (rb && rb->isActiveAndEnabled()) return rb;
    }
  }
  if (settled && !carrier) state_->noBodyVersion = transform()->version();
  return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(state_.get()); }

void Collider::OnDisable() {
  if (state_->world) state_->world->RemoveCollider(state_.get());
}

void Collider::OnDestroy() {
  if (state_->world) state_->world->RemoveCollider(state_.get());
}

void Collider::ShapeChanged() {
  state_->shapeDirty = true;
  if (state_->world) state_->world->ColliderChanged(state_.get());
}

}  // namespace dm
