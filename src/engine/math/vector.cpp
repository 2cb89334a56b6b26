// Vector helpers.
#include "engine/math/vector.h"

#include <algorithm>
#include <cmath>

#include "engine/math/maths.h"

namespace dm {
namespace Vec3 {

// Vector helpers over glm that settle the degenerate cases: lengths near zero are tested before a
// division, and cosines are clamped before acos, so short inputs give a defined result instead of
// NaN. The clamped forms limit t and pass on to the unclamped ones, and SmoothDamp runs the scalar
// version on each component.
float Magnitude(const Vector3& v) { return std::sqrt(glm::dot(v, v)); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }

Vector3 Normalized(const Vector3& v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vector3(0);
}

float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }

float Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0;
  float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Maths::Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float angle = Angle(from, to);
  // The axis only picks the sign, so its length is irrelevant; the size is the full angle between
  // the vectors, not one projected around the axis.
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -angle : angle;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Maths::Clamp01(t)); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float dist = Magnitude(d);
  // The zero test matters when maxDelta is negative, since the division below would then be 0 / 0.
  if (dist <= maxDelta || dist == 0) return target;
  return current + d / dist * maxDelta;
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
  float sq = SqrMagnitude(onNormal);
  if (sq < 1e-15f) return Vector3(0);
  // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) gives 6
  // / 4 = 1.5, so (3, 0, 0).
  return onNormal * (glm::dot(v, onNormal) / sq);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float sq = SqrMagnitude(v);
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
  t = Maths::Clamp01(t);
  float la = Magnitude(a), lb = Magnitude(b);
  // A vector without length has no direction to turn from, so the blend is a straight line.
  if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
  Vector3 na = a / la, nb = b / lb;
  float c = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(c) * t;
  // The part of nb at right angles to na; with na it spans the plane of the turn. If it vanishes,
  // the direction stays na.
  Vector3 rel = nb - na * c;
  float relLen = Magnitude(rel);
  Vector3 dir = relLen > 1e-6f ? na * std::cos(theta) + rel / relLen * std::sin(theta) : na;
  // Length blends apart from direction: 2 and 4 at t = 0.5 give 3.
  return dir * Maths::LerpUnclamped(la, lb, t);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
  Vector3 out;
  for (int i = 0; i < 3; ++i) {
    // The speed limit holds for each axis, so a diagonal move can exceed maxSpeed.
    out[i] = Maths::SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed);
  }
  return out;
}

}  // namespace Vec3

namespace Vec2 {
float Magnitude(const Vector2& v) { return std::sqrt(glm::dot(v, v)); }
Vector2 Normalized(const Vector2& v) {
  float m = Magnitude(v);
  return m > 1e-5f ? v / m : Vector2(0);
}
float Distance(const Vector2& a, const Vector2& b) { return Magnitude(a - b); }
}  // namespace Vec2

}  // namespace dm
