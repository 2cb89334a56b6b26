// Kept pictures of the still part of a camera's view.
#include "engine/render/gl_still_layers.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace dm::detail {
namespace {

constexpr long long kUnusedFrames = 300;  // about five seconds at 60 frames per second
// A draw or camera seen for the first time counts as steady: a view that holds still from
// its first frame is drawn whole once, not once per frame until it has settled.
constexpr long long kLongAgo = std::numeric_limits<long long>::min() / 2;

}  // namespace

// Deletes GL objects, so the GL context must still be current when this runs.
GlStillLayers::~GlStillLayers() {
  for (auto& [id, s] : cameras_) FreePicture(s);
}

// The sampler units match the ones Restore binds, 0 for colour and 1 for depth. A program keeps
// its uniforms, so setting them once is enough. glUseProgram is called directly here, so a GlState
// already in use would not learn of the change.
bool GlStillLayers::Init(GlslDialect dialect, std::string* error) {
  if (!copy_.Build(StillShader(), dialect, error)) return false;
  glUseProgram(copy_.id());
  GlProgram::Set(copy_.Location("uColor"), 0);
  GlProgram::Set(copy_.Location("uDepth"), 1);
  glUseProgram(0);
  return true;
}

// Copies the values that affect the draw's pixels, because a material edited in place keeps its
// pointer. A new material property that changes opaque draws must be added here, or the kept
// picture would not be redrawn when it changes.
GlStillLayers::DrawLook GlStillLayers::LookOf(const MeshDraw& d) {
  const Material& m = *d.material;
  DrawLook l;
  l.renderer = d.renderer;
  l.meshId = d.mesh->id();
  l.meshVersion = d.mesh->version();
  l.subMesh = d.subMesh;
  l.material = d.material;
  l.model = d.model;
  l.color = m.color;
  l.emission = m.emissionColor;
  l.shading = m.shading;
  l.doubleSided = m.doubleSided;
  l.vertexColors = m.vertexColors;
  l.fog = m.fog;
  if (const Texture* t = m.mainTexture.get()) {
    l.textureId = t->id();
    l.textureVersion = t->version();
    l.filter = t->filter;
    l.wrap = t->wrap;
  }
  l.textureScale = m.mainTextureScale;
  l.textureOffset = m.mainTextureOffset;
  return l;
}

// Sorts the opaque draws into steady and moving ones, keeping their order, and records the looks
// of the steady ones for Update to compare. On true, still is not empty and each opaque draw is in
// exactly one list; on false both lists are empty and the caller draws the whole view.
bool GlStillLayers::Split(const CameraPlan& cam, const Rect& viewport, const SceneUniforms& uniforms, long long frame,
                          std::vector<MeshDraw>& still, std::vector<MeshDraw>& moving) {
  still.clear();
  moving.clear();
  // Restore replaces the colour and depth of the whole target, so the camera must be one that
  // clears both anyway; otherwise earlier content would be lost.
  if (!cam.target || !cam.camera->keepStillDraws || cam.effects() || cam.sky || !cam.clearColor ||
      !cam.clearDepth) {
    return false;
  }
  // The picture has the target's size and is copied over all of it, so a camera drawing into only
  // a part is turned away.
  if (viewport.x != 0 || viewport.y != 0 || viewport.width != static_cast<float>(cam.target->width()) ||
      viewport.height != static_cast<float>(cam.target->height())) {
    return false;
  }
  CameraState& s = cameras_[cam.camera->GetInstanceID()];
  s.lastUsed = frame;
  if (!s.seenBefore) {
    s.seenBefore = true;
    s.uniforms = uniforms;
    s.uniformsChanged = kLongAgo;
  } else if (!(s.uniforms == uniforms)) {
    s.uniforms = uniforms;
    s.uniformsChanged = frame;
  }
  s.looks.clear();
  for (const MeshDraw& d : cam.opaque) {
    const DrawLook look = LookOf(d);
    auto [it, fresh] = s.draws.try_emplace(DrawKey{d.renderer, d.subMesh});
    Steadiness& st = it->second;
    if (fresh) {
      st.look = look;
      // kLongAgo is half the lowest value so that frame minus it cannot overflow: it is about
      // -2^62, and the difference stays below 2^63 for any realistic frame number.
      st.changed = kLongAgo;
    } else if (!(st.look == look)) {
      st.look = look;
      st.changed = frame;
    }
    st.seen = frame;
    // A picture drawn by another camera changes without a new version; a dynamic mesh is
    // rewritten every frame.
    const Texture* t = d.material->mainTexture.get();
    // A draw that changes in frame 100 counts as moving until frame 100 + kSteadyFrames. Both
    // leaving and rejoining the still list alter s.looks, so each makes Update redraw the picture
    // once.
    const bool steady = frame - st.changed >= kSteadyFrames && !(t && t->isRenderTarget()) && !d.mesh->dynamic;
    if (steady) {
      still.push_back(d);
      s.looks.push_back(look);
    } else {
      moving.push_back(d);
    }
  }
  // Entries not seen in this call belong to draws that left the view. If one returns later it is
  // new again and counts as steady at once.
  std::erase_if(s.draws, [frame](const auto& kv) { return kv.second.seen != frame; });
  const bool failed = s.failedWidth == cam.target->width() && s.failedHeight == cam.target->height();
  // Checked after the loop so that each draw's history stays current even in frames that cannot
  // use the picture. A size that failed is not tried again until the target's size changes.
  if (frame - s.uniformsChanged < kSteadyFrames || failed || still.empty()) {
    still.clear();
    moving.clear();
    return false;
  }
  return true;
}

