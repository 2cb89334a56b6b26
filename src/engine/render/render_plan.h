// Private: the renderer's front end, shared by the OpenGL and null renderers: which cameras
// draw, what each sees (layer and frustum culling), in which order, and how draws batch.
// No GL here, so a headless run plans exactly the calls a window would make.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/image_effects.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/rect.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_draw.h"

namespace dm {
class MeshRenderer;
class ParticleSystem;
class TextMesh;
class SkidMarks;
}  // namespace dm

namespace dm::detail {

// Meshes up to this many vertices that share a material are merged on the CPU into one
// draw; bigger ones keep their own static buffer.
inline constexpr int kMergeVertexLimit = 600;
// Texture units one UI draw call may use.
inline constexpr int kUiTextureSlots = 8;

struct MeshDraw {
  const MeshRenderer* renderer;
  const Mesh* mesh;
  int subMesh;
  const Material* material;
  Matrix4 model;
  float distance;  // from the camera, metres
  bool mergeable;
};

// A run of opaque draws issued as one call (merged) or one call each.
struct DrawRun {
  int first = 0, count = 0;
  bool merged = false;
};

struct TransparentDraw {
  enum class Kind { Mesh, Particles, Text };
  Kind kind;
  int index;  // into CameraPlan::transparentMeshes, particles or texts
  float distance;
  int order;  // material queue / sorting order: lower first
};

struct CameraPlan {
  Camera* camera = nullptr;
  Texture* target = nullptr;  // null: the window
  int targetWidth = 0, targetHeight = 0;
  Rect pixelRect;  // origin bottom-left
  Matrix4 view{1}, projection{1}, viewProjection{1};
  Vector3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  bool sky = false;
  bool clearColor = false, clearDepth = false;
  Color clearTo;
  const GreyscaleEffect* greyscale = nullptr;
  const MotionBlurEffect* motionBlur = nullptr;

  std::vector<MeshDraw> opaque;  // sorted by material, mergeable ones first, then near to far
  std::vector<DrawRun> opaqueRuns;
  std::vector<MeshDraw> transparentMeshes;
  std::vector<ParticleSystem*> particles;
  std::vector<TextMesh*> texts;
  std::vector<SkidMarks*> skidMarks;  // drawn between the opaque and transparent passes
  std::vector<TransparentDraw> transparent;  // sorted: order, then far to near

  bool effects() const { return greyscale || motionBlur; }
};

// A run of UI quads drawn in one call, with the textures it binds (slot order). A fixed
// array, so planning the UI allocates nothing once the run list has grown.
struct UiRun {
  int first = 0, count = 0;
  int textureCount = 0;
  const Texture* textures[kUiTextureSlots] = {};
  // The slot of T in this run, or -1.
  int Slot(const Texture* t) const {
    for (int i = 0; i < textureCount; ++i) {
      if (textures[i] == t) return i;
    }
    return -1;
  }
};

struct FramePlan {
  // Render targets first, then the window, each by depth. Kept between frames with their
  // lists' storage: a frame with the same cameras allocates nothing here.
  std::vector<CameraPlan> cameras;
  std::vector<UiRun> ui;
  RenderStats stats;
  std::vector<Camera*> order;  // scratch: the cameras to plan, sorted
};

// Plans the frame for the current scene and UI draw list; the mesh renderers in view are
// marked visible in FRAME (a Time::frameCount()). PLAN is reused between frames.
void PlanFrame(FramePlan& plan, long long frame);
// Runs of DRAWS (sorted as CameraPlan::opaque is): the mergeable draws of one material
// that follow each other make one merged run, every other draw a run of its own.
void MakeOpaqueRuns(const std::vector<MeshDraw>& draws, std::vector<DrawRun>& runs);
// Splits QUADS into runs that share at most kUiTextureSlots textures.
void PlanUi(const std::vector<UiQuad>& quads, std::vector<UiRun>& runs);
// Draw calls a planned camera costs (effects included), as the GL renderer issues them.
int CameraDrawCalls(const CameraPlan& cam);

const Material& DefaultMaterial();
const Material& DefaultParticleMaterial();
// The frustum of VIEWPROJECTION, as six planes (xyz normal inward, w distance).
void FrustumPlanes(const Matrix4& viewProjection, Vector4 planes[6]);
bool BoxInFrustum(const Bounds& box, const Vector4 planes[6]);

}  // namespace dm::detail
