// Private: kept pictures of what stays still in a camera's view. A camera that draws into a
// render target from a place it keeps (the minimap) sees nearly the same draws every frame.
// Those that have not changed for a while are drawn once into a picture of the camera's own,
// with its depth; each frame the target starts as a copy of it and only the other draws are
// sent. The software renderer holds every draw sent for the frames in flight in memory, and
// the whole track seen from above was the largest share of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_context.h"
#include "engine/render/gl_program.h"
#include "engine/render/light.h"
#include "engine/render/render_plan.h"

namespace dm::detail {

// What the mesh shader's per-camera uniforms are set from.
struct SceneUniforms {
  Matrix4 viewProjection{1};
  Vector3 cameraPosition{0}, lightDirection{0}, lightColor{0};
  Color ambient, fogColor;
  Vector4 fogParams{0};
  bool fog = false;
  RenderSettings::FogMode fogMode = RenderSettings::FogMode::Linear;
  bool operator==(const SceneUniforms&) const = default;
};

class GlStillLayers {
 public:
  // Draws that have changed stay out of the kept picture until they have been steady this
  // many frames, so one that moves now and then is not drawn into it again and again.
  static constexpr long long kSteadyFrames = 60;

  GlStillLayers() = default;
  ~GlStillLayers();
  GlStillLayers(const GlStillLayers&) = delete;
  GlStillLayers& operator=(const GlStillLayers&) = delete;

  bool Init(GlslDialect dialect, std::string* error);

  // Sorts CAM's opaque draws, in plan order, into STILL (unchanged for kSteadyFrames, or
  // new this frame) and MOVING. False, with both lists empty, when CAM draws everything
  // every frame: it draws into the window, has image effects or the sky, does not clear or
  // fill its whole target, opts out, or has itself moved in the last kSteadyFrames.
  bool Split(const CameraPlan& cam, const Rect& viewport, const SceneUniforms& uniforms, long long frame,
             std::vector<MeshDraw>& still, std::vector<MeshDraw>& moving);
  // When CAM's kept picture does not show STILL as they are now, binds it for DRAW_STILL to
  // draw them in (cleared, same viewport), then binds CAM's target again. False when no
  // picture can be had (the camera then draws everything itself).
  bool Update(GlContext& gl, const CameraPlan& cam, const std::vector<MeshDraw>& still,
              const std::function<void()>& drawStill);
  // Copies CAM's kept picture and its depth into the bound target.
  void Restore(GlContext& gl, const CameraPlan& cam);
  // Frees the pictures and records of cameras not drawn for a while.
  void Sweep(long long frame);

 private:
  // Everything that decides how one draw looks.
  struct DrawLook {
    const MeshRenderer* renderer = nullptr;
    std::uint64_t meshId = 0;
    unsigned meshVersion = 0;
    int subMesh = 0;
    const Material* material = nullptr;
    Matrix4 model{1};
    Color color, emission;
    Material::Shading shading = Material::Shading::Lit;
    bool doubleSided = false, vertexColors = false, fog = false;
    std::uint64_t textureId = 0;
    unsigned textureVersion = 0;
    Texture::Filter filter = Texture::Filter::Bilinear;
    Texture::Wrap wrap = Texture::Wrap::Repeat;
    Vector2 textureScale{1}, textureOffset{0};
    bool operator==(const DrawLook&) const = default;
  };
  struct Steadiness {
    DrawLook look;
    long long changed = 0;  // frame of the last change
    long long seen = 0;
  };
  struct DrawKey {
    const MeshRenderer* renderer;
    int subMesh;
    bool operator==(const DrawKey&) const = default;
  };
  struct DrawKeyHash {
    size_t operator()(const DrawKey& k) const {
      return std::hash<const void*>()(k.renderer) * 31 + static_cast<size_t>(k.subMesh);
    }
  };
  struct CameraState {
    std::unordered_map<DrawKey, Steadiness, DrawKeyHash> draws;
    SceneUniforms uniforms;
    long long uniformsChanged = 0;
    bool seenBefore = false;
    // The kept picture and what it shows.
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    int failedWidth = 0, failedHeight = 0;  // the size no picture could be made at
    bool drawn = false;
    SceneUniforms drawnUniforms;
    Color drawnClear;
    std::vector<DrawLook> drawnLooks;
    long long lastUsed = 0;
    // Scratch: this frame's looks of the still draws.
    std::vector<DrawLook> looks;
  };
  static DrawLook LookOf(const MeshDraw& d);
  bool MakePicture(CameraState& s, int width, int height);
  static void FreePicture(CameraState& s);

  GlProgram copy_;
  struct {
    GLint color = -1, depth = -1;
  } u_;
  std::unordered_map<std::int64_t, CameraState> cameras_;
};

}  // namespace dm::detail
