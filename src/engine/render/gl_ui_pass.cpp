// The UI overlay.
#include "engine/render/gl_ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/math/maths.h"

namespace dm::detail {
namespace {

// Draws each planned run of UI quads as one indexed call on the default framebuffer. Init must
// succeed first: it builds the program and finds the uniforms that Draw sets. For each run, Draw
// binds the textures, has BuildUiQuad write four vertices per quad, adds six indices per quad,
// then uploads and draws. The attribute setup reads those same vertex bytes, so it has to change
// together with UiVertex.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void SetupUiAttributes() {
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  // Normalised, so a byte of 255 from Byte() reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, r)));
  glEnableVertexAttribArray(3);
  // Four floats starting at lx also take in ly, hx and hy, so these members must stay adjacent and
  // in this order; slot and radius below rely on the same thing.
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, lx)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, clip)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, fill)));
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, slot)));
}

}  // namespace

void BuildUiQuad(const UiQuad& q, float slot, UiVertex out[4]) {
  const float hx = q.rect.width * 0.5f, hy = q.rect.height * 0.5f;
  const Vector2 centre = q.rect.center();
  const float a = q.rotation * Maths::Deg2Rad;
  const float ca = std::cos(a), sa = std::sin(a);
  // Corners clockwise from the top-left (y down).
  const Vector2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.width, v1 = q.uv.y + q.uv.height;
  // A render target is sampled the other way up: v 0..1 becomes 1..0, so the top corners read v =
  // 1.
  if (q.texture && q.texture->isRenderTarget()) {
    v0 = 1 - v0;
    v1 = 1 - v1;
  }
  const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  const Color& c = q.color;
  for (int i = 0; i < 4; ++i) {
    Vector2 p = centre + local[i];
    if (q.rotation != 0) {
      // Clockwise on screen: with y down that is the usual rotation formula.
      const Vector2 d = p - q.pivot;
      // At 90 degrees an offset of (1, 0) becomes (0, 1), from right of the pivot to below it.
      p = q.pivot + Vector2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
    }
    UiVertex& v = out[i];
    v.x = p.x;
    v.y = p.y;
    v.u = uvs[i].x;
    v.v = uvs[i].y;
    v.r = Byte(c.r);
    v.g = Byte(c.g);
    v.b = Byte(c.b);
    v.a = Byte(c.a);
    // The unrotated offset, so it stays within -hx..hx and -hy..hy however the quad is turned.
    v.lx = local[i].x;
    v.ly = local[i].y;
    v.hx = hx;
    v.hy = hy;
    if (q.clip) {
      v.clip[0] = q.clipRect.xMin();
      v.clip[1] = q.clipRect.yMin();
      v.clip[2] = q.clipRect.xMax();
      v.clip[3] = q.clipRect.yMax();
    } else {
      // Minimum x 1 lies past maximum x 0. A clip rectangle of non-negative size can't look like
      // this, so unclipped quads stay distinguishable.
      v.clip[0] = 1;
      v.clip[1] = v.clip[2] = v.clip[3] = 0;
    }
    v.fill[0] = static_cast<float>(q.fill);
    v.fill[1] = std::clamp(q.fillAmount, 0.0f, 1.0f);
    v.fill[2] = q.fillOrigin;
    v.fill[3] = q.fillClockwise ? 1.0f : 0.0f;
    v.slot = slot;
    v.radius = std::max(0.0f, q.cornerRadius);
  }
}

GlUiPass::GlUiPass() : stream_(SetupUiAttributes) {}

bool GlUiPass::Init(GlslDialect dialect, std::string* error) {
  if (!program_.Build(UiShader(), dialect, error)) return false;
  glUseProgram(program_.id());
  static const char* kNames[kUiTextureSlots] = {"uTex0", "uTex1", "uTex2", "uTex3", "uTex4", "uTex5", "uTex6", "uTex7"};
  // Sampler i reads texture unit i for good, which is why Draw can bind a run's texture s to unit
  // s and pass s as the slot. Setting a uniform needs the program current, hence the bind above.
  for (int i = 0; i < kUiTextureSlots; ++i) GlProgram::Set(program_.Location(kNames[i]), i);
  glUseProgram(0);
  screenLoc_ = program_.Location("uScreen");
  texModeLoc_ = program_.Location("uTexMode");
  return true;
}

void GlUiPass::Draw(GlContext& gl, const std::vector<UiQuad>& quads, const std::vector<UiRun>& runs, int screenWidth,
                    int screenHeight) {
  if (runs.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  gl.state.Program(program_.id());
  // With no depth test, quads cover each other purely in list order, later ones on top.
  gl.state.Depth(false, false);
  gl.state.Culling(GlState::Cull::None);
  gl.state.Blend(GlState::BlendMode::Alpha);
  GlProgram::Set(screenLoc_, Vector2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)));
  for (const UiRun& run : runs) {
    // Zeroed for each run, so slots the run doesn't use never keep a mode from the run before.
    int mode[kUiTextureSlots] = {};
    for (int s = 0; s < run.textureCount; ++s) {
      gl.state.Texture(s, gl.cache.Texture(*run.textures[s], gl.frame).texture);
      mode[s] = run.textures[s]->format() == Texture::Format::Alpha8 ? 1 : 0;
    }
    glUniform1iv(texModeLoc_, kUiTextureSlots, mode);
    vertices_.resize(static_cast<size_t>(run.count) * 4);
    indices_.resize(static_cast<size_t>(run.count) * 6);
    for (int i = 0; i < run.count; ++i) {
      const UiQuad& q = quads[run.first + i];
      float slot = -1;
      if (q.texture) slot = static_cast<float>(run.Slot(q.texture.get()));
      BuildUiQuad(q, slot, &vertices_[static_cast<size_t>(i) * 4]);
      // Indices restart at 0 for each run because each run uploads its own vertices. Quad 2 has b
      // = 8 and gives 8, 9, 10 and 8, 10, 11.
      const auto b = static_cast<std::uint32_t>(i * 4);
      const std::uint32_t idx[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(idx, idx + 6, indices_.begin() + static_cast<size_t>(i) * 6);
    }
    stream_.Upload(vertices_.data(), vertices_.size() * sizeof(UiVertex), indices_.data(), indices_.size());
    gl.DrawElements(static_cast<GLsizei>(indices_.size()));
  }
}

}  // namespace dm::detail
