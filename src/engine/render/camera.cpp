// Camera matrices and point conversions (left-handed: the camera looks down its +z).
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/math/maths.h"
#include "engine/platform/screen.h"
#include "engine/render/component_registry.h"

namespace dm {

using Registry = detail::ComponentRegistry<Camera>;

// Two passes let a tagged camera win over an untagged one wherever it stands in the list. Within a
// pass the first match wins; the list is in enabling order, so a camera switched off and on again
// moves to the end.
Camera* Camera::main() {
  for (Camera* c : Registry::List()) {
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  }
  for (Camera* c : Registry::List()) {
    if (!c->targetTexture) return c;
  }
  return nullptr;
}

// A reference to the live list: enabling or disabling a camera while looping over it can
// invalidate the iterators.
const std::vector<Camera*>& Camera::allCameras() { return Registry::List(); }

void Camera::OnEnable() { Registry::Add(this); }
void Camera::OnDisable() { Registry::Remove(this); }

Rect Camera::pixelRect() const {
  const float tw = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
  const float th = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
  // A viewport outside 0..1 is cut to the target, as drivers would.
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  // The far edges are clamped, not the size, so a viewport hanging over the edge shrinks. With x
  // 0.75 and width 0.5 on an 800 pixel target, x1 is cut from 1.25 to 1, giving x 600 and width
  // 200.
  float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {std::round(x0 * tw), std::round(y0 * th), std::round((x1 - x0) * tw), std::round((y1 - y0) * th)};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // Only position and rotation go in, so scaling the object does not distort the view.
  Matrix4 camToWorld = glm::translate(Matrix4(1), t->position()) * glm::mat4_cast(t->rotation());
  return glm::inverse(camToWorld);
}

Matrix4 Camera::projectionMatrix() const {
  const float n = std::max(nearClipPlane, 1e-4f);
  // Far is kept beyond near because the projection divides by their difference: with both planes
  // at 0, n is 0.0001 and f is 0.0011.
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(std::clamp(fieldOfView, 1.0f, 179.0f) * Maths::Deg2Rad, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
  Vector4 clip = projectionMatrix() * view;
  const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  // x and y go from -1..1 to 0..1, but z stays the view-space distance, which ViewportToWorldPoint
  // needs to undo this. A point 10 m straight ahead gives (0.5, 0.5, 10); one behind the camera
  // has a negative z.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
  Vector3 view;
  if (orthographic) {
    view = {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
  } else {
    // The field of view is clamped as in projectionMatrix, or the two conversions would disagree.
    // At 90 degrees t is 1, so the right edge at z 10 lies 10 * aspect() to the side.
    const float t = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * Maths::Deg2Rad * 0.5f);
    view = {nx * v.z * t * aspect(), ny * v.z * t, v.z};
  }
  const Transform* tr = transform();
  return tr->position() + tr->rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

ViewRay Camera::ViewportPointToRay(const Vector2& v) const {
  // Two points at the same viewport position, one metre apart in depth, give the direction for
  // both projections: perspective rays fan out, orthographic ones run parallel.
  Vector3 a = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  Vector3 b = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.0f});
  return {a, Vec3::Normalized(b - a)};
}

ViewRay Camera::ScreenPointToRay(const Vector2& s) const {
  Vector3 v = ScreenToViewportPoint({s.x, s.y, 0});
  return ViewportPointToRay({v.x, v.y});
}

}  // namespace dm
