// Transform hierarchy and cached world matrices.
#include "engine/core/transform.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace dm {
namespace {

// glm's general 4x4 inverse, step for step, with the terms that are exact zeros for an affine
// matrix (bottom row 0, 0, 0, 1) left out: the same numbers for a quarter of the work.
Matrix4 InverseOfAffine(const Matrix4& m) {
  const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
  const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
  const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2];
  const float m30 = m[3][0], m31 = m[3][1], m32 = m[3][2];
  // The cofactors that involve the translation row.
  const float c08 = m21 * m32 - m31 * m22, c10 = m11 * m32 - m31 * m12, c11 = m11 * m22 - m21 * m12;
  const float c16 = m20 * m32 - m30 * m22, c18 = m10 * m32 - m30 * m12, c19 = m10 * m22 - m20 * m12;
  const float c20 = m20 * m31 - m30 * m21, c22 = m10 * m31 - m30 * m11, c23 = m10 * m21 - m20 * m11;
  const Vector3 inv0(m11 * m22 - m12 * m21, -(m01 * m22 - m02 * m21), m01 * m12 - m02 * m11);
  const Vector3 inv1(-(m10 * m22 - m12 * m20), m00 * m22 - m02 * m20, -(m00 * m12 - m02 * m10));
  const Vector3 inv2(m10 * m21 - m11 * m20, -(m00 * m21 - m01 * m20), m00 * m11 - m01 * m10);
  const Vector4 inv3(-(m10 * c08 - m11 * c16 + m12 * c20), m00 * c08 - m01 * c16 + m02 * c20,
                     -(m00 * c10 - m01 * c18 + m02 * c22), m00 * c11 - m01 * c19 + m02 * c23);
  const float determinant = (m00 * inv0.x + m01 * inv1.x) + m02 * inv2.x;
  const float oneOverDeterminant = 1.0f / determinant;
  return Matrix4(Vector4(inv0, 0) * oneOverDeterminant, Vector4(inv1, 0) * oneOverDeterminant,
                 Vector4(inv2, 0) * oneOverDeterminant, inv3 * oneOverDeterminant);
}

}  // namespace

namespace {
// Every change of any transform takes the next stamp, so a stamp is never given twice.
std::uint64_t changeStamps = 0;
}  // namespace

void Transform::MarkDirty() {
  changeStamp_ = ++changeStamps;
  // A stale transform's whole subtree is stale already: a child is made fresh only after
  // its parent. So the walk stops there, and a truck moved every step touches only the parts
  // someone read since the last move.
  if (dirty_) return;
  MarkSubtreeStale();
}

void Transform::MarkSubtreeStale() {
  dirty_ = true;
  inverseDirty_ = true;
  for (Transform* c : children_) {
    if (!c->dirty_) c->MarkSubtreeStale();
  }
}

unsigned Transform::version() const {
  // The newest change on the way up, plus this transform's own reorderings: it grows with
  // each change of this transform or an ancestor, and so never comes back to an old value.
  std::uint64_t newest = changeStamp_;
  for (const Transform* p = parent_; p; p = p->parent_) newest = std::max(newest, p->changeStamp_);
  return static_cast<unsigned>(newest + siblingMoves_);
}

// World matrices are affine: their bottom row is exactly (0, 0, 0, 1). So the local matrix is
// the scaled rotation columns beside the position, and the product with the parent's leaves
// out only terms that are exact zeros: every value comes out as a full 4x4 product gives it.
void Transform::UpdateWorld() const {
  if (!dirty_) return;
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  const Vector3 c0 = r[0] * localScale_.x, c1 = r[1] * localScale_.y, c2 = r[2] * localScale_.z;
  if (parent_) {
    const Matrix4& p = parent_->localToWorldMatrix();
    const Vector3 p0(p[0]), p1(p[1]), p2(p[2]), p3(p[3]);
    world_[0] = Vector4(p0 * c0.x + p1 * c0.y + p2 * c0.z, 0);
    world_[1] = Vector4(p0 * c1.x + p1 * c1.y + p2 * c1.z, 0);
    world_[2] = Vector4(p0 * c2.x + p1 * c2.y + p2 * c2.z, 0);
    world_[3] = Vector4(p0 * localPosition_.x + p1 * localPosition_.y + p2 * localPosition_.z + p3, 1);
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
  } else {
    world_[0] = Vector4(c0, 0);
    world_[1] = Vector4(c1, 0);
    world_[2] = Vector4(c2, 0);
    world_[3] = Vector4(localPosition_, 1);
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Renormalized so that repeated small turns don't drift away from unit length.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}
const Matrix4& Transform::worldToLocalMatrix() const {
  UpdateWorld();
  if (inverseDirty_) {
    inverseWorld_ = InverseOfAffine(world_);
    inverseDirty_ = false;
  }
  return inverseWorld_;
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }
Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Multiplies axis by axis and ignores rotations: local (2,1,1) under a parent of (3,1,1) gives
  // (6,1,1).
  for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const Vector3& p) {
  // The 1 in the fourth component makes the parent's translation count; for vectors a 0 leaves it
  // out.
  SetLocalPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1)) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? Quat::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  // Both locals first, then one walk of the subtree (each setter would walk it again).
  localRotation_ = glm::normalize(parent_ ? Quat::Inverse(parent_->rotation()) * q : q);
  localPosition_ = parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1)) : p;
  MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return Vector3(worldToLocalMatrix() * Vector4(v, 0));
}

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
  Quaternion q = Quat::Euler(euler);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  Quaternion q = Quat::AngleAxis(degrees, axis);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = Quat::AngleAxis(degrees, axis);
  // Turns the offset from the point: (3,0,0) about (1,0,0) by 180 degrees around y lands on
  // (-1,0,0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 dir = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
  if (Vec3::SqrMagnitude(dir) < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

namespace {
unsigned hierarchyChanges = 0;
}  // namespace

unsigned Transform::hierarchyStamp() { return hierarchyChanges; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  ++hierarchyChanges;
  MarkDirty();
  if (worldPositionStays) {
    SetRotation(worldRot);
    SetPosition(worldPos);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
    SetLocalScale(Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                          ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
  }
  owner_->UpdateActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::Find(std::string_view path) const {
  std::string_view head = path;
  std::string_view rest;
  if (auto slash = path.find('/'); slash != std::string_view::npos) {
    head = path.substr(0, slash);
    rest = path.substr(slash + 1);
  }
  for (Transform* c : children_) {
    if (c->gameObject()->name() == head) {
      if (rest.empty()) return c;
      // When the rest isn't under this child, the search goes on to the next sibling of the same
      // name.
      if (Transform* found = c->Find(rest)) return found;
    }
  }
  // Direct children are tried first, so they win. In "a/b", "a" must be a direct child, but "b"
  // may lie at any depth below it.
  if (rest.empty()) {  // a plain name also matches deeper descendants
    for (Transform* c : children_) {
      if (Transform* found = c->Find(head)) return found;
    }
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  ++siblingMoves_;
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace dm
