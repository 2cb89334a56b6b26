// Private: draws one planned camera's 3D content: clear, opaque runs (merged where small
// meshes share a material), the sky behind them, skid strips, then transparent meshes,
// particles and text.
#pragma once

#include <string>
#include <vector>

#include "engine/render/gl_context.h"
#include "engine/render/gl_merged_batches.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_still_layers.h"
#include "engine/render/render_plan.h"
#include "engine/render/text_rasterizer.h"

namespace dm::detail {

class GlScenePass {
 public:
  GlScenePass();
  bool Init(GlslDialect dialect, std::string* error);
  // Draws CAM into the bound framebuffer within VIEWPORT (bottom-left pixels).
  void Draw(GlContext& gl, const CameraPlan& cam, const Rect& viewport);
  void Sweep(long long frame) {
    text_.Sweep(frame);
    batches_.Sweep(frame);
    stills_.Sweep(frame);
  }

 private:
  // Lists of opaque draws a camera keeps merged batches for.
  enum DrawList { kAllDraws = 0, kStillDraws = 1, kMovingDraws = 2 };
  // Triangles of a camera's still picture sent before waiting for them to be drawn.
  static constexpr int kStillTrianglesAtOnce = 2048;

  static SceneUniforms UniformsFor(const CameraPlan& cam);
  void BeginCamera(GlContext& gl, const SceneUniforms& u);
  // WAIT_EVERY above 0: waits for the draws sent each time that many triangles have gone.
  void DrawOpaque(GlContext& gl, const CameraPlan& cam, DrawList list, const std::vector<MeshDraw>& draws,
                  const std::vector<DrawRun>& runs, int waitEvery = 0);
  void DrawSky(GlContext& gl, const CameraPlan& cam);
  void UseMaterial(GlContext& gl, const Material& m, bool forceNoCull = false);
  void SetModel(const Matrix4& model);
  void SetIdentityModel();
  void DrawMesh(GlContext& gl, const MeshDraw& d);
  void DrawMerged(GlContext& gl, const CameraPlan& cam, DrawList list, const std::vector<MeshDraw>& draws,
                  const DrawRun& run);
  void DrawSkidMarks(GlContext& gl, SkidMarks& marks);
  void DrawParticles(GlContext& gl, const CameraPlan& cam, const ParticleSystem& ps);
  void DrawText(GlContext& gl, const CameraPlan& cam, const TextMesh& tm);
  void DrawStream(GlContext& gl);

  GlProgram mesh_, sky_;
  // Uniform locations, looked up once after linking.
  struct {
    GLint alphaCutoff = -1, ambient = -1, cameraPosition = -1, color = -1, emission = -1, flipV = -1,
        fogColor = -1, fogMode = -1, fogParams = -1, lightColor = -1, lightDirection = -1, lit = -1, model = -1,
        normalMatrix = -1, texture = -1, textureMode = -1, uvTransform = -1, vertexColors = -1, viewProjection = -1;
  } mu_;
  struct {
    GLint ground = -1, horizon = -1, inverseViewProjection = -1, sunColor = -1, sunCos = -1, sunDirection = -1,
        top = -1;
  } su_;
  GlStream stream_;
  GlMergedBatches batches_;
  GlStillLayers stills_;
  // Scratch for a camera that keeps its still draws in a picture.
  std::vector<MeshDraw> still_, moving_;
  std::vector<DrawRun> stillRuns_, movingRuns_;
  TextRasterizer text_;
  Material textMaterial_;
  const Material* material_ = nullptr;  // last material set this camera
  bool identityModel_ = false;
  std::vector<GlVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace dm::detail
