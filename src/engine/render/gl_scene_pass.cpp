// The 3D part of a camera's picture.
#include "engine/render/gl_scene_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/maths.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/skid_marks.h"
#include "engine/render/text_mesh.h"

namespace dm::detail {
namespace {

// Clamping comes before scaling, so a channel outside 0 to 1 saturates instead of wrapping in 8
// bits: 1.5 gives 255 and -0.2 gives 0. Rounding is to the nearest step, so 0.5 becomes 127.5 and
// then 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The braces fill GlVertex by position, so this order must follow its fields: eight floats, then
// four colour bytes.
GlVertex MakeVertex(const Vector3& p, const Vector3& n, const Vector2& uv, const Color& c) {
  return {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// The fallback is built on the first call and then shared by all marks without a material of their
// own. Being static, it keeps one address, which matters because UseMaterial recognises the last
// material by its pointer.
const Material& SkidMaterial(const SkidMarks& marks) {
  static Material m = [] {
    Material x;
    x.name = "skid marks";
    x.shading = Material::Shading::Unlit;
    x.blend = Material::Blend::Transparent;
    return x;
  }();
  return marks.material ? *marks.material : m;
}

}  // namespace

// The stream gets the GlVertex attribute setup, so particles and text can go through the mesh
// shader. The text material is double-sided because DrawText, unlike DrawParticles, does not ask
// UseMaterial to turn culling off.
GlScenePass::GlScenePass() : stream_(SetupMeshAttributes) {
  textMaterial_.name = "text";
  textMaterial_.shading = Material::Shading::Unlit;
  textMaterial_.blend = Material::Blend::Transparent;
  textMaterial_.doubleSided = true;
  textMaterial_.fog = false;
}

// The chain stops at the first step that fails, and the uniform locations then keep their initial
// -1. They are read only after both programs are built, since GL assigns locations when a program
// links.
bool GlScenePass::Init(GlslDialect dialect, std::string* error) {
  if (!mesh_.Build(MeshShader(), dialect, error) || !sky_.Build(SkyShader(), dialect, error) ||
      !stills_.Init(dialect, error)) {
    return false;
  }
  mu_.viewProjection = mesh_.Location("uViewProjection");
  mu_.cameraPosition = mesh_.Location("uCameraPosition");
  mu_.lightDirection = mesh_.Location("uLightDirection");
  mu_.lightColor = mesh_.Location("uLightColor");
  mu_.ambient = mesh_.Location("uAmbient");
  mu_.fogColor = mesh_.Location("uFogColor");
  mu_.fogParams = mesh_.Location("uFogParams");
  mu_.texture = mesh_.Location("uTexture");
  mu_.color = mesh_.Location("uColor");
  mu_.emission = mesh_.Location("uEmission");
  mu_.lit = mesh_.Location("uLit");
  mu_.vertexColors = mesh_.Location("uVertexColors");
  mu_.alphaCutoff = mesh_.Location("uAlphaCutoff");
  mu_.fogMode = mesh_.Location("uFogMode");
  mu_.uvTransform = mesh_.Location("uUvTransform");
  mu_.textureMode = mesh_.Location("uTextureMode");
  mu_.flipV = mesh_.Location("uFlipV");
  mu_.model = mesh_.Location("uModel");
  mu_.normalMatrix = mesh_.Location("uNormalMatrix");
  su_.inverseViewProjection = sky_.Location("uInverseViewProjection");
  su_.top = sky_.Location("uTop");
  su_.horizon = sky_.Location("uHorizon");
  su_.ground = sky_.Location("uGround");
  su_.sunDirection = sky_.Location("uSunDirection");
  su_.sunColor = sky_.Location("uSunColor");
  su_.sunCos = sky_.Location("uSunCos");
  return true;
}

// Split first decides whether this camera can use a kept picture of its steady draws. If so,
// Update refreshes that picture, the target is cleared, Restore copies the picture in and only the
// moving draws follow; otherwise the whole opaque list is drawn. Sky, skid marks and transparent
// draws come afterwards on both paths, because they rely on the opaque depths already being in the
// target.
void GlScenePass::Draw(GlContext& gl, const CameraPlan& cam, const Rect& viewport) {
  const auto vx = static_cast<GLint>(viewport.x), vy = static_cast<GLint>(viewport.y);
  const auto vw = static_cast<GLsizei>(viewport.width), vh = static_cast<GLsizei>(viewport.height);
  glViewport(vx, vy, vw, vh);
  // glClear ignores the viewport but obeys the scissor box, so this keeps a camera that covers
  // part of the target from clearing the rest. The box is still on while the kept picture is
  // redrawn, which works because Split accepts only a viewport covering the whole target.
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  const SceneUniforms uniforms = UniformsFor(cam);
  // The kept picture of the still draws is brought up to date before the target's own
  // clear, so the target's draws stay together.
  bool fromStill = stills_.Split(cam, viewport, uniforms, gl.frame, still_, moving_);
  if (fromStill) {
    MakeOpaqueRuns(still_, stillRuns_);
    // Update returns false when no picture could be made, and the frame then falls back to the
    // full opaque list below. The callback starts with BeginCamera because it may run straight
    // after another camera's draws, with other uniforms in the mesh program.
    fromStill = stills_.Update(gl, cam, still_, [&] {
      BeginCamera(gl, uniforms);
      // Drawn once, so it may wait: a part at a time, the whole still view is never held.
      DrawOpaque(gl, cam, kStillDraws, still_, stillRuns_, kStillTrianglesAtOnce);
    });
  }
  GLbitfield clear = 0;
  if (cam.clearColor) {
    glClearColor(cam.clearTo.r, cam.clearTo.g, cam.clearTo.b, 1);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (cam.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
  if (clear) {
    gl.state.Depth(true, true);  // depth writes must be on for the depth clear to happen
    glClear(clear);
  }
  if (fromStill) {
    stills_.Restore(gl, cam);
    MakeOpaqueRuns(moving_, movingRuns_);
    // Restore has put the kept colour on texture unit 0. BeginCamera forgets the last material, so
    // the first moving draw binds its texture again even if it shares its material with the last
    // still draw.
    BeginCamera(gl, uniforms);
    DrawOpaque(gl, cam, kMovingDraws, moving_, movingRuns_);
  } else {
    BeginCamera(gl, uniforms);
    DrawOpaque(gl, cam, kAllDraws, cam.opaque, cam.opaqueRuns);
  }
  // After the opaque meshes, so its shader runs only where they left the far plane showing.
  if (cam.sky) DrawSky(gl, cam);
  for (SkidMarks* marks : cam.skidMarks) DrawSkidMarks(gl, *marks);
  for (const TransparentDraw& t : cam.transparent) {
    switch (t.kind) {
      case TransparentDraw::Kind::Mesh: DrawMesh(gl, cam.transparentMeshes[t.index]); break;
      case TransparentDraw::Kind::Particles: DrawParticles(gl, cam, *cam.particles[t.index]); break;
      case TransparentDraw::Kind::Text: DrawText(gl, cam, *cam.texts[t.index]); break;
    }
  }
  // GlState does not track the scissor test, so it has to be switched off here or it would cut off
  // later clears and draws.
  glDisable(GL_SCISSOR_TEST);
}

void GlScenePass::DrawSky(GlContext& gl, const CameraPlan& cam) {
  gl.state.Program(sky_.id());
  gl.state.Depth(true, false);  // at depth 1, which passes the LEQUAL test only where nothing was drawn
  gl.state.Blend(GlState::BlendMode::Off);
  gl.state.Culling(GlState::Cull::None);
  // Directions only: the sky is infinitely far, so leave the camera's position out.
  Matrix4 view = cam.view;
  // Column 3 of a glm matrix holds the translation. Resetting it leaves only the rotation, so
  // moving the camera does not shift the sky.
  view[3] = Vector4(0, 0, 0, 1);
  sky_.Set(su_.inverseViewProjection, glm::inverse(cam.projection * view));
  sky_.SetRgb(su_.top, RenderSettings::Current().skyTopColor);
  sky_.SetRgb(su_.horizon, RenderSettings::Current().skyHorizonColor);
  sky_.SetRgb(su_.ground, RenderSettings::Current().skyGroundColor);
  const Light* sun = Light::sun();
  if (sun && RenderSettings::Current().sunSize > 0) {
    sky_.Set(su_.sunDirection, -Vec3::Normalized(sun->direction()));
    sky_.SetRgb(su_.sunColor, sun->color);
    sky_.Set(su_.sunCos, std::cos(RenderSettings::Current().sunSize * Maths::Deg2Rad));
  } else {
    // A cosine cannot exceed 1, so with 2 as the threshold no view direction counts as inside the
    // sun. Direction and colour can then keep their old values. In the branch above, a sunSize of
    // 60 degrees would give 0.5.
    sky_.Set(su_.sunCos, 2.0f);
  }
  gl.DrawFullScreenTriangle();
}

// Gathers the camera and scene values into one comparable struct: BeginCamera sends them to the
// shader and GlStillLayers compares them to see whether its picture is out of date. BeginCamera
// does not send fog and fogMode, as UseMaterial reads them from the settings for each material,
// but they must stay here so that changing them redraws the picture.
SceneUniforms GlScenePass::UniformsFor(const CameraPlan& cam) {
  SceneUniforms u;
  u.viewProjection = cam.viewProjection;
  u.cameraPosition = cam.position;
  if (const Light* sun = Light::sun()) {
    const Color& c = sun->color;
    // Intensity is limited to 0 to 8 before it scales the colour: intensity 10 with a red of 0.5
    // gives 4, not 5.
    const float k = std::clamp(sun->intensity, 0.0f, 8.0f);
    u.lightDirection = -Vec3::Normalized(sun->direction());
    u.lightColor = Vector3(c.r, c.g, c.b) * k;
  } else {
    // With no sun the light is black, and the direction is still a unit vector so the shader gets
    // a usable value.
    u.lightDirection = Vec3::up;
    u.lightColor = Vec3::zero;
  }
  const RenderSettings& rs = RenderSettings::Current();
  u.ambient = rs.ambientLight;
  u.fogColor = rs.fogColor;
  u.fogParams = Vector4(rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity, 0);
  u.fog = rs.fog;
  u.fogMode = rs.fogMode;
  return u;
}

// Must run before the first mesh draw of a camera and again after anything that rebinds texture
// unit 0. Clearing material_ makes the next UseMaterial send all its values, which also picks up a
// material or fog setting edited since the last camera, as the pointer alone would not show that.
void GlScenePass::BeginCamera(GlContext& gl, const SceneUniforms& u) {
  gl.state.Program(mesh_.id());
  mesh_.Set(mu_.viewProjection, u.viewProjection);
  mesh_.Set(mu_.cameraPosition, u.cameraPosition);
  mesh_.Set(mu_.lightDirection, u.lightDirection);
  mesh_.Set(mu_.lightColor, u.lightColor);
  mesh_.SetRgb(mu_.ambient, u.ambient);
  mesh_.SetRgb(mu_.fogColor, u.fogColor);
  mesh_.Set(mu_.fogParams, u.fogParams);
  mesh_.Set(mu_.texture, 0);
  material_ = nullptr;
  identityModel_ = false;
}

// The runs hold index ranges into draws, so both must come from the same list. Waiting is checked
// between runs and a run is not split: with a limit of 2048, runs of 1500 and 700 triangles add up
// to 2200, so the wait comes after the second and the count restarts at 0.
void GlScenePass::DrawOpaque(GlContext& gl, const CameraPlan& cam, DrawList list, const std::vector<MeshDraw>& draws,
                             const std::vector<DrawRun>& runs, int waitEvery) {
  int sent = 0;
  for (const DrawRun& run : runs) {
    if (run.merged) {
      DrawMerged(gl, cam, list, draws, run);
    } else {
      for (int i = run.first; i < run.first + run.count; ++i) DrawMesh(gl, draws[i]);
    }
    if (waitEvery <= 0) continue;
    for (int i = run.first; i < run.first + run.count; ++i) sent += draws[i].mesh->indexCount(draws[i].subMesh) / 3;
    if (sent >= waitEvery) {
      gl.WaitForDrawsSent();
      sent = 0;
    }
  }
}

// Must come before SetModel or SetIdentityModel, because glUniform writes to the program in use
// and the sky or the still copy may have left another one bound. Program, culling, depth and blend
// are set before the early return, since other passes change them and forceNoCull can differ for
// the same material; GlState drops the repeats.
void GlScenePass::UseMaterial(GlContext& gl, const Material& m, bool forceNoCull) {
  gl.state.Program(mesh_.id());
  gl.state.Culling(m.doubleSided || forceNoCull ? GlState::Cull::None : GlState::Cull::Back);
  gl.state.Depth(true, !m.transparent());
  gl.state.Blend(m.blend == Material::Blend::Opaque        ? GlState::BlendMode::Off
                 : m.blend == Material::Blend::Additive    ? GlState::BlendMode::Additive
                                                           : GlState::BlendMode::Alpha);
  if (&m == material_) return;
  material_ = &m;
  mesh_.Set(mu_.color, m.color);
  mesh_.SetRgb(mu_.emission, m.emissionColor);
  mesh_.Set(mu_.lit, m.shading == Material::Shading::Lit ? 1 : 0);
  mesh_.Set(mu_.vertexColors, m.vertexColors ? 1 : 0);
  // No alpha lies below -1, so the cutoff has no effect on opaque materials.
  mesh_.Set(mu_.alphaCutoff, m.transparent() ? 0.004f : -1.0f);
  int fog = 0;
  if (m.fog && RenderSettings::Current().fog) {
    fog = RenderSettings::Current().fogMode == RenderSettings::FogMode::Linear        ? 1
          : RenderSettings::Current().fogMode == RenderSettings::FogMode::Exponential ? 2
                                                                             : 3;
  }
  mesh_.Set(mu_.fogMode, fog);
  const Texture* t = m.mainTexture.get();
  mesh_.Set(mu_.uvTransform, Vector4(m.mainTextureScale, m.mainTextureOffset));
  if (t) {
    // Asking the cache uploads a changed texture and passes the current frame, by which Sweep
    // judges what is unused.
    gl.state.Texture(0, gl.cache.Texture(*t, gl.frame).texture);
    mesh_.Set(mu_.textureMode, t->format() == Texture::Format::Alpha8 ? 2 : 1);
    mesh_.Set(mu_.flipV, t->isRenderTarget() ? 1 : 0);
  } else {
    mesh_.Set(mu_.textureMode, 0);
    mesh_.Set(mu_.flipV, 0);
  }
}

void GlScenePass::SetModel(const Matrix4& model) {
  mesh_.Set(mu_.model, model);
  // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 scales
  // the normal's x by 0.5. For a pure rotation it equals the rotation itself.
  mesh_.Set(mu_.normalMatrix, glm::transpose(glm::inverse(glm::mat3(model))));
  identityModel_ = false;
}

void GlScenePass::DrawMesh(GlContext& gl, const MeshDraw& d) {
  const GlMesh* g = gl.cache.Mesh(*d.mesh, gl.frame);
  // The cache gives null for an invalid mesh, and a renderer may ask for a submesh the mesh does
  // not have. Both are skipped before any state changes.
  if (!g || d.subMesh >= static_cast<int>(g->subMeshes.size())) return;
  UseMaterial(gl, *d.material);
  SetModel(d.model);
  glBindVertexArray(g->vao);
  gl.DrawElements(g->subMeshes[d.subMesh].count, g->subMeshes[d.subMesh].first, g->indexType);
}

// The flag saves two matrix uploads when merged runs or streamed draws follow each other. SetModel
// and BeginCamera clear it, and any new code that writes the model uniform must do so too.
void GlScenePass::SetIdentityModel() {
  if (identityModel_) return;
  mesh_.Set(mu_.model, Matrix4(1));
  mesh_.Set(mu_.normalMatrix, glm::mat3(1));
  identityModel_ = true;
}

// Expects vertices_ and indices_ to be filled and UseMaterial to have been called. A particle
// system with no particles ends here without a draw. Upload leaves the stream's VAO bound, and the
// draw reads from that.
void GlScenePass::DrawStream(GlContext& gl) {
  if (indices_.empty()) return;
  SetIdentityModel();
  stream_.Upload(vertices_.data(), vertices_.size() * sizeof(GlVertex), indices_.data(), indices_.size());
  gl.DrawElements(static_cast<GLsizei>(indices_.size()));
}

void GlScenePass::DrawMerged(GlContext& gl, const CameraPlan& cam, DrawList list, const std::vector<MeshDraw>& draws,
                             const DrawRun& run) {
  // Small meshes sharing a material are one draw of a batch kept in world space.
  UseMaterial(gl, *draws[run.first].material);
  SetIdentityModel();
  // The list is part of the request because one camera can draw still and moving runs in the same
  // frame, each needing its own batch. A count of 0 means there is nothing to draw.
  if (const GLsizei count = batches_.Bind(cam.camera, list, draws, run, gl.frame); count > 0) gl.DrawElements(count);
}

void GlScenePass::DrawSkidMarks(GlContext& gl, SkidMarks& marks) {
  const GlMesh* g = gl.cache.Mesh(*marks.mesh(), gl.frame);
  if (!g || g->subMeshes.empty()) return;
  UseMaterial(gl, SkidMaterial(marks), true);
  SetModel(Matrix4(1));
  // Sections carry world positions already; the strip sits just above the ground.
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the depth towards the viewer, so the strip wins against ground at nearly
  // the same depth. GlState does not know about polygon offset, so it must be disabled again after
  // the draw.
  glPolygonOffset(-1, -1);
  glBindVertexArray(g->vao);
  gl.DrawElements(g->subMeshes[0].count, g->subMeshes[0].first, g->indexType);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Builds one camera-facing quad per particle on the CPU and sends them all as one draw, in the
// order of the particle list. In local space the transform moves only the centres; size and
// rotation are not affected by it.
void GlScenePass::DrawParticles(GlContext& gl, const CameraPlan& cam, const ParticleSystem& ps) {
  const Material& m = ps.material ? *ps.material : DefaultParticleMaterial();
  const bool local = ps.simulationSpace == ParticleSystem::Space::Local;
  const Matrix4 toWorld = local ? ps.transform()->localToWorldMatrix() : Matrix4(1);
  vertices_.clear();
  indices_.clear();
  const Vector3 n = -cam.forward;
  for (const ParticleSystem::Particle& p : ps.particles()) {
    const Vector3 c = local ? Vector3(toWorld * Vector4(p.position, 1)) : p.position;
    const float h = p.size * 0.5f;
    const float a = p.rotation * Maths::Deg2Rad;
    // r and u are the quad's half-axes, turned clockwise as the camera sees them: at 90 degrees r
    // points down and u points right.
    const Vector3 r = (cam.right * std::cos(a) - cam.up * std::sin(a)) * h;
    const Vector3 u = (cam.right * std::sin(a) + cam.up * std::cos(a)) * h;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back(MakeVertex(c - r - u, n, {0, 1}, p.color));
    vertices_.push_back(MakeVertex(c - r + u, n, {0, 0}, p.color));
    vertices_.push_back(MakeVertex(c + r + u, n, {1, 0}, p.color));
    vertices_.push_back(MakeVertex(c + r - u, n, {1, 1}, p.color));
    // Two triangles share the diagonal from the first to the third corner. The second particle has
    // base 4 and so uses 4, 5, 6 and 4, 6, 7.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  UseMaterial(gl, m, true);
  DrawStream(gl);
}

void GlScenePass::DrawText(GlContext& gl, const CameraPlan& cam, const TextMesh& tm) {
  const TextPicture& pic = text_.Get(tm, gl.frame);
  if (!pic.texture) return;
  const float scale = tm.characterSize / pic.lineHeightPixels;  // metres per picture pixel
  const float w = pic.texture->width() * scale, h = pic.texture->height() * scale;
  // The anchor value counts along rows of three: column 0 to 2 is left to right, row 0 to 2 top to
  // bottom. Value 4 gives 1 and 1, so left is -w/2 and top is h/2, which centres the block on the
  // origin.
  const int ax = static_cast<int>(tm.anchor) % 3, ay = static_cast<int>(tm.anchor) / 3;
  // Anchor: which point of the block sits at the object's origin.
  const float left = -w * (ax * 0.5f), top = h * (ay * 0.5f);
  const Transform* t = tm.transform();
  const Vector3 origin = t->position();
  const Vector3 scl = t->lossyScale();
  const Vector3 right = (tm.billboard ? cam.right : t->right()) * scl.x;
  const Vector3 up = (tm.billboard ? cam.up : t->up()) * scl.y;
  auto at = [&](float x, float y) { return origin + right * x + up * y; };
  vertices_.clear();
  indices_.clear();
  const Vector3 n = -cam.forward;
  vertices_.push_back(MakeVertex(at(left, top - h), n, {0, 1}, tm.color));
  vertices_.push_back(MakeVertex(at(left, top), n, {0, 0}, tm.color));
  vertices_.push_back(MakeVertex(at(left + w, top), n, {1, 0}, tm.color));
  vertices_.push_back(MakeVertex(at(left + w, top - h), n, {1, 1}, tm.color));
  indices_ = {0, 1, 2, 0, 2, 3};
  textMaterial_.mainTexture = pic.texture;
  material_ = nullptr;  // the one text material changes its texture per text
  UseMaterial(gl, textMaterial_);
  DrawStream(gl);
}

}  // namespace dm::detail
