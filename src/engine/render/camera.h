// Camera: a view into the scene, perspective or orthographic, drawn in depth order into the
// window or into a render-target texture (the minimap). Clears to the procedural sky, a
// solid colour, depth only, or nothing. Its object's greyscale and motion-blur components
// (image_effects.h) post-process its picture.
//
// Screen points are pixels of the camera's target with the origin at the BOTTOM-left and
// z the distance in metres in front of the camera; viewport points are the same scaled to
// 0..1. (UI quads use top-left pixels instead; see ui_draw.h.)
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace dm {

struct ViewRay {
  Vector3 origin{0};
  Vector3 direction{0, 0, 1};  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

  Camera() = default;
  Camera(const Camera&) = default;

  bool orthographic = false;
  float fieldOfView = 60;      // vertical, degrees (perspective)
  float orthographicSize = 5;  // half the view's height in metres (orthographic)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // Cameras draw from low depth to high; a later camera draws over an earlier one.
  float depth = 0;
  // Bit N set: objects on layer N are drawn.
  std::uint32_t cullingMask = 0xffffffffu;
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor = Color::Bytes(49, 77, 121);
  // Part of the target drawn into, 0..1, origin bottom-left.
  Rect rect{0, 0, 1, 1};
  // Null: the window. Otherwise a Texture::CreateRenderTarget picture.
  TexturePtr targetTexture;
  // A camera that draws into a picture from a place it keeps (the minimap) draws the opaque
  // meshes that have not changed for a while once into a picture of their own, and each
  // frame starts from it: only what moves is drawn again. Off: everything, every frame.
  bool keepStillDraws = true;

  // The first enabled camera tagged "MainCamera", else the first enabled camera that draws
  // to the window; null when there is none.
  static Camera* main();
  // Enabled cameras on active objects.
  static const std::vector<Camera*>& allCameras();

  // Size in pixels of the area this camera draws into.
  int pixelWidth() const;
  int pixelHeight() const;
  Rect pixelRect() const;  // in target pixels, origin bottom-left
  float aspect() const;

  // World to view space (the camera looks down +z), and view to clip space.
  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  ViewRay ScreenPointToRay(const Vector2& screen) const;
  ViewRay ViewportPointToRay(const Vector2& viewport) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace dm
