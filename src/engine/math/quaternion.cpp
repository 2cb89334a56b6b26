// Quaternion helpers and the Euler convention R = Ry * Rx * Rz.
#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/maths.h"

namespace dm::Quat {
namespace {
// Converts between quaternions, Euler angles, axis and angle, and direction vectors, taking and
// returning degrees while glm works in radians. Directions and axes pass through Vec3::Normalized,
// whose zero result for a degenerate input leads to the identity or a substitute axis.
// RotateTowards relies on Angle to turn a step in degrees into a slerp fraction.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Quaternion Euler(float pitch, float yaw, float roll) {
  Quaternion qx = glm::angleAxis(pitch * Maths::Deg2Rad, Vector3(1, 0, 0));
  Quaternion qy = glm::angleAxis(yaw * Maths::Deg2Rad, Vector3(0, 1, 0));
  Quaternion qz = glm::angleAxis(roll * Maths::Deg2Rad, Vector3(0, 0, 1));
  return qy * qx * qz;
}

Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

namespace {
// The rotation matrix of Q and the sine of its pitch, which tells a gimbal lock.
struct Decomposed {
  glm::mat3 m;
  float sx;
  // glm is column-major: m[col][row]. Element (row r, col c) of R is m[c][r].
  float R(int r, int c) const { return m[c][r]; }
  bool locked() const { return !(std::fabs(sx) < 0.9999f); }  // a NaN counts as locked
};

Decomposed Decompose(const Quaternion& q) {
  Decomposed d{glm::mat3_cast(glm::normalize(q)), 0};
  d.sx = std::clamp(-d.R(1, 2), -1.0f, 1.0f);
  return d;
}

// Radians; at a gimbal lock everything is put in yaw.
float YawOf(const Decomposed& d) { return d.locked() ? std::atan2(-d.R(2, 0), d.R(0, 0)) : std::atan2(d.R(0, 2), d.R(2, 2)); }
float RollOf(const Decomposed& d) { return d.locked() ? 0.0f : std::atan2(d.R(1, 0), d.R(1, 1)); }
}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
  const Decomposed d = Decompose(q);
  const float x = std::asin(d.sx);
  return {Wrap360(x * Maths::Rad2Deg), Wrap360(YawOf(d) * Maths::Rad2Deg), Wrap360(RollOf(d) * Maths::Rad2Deg)};
}

// The race asks every racer's heading and roll every frame; the pitch's arcsine and the
// other angle's arctangent are half the work.
float Yaw(const Quaternion& q) { return Wrap360(YawOf(Decompose(q)) * Maths::Rad2Deg); }
float Roll(const Quaternion& q) { return Wrap360(RollOf(Decompose(q)) * Maths::Rad2Deg); }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Vec3::Normalized(axis);
  // A normalized vector has squared length 1 or 0, so 0.5 separates the two cases.
  if (Vec3::SqrMagnitude(n) < 0.5f) return identity;
  return glm::angleAxis(degrees * Maths::Deg2Rad, n);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Vec3::Normalized(forward);
  if (Vec3::SqrMagnitude(f) < 0.5f) return identity;
  Vector3 r = Vec3::Normalized(glm::cross(up, f));
  if (Vec3::SqrMagnitude(r) < 0.5f) {  // forward parallel to up: pick any right
    r = Vec3::Normalized(glm::cross(std::fabs(f.y) < 0.9f ? Vec3::up : Vec3::forward, f));
  }
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = Vec3::Normalized(from), b = Vec3::Normalized(to);
  if (Vec3::SqrMagnitude(a) < 0.5f || Vec3::SqrMagnitude(b) < 0.5f) return identity;
  float c = glm::dot(a, b);
  if (c < -0.999999f) {  // opposite: half a turn about any perpendicular axis
    Vector3 axis = glm::cross(Vec3::right, a);
    // The cross product with right vanishes when the vector lies along x, so up takes over.
    if (Vec3::SqrMagnitude(axis) < 1e-6f) axis = glm::cross(Vec3::up, a);
    return glm::angleAxis(Maths::PI, Vec3::Normalized(axis));
  }
  Vector3 axis = glm::cross(a, b);
  // With c the cosine of the angle, s is twice the cosine of half of it, giving w = s / 2 and a
  // scaled axis without trigonometry. At 90 degrees c = 0, s = 1.414 and w = 0.707.
  float s = std::sqrt((1 + c) * 2);
  return glm::normalize(Quaternion(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Maths::Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Maths::Clamp01(t);
  // Both b and -b are the same rotation; the one nearer a gives the shorter way.
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(a * (1 - t) + bb * t);
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // The dot product is the cosine of half the angle, hence the doubling below, and its sign does
  // not matter because q and -q rotate alike.
  float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Maths::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Angle reports 0 below roughly 0.16 degrees, so this snaps the last bit and avoids dividing by
  // zero.
  if (angle == 0) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

}  // namespace dm::Quat
