// Private: per-camera image effects. A camera with greyscale or motion blur draws into an
// offscreen picture first; blur mixes it with the camera's history, then the result is
// copied (greyed when asked) into the camera's place in its target.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/gl_context.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_plan.h"

namespace dm::detail {

class GlPostEffects {
 public:
  GlPostEffects() = default;
  ~GlPostEffects();
  GlPostEffects(const GlPostEffects&) = delete;
  GlPostEffects& operator=(const GlPostEffects&) = delete;

  bool Init(GlslDialect dialect, std::string* error);
  // Binds the camera's offscreen picture; returns the viewport to draw into. False when
  // no offscreen picture could be made (the camera then draws straight to its target).
  bool Begin(GlContext& gl, const CameraPlan& cam, Rect* viewport);
  // Applies the effects and writes the result into the camera's target.
  void End(GlContext& gl, const CameraPlan& cam);
  void Sweep(long long frame);

 private:
  struct Target {
    GLuint framebuffer = 0, color = 0, depth = 0;
  };
  struct CameraState {
    Target scene, history[2];
    int width = 0, height = 0;
    int current = 0;        // history picture written last
    bool hasHistory = false;
    long long lastUsed = 0;
  };
  static bool MakeTarget(Target& t, int w, int h, bool withDepth);
  static void FreeTarget(Target& t);
  void Free(CameraState& s);

  GlProgram post_;
  struct {
    GLint mode = -1, grey = -1, blur = -1, texel = -1, extraBlur = -1;
  } u_;
  std::unordered_map<std::int64_t, CameraState> cameras_;
};

}  // namespace dm::detail
