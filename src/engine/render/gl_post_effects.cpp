// Greyscale and motion blur.
#include "engine/render/gl_post_effects.h"

#include <algorithm>

#include "engine/core/log.h"

namespace dm::detail {

// Gives each camera with image effects an offscreen scene picture and, once it blurs, two history
// pictures, kept between frames under the camera's instance id. After one Init, a frame calls
// Begin, draws the scene, then calls End, which relies on the pictures a successful Begin left
// behind. With motion blur, End mixes the scene with the last history picture into the other one;
// a final pass then draws the result into the camera's target. Sweep frees the pictures of cameras
// that have gone unused.
GlPostEffects::~GlPostEffects() {
  for (auto& [id, s] : cameras_) Free(s);
}

bool GlPostEffects::Init(GlslDialect dialect, std::string* error) {
  if (!post_.Build(PostShader(), dialect, error)) return false;
  u_ = {post_.Location("uMode"), post_.Location("uGrey"), post_.Location("uBlur"), post_.Location("uTexel"),
        post_.Location("uExtraBlur")};
  // Uniform calls act on the bound program. The units match those End binds to, so the samplers
  // are set just this once.
  glUseProgram(post_.id());
  GlProgram::Set(post_.Location("uSource"), 0);
  GlProgram::Set(post_.Location("uHistory"), 1);
  glUseProgram(0);
  return true;
}

bool GlPostEffects::MakeTarget(Target& t, int w, int h, bool withDepth) {
  glGenFramebuffers(1, &t.framebuffer);
  glGenTextures(1, &t.color);
  // Unit 15 keeps this binding off units 0 and 1, which End uses.
  glActiveTexture(GL_TEXTURE15);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and without them the texture would be
  // incomplete; there is only one level here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (withDepth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  // On failure the objects made so far stay in t for the caller to free. The framebuffer is left
  // bound either way.
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlPostEffects::FreeTarget(Target& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  // Zeroed names make a second call harmless.
  t = {};
}

void GlPostEffects::Free(CameraState& s) {
  FreeTarget(s.scene);
  FreeTarget(s.history[0]);
  FreeTarget(s.history[1]);
  // A zero size makes the next Begin build the pictures again, and their new contents are
  // undefined, so the history is dropped too.
  s.width = s.height = 0;
  s.hasHistory = false;
}

bool GlPostEffects::Begin(GlContext& gl, const CameraPlan& cam, Rect* viewport) {
  const int w = static_cast<int>(cam.pixelRect.width), h = static_cast<int>(cam.pixelRect.height);
  CameraState& s = cameras_[cam.camera->GetInstanceID()];
  s.lastUsed = gl.frame;
  gl.state.ForgetTextures();
  // Only motion blur reads the history pictures: a greyscale-only camera goes without them
  // (two full-size pictures) until it blurs.
  const bool blur = cam.motionBlur != nullptr;
  if (s.width != w || s.height != h || (blur && !s.history[0].framebuffer)) {
    Free(s);
    // Stops at the first picture that fails; Free copes with the ones never made.
    bool ok = MakeTarget(s.scene, w, h, true) &&
              (!blur || (MakeTarget(s.history[0], w, h, false) && MakeTarget(s.history[1], w, h, false)));
    if (!ok) {
      Log::Warning(Str("Image effects of camera '", cam.camera->name(), "' are off: no offscreen picture of ", w, "x",
                       h, " could be made."));
      Free(s);
      return false;
    }
    s.width = w;
    s.height = h;
  }
  // The picture is only as large as the camera's area, so drawing starts at 0, 0; End puts it in
  // its place in the target.
  glBindFramebuffer(GL_FRAMEBUFFER, s.scene.framebuffer);
  *viewport = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  return true;
}

void GlPostEffects::End(GlContext& gl, const CameraPlan& cam) {
  CameraState& s = cameras_[cam.camera->GetInstanceID()];
  gl.state.Program(post_.id());
  gl.state.Depth(false, false);
  gl.state.Blend(GlState::BlendMode::Off);
  gl.state.Culling(GlState::Cull::None);
  GLuint source = s.scene.color;
  if (cam.motionBlur) {
    // A picture cannot be read while it is drawn into, so the two take turns: with current 0, this
    // frame reads 0 and writes 1.
    const int next = 1 - s.current;
    glBindFramebuffer(GL_FRAMEBUFFER, s.history[next].framebuffer);
    glViewport(0, 0, s.width, s.height);
    gl.state.Texture(0, s.scene.color);
    gl.state.Texture(1, s.history[s.current].color);
    post_.Set(u_.mode, 1);
    // Grey waits for the final pass, so the history keeps its colours.
    post_.Set(u_.grey, 0.0f);
    // The first frame has no history: show the picture as it is.
    post_.Set(u_.blur, s.hasHistory ? std::clamp(cam.motionBlur->blurAmount, 0.0f, 0.92f) : 0.0f);
    post_.Set(u_.extraBlur, cam.motionBlur->extraBlur ? 1 : 0);
    post_.Set(u_.texel, Vector2(1.0f / s.width, 1.0f / s.height));
    gl.DrawFullScreenTriangle();
    s.current = next;
    s.hasHistory = true;
    source = s.history[next].color;
  } else {
    // When blur comes back it starts from a fresh picture, not from one left over from before the
    // pause.
    s.hasHistory = false;
  }
  gl.BindTarget(cam.target);
  const Rect& r = cam.pixelRect;
  // Set again here because the blur pass and the scene used a viewport starting at 0, 0.
  glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
             static_cast<GLsizei>(r.height));
  gl.state.Texture(0, source);
  post_.Set(u_.mode, 0);
  post_.Set(u_.grey, cam.greyscale ? std::clamp(cam.greyscale->amount, 0.0f, 1.0f) : 0.0f);
  gl.DrawFullScreenTriangle();
}

void GlPostEffects::Sweep(long long frame) {
  for (auto it = cameras_.begin(); it != cameras_.end();) {
    if (frame - it->second.lastUsed > 300) {
      // CameraState has no destructor that deletes GL objects, so they are freed before the entry
      // goes.
      Free(it->second);
      it = cameras_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace dm::detail
