// Rotations with the game's Euler convention: eulerAngles = (pitch x, yaw y, roll z) in
// degrees, each in [0, 360), R = Ry * Rx * Rz (roll first, then pitch, then yaw, fixed axes).
// Positive yaw turns forward (+z) towards right (+x).
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/math/vector.h"

namespace dm {

using Quaternion = glm::quat;

namespace Quat {
inline const Quaternion identity{1, 0, 0, 0};

Quaternion Euler(float pitch, float yaw, float roll);
Quaternion Euler(const Vector3& euler);
// Euler angles of Q, each wrapped into [0, 360).
Vector3 EulerAngles(const Quaternion& q);
// EulerAngles(q).y and .z alone, to the bit, without working out the other angles.
float Yaw(const Quaternion& q);
float Roll(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward is FORWARD and whose up is as near UP as it can be.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);   // normalised, t clamped
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees, [0, 180]
Quaternion Inverse(const Quaternion& q);
Vector3 Rotate(const Quaternion& q, const Vector3& v);
}  // namespace Quat

}  // namespace dm