// Leaves the new framebuffer bound, also on failure, so the caller must bind its target again. It
// does not clean up after a failure either; Update does that with FreePicture.
bool GlStillLayers::MakePicture(CameraState& s, int width, int height) {
  glGenFramebuffers(1, &s.framebuffer);
  glGenTextures(1, &s.color);
  glGenTextures(1, &s.depth);
  // Creation binds on a unit the draws never use, so the state cache's bindings stay true.
  glActiveTexture(GL_TEXTURE15);
  glBindTexture(GL_TEXTURE_2D, s.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // There is only one mip level, and GL's default minifying filter needs a full set, so without
  // this the texture would be incomplete. Nearest also copies each pixel unblended.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The same depth format as a render target's, so the still draws land on the same depths.
  glBindTexture(GL_TEXTURE_2D, s.depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.depth, 0);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  s.width = width;
  s.height = height;
  s.drawn = false;
  return ok;
}

// Can be called again or on a camera with no picture, since the names are set to 0. Clearing the
// size makes the next Update build a new picture; the steadiness history and the failed size are
// kept.
void GlStillLayers::FreePicture(CameraState& s) {
  if (s.framebuffer) glDeleteFramebuffers(1, &s.framebuffer);
  if (s.color) glDeleteTextures(1, &s.color);
  if (s.depth) glDeleteTextures(1, &s.depth);
  s.framebuffer = s.color = s.depth = 0;
  s.width = s.height = 0;
  s.drawn = false;
  s.drawnLooks.clear();
}

// Call after Split returned true for the same camera in this frame, as it relies on the looks and
// uniforms stored there. It returns with the camera's target bound, whether it reused the picture,
// redrew it or failed.
bool GlStillLayers::Update(GlContext& gl, const CameraPlan& cam, const std::vector<MeshDraw>& still,
                           const std::function<void()>& drawStill) {
  CameraState& s = cameras_[cam.camera->GetInstanceID()];
  const int w = cam.target->width(), h = cam.target->height();
  if (s.width != w || s.height != h || !s.framebuffer) {
    FreePicture(s);
    if (!MakePicture(s, w, h)) {
      Log::Warning(Str("Camera '", cam.camera->name(), "' draws its whole view every frame: no ", w, "x", h,
                       " picture of its still part could be made."));
      FreePicture(s);
      s.failedWidth = w;
      s.failedHeight = h;
      gl.BindTarget(cam.target);
      return false;
    }
    gl.BindTarget(cam.target);
  }
  // The picture is reused only if uniforms, clear colour and the ordered list of looks all match
  // what it was drawn with. A still draw that was added, removed or changed therefore causes one
  // full redraw.
  if (s.drawn && s.drawnUniforms == s.uniforms && s.drawnClear == cam.clearTo && s.drawnLooks == s.looks &&
      s.looks.size() == still.size()) {
    return true;
  }
  gl.WaitForDrawsSent();
  glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
  gl.state.Depth(true, true);  // depth writes must be on for the depth clear to happen
  glClearColor(cam.clearTo.r, cam.clearTo.g, cam.clearTo.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawStill();
  gl.WaitForDrawsSent();
  s.drawn = true;
  s.drawnUniforms = s.uniforms;
  s.drawnClear = cam.clearTo;
  s.drawnLooks = s.looks;
  gl.BindTarget(cam.target);
  return true;
}

// Needs a picture that Update has accepted. The depth test stays on because GL writes no depth
// while it is off, and the moving draws need the kept depths to be hidden correctly. Units 0 and 1
// are left holding the picture.
void GlStillLayers::Restore(GlContext& gl, const CameraPlan& cam) {
  const CameraState& s = cameras_[cam.camera->GetInstanceID()];
  gl.state.Program(copy_.id());
  // Over a target cleared to the far plane, so every pixel takes the kept depth.
  gl.state.Depth(true, true);
  gl.state.Blend(GlState::BlendMode::Off);
  gl.state.Culling(GlState::Cull::None);
  gl.state.Texture(0, s.color);
  gl.state.Texture(1, s.depth);
  gl.DrawFullScreenTriangle();
}

void GlStillLayers::Sweep(long long frame) {
  for (auto it = cameras_.begin(); it != cameras_.end();) {
    // A camera last used in frame 100 keeps its picture through frame 400 and loses it in a sweep
    // at 401. FreePicture comes before the erase, while the entry still holds the GL names.
    if (frame - it->second.lastUsed > kUnusedFrames) {
      FreePicture(it->second);
      it = cameras_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace dm::detail
