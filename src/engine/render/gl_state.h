// Private: the GL state the renderer changes, remembered so a draw only sets what differs
// from the last one (blend, depth, culling, program, textures).
#pragma once

#include <epoxy/gl.h>

namespace dm::detail {

class GlState {
 public:
  enum class BlendMode { Off, Alpha, Additive };
  enum class Cull { None, Back };

  void Reset() { *this = GlState{}; }

  void Blend(BlendMode m) {
    if (m == blend_) return;
    if (m == BlendMode::Off) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      // Straight alpha for colour; the destination keeps an opaque alpha for screenshots.
      if (m == BlendMode::Alpha) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      }
    }
    blend_ = m;
  }
  void Depth(bool test, bool write) {
    if (test != depthTest_) {
      test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      depthTest_ = test;
    }
    if (write != depthWrite_) {
      glDepthMask(write ? GL_TRUE : GL_FALSE);
      depthWrite_ = write;
    }
  }
  void Culling(Cull c) {
    if (c == cull_) return;
    c == Cull::None ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    cull_ = c;
  }
  void Program(GLuint p) {
    if (p == program_) return;
    glUseProgram(p);
    program_ = p;
  }
  void Texture(int unit, GLuint t) {
    if (textures_[unit] == t) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, t);
    textures_[unit] = t;
  }
  // After code that binds textures behind our back (uploads).
  void ForgetTextures() {
    for (GLuint& t : textures_) t = ~0u;
  }

 private:
  // Unknown at first, so the first call of each sets it for real.
  BlendMode blend_ = static_cast<BlendMode>(-1);
  Cull cull_ = static_cast<Cull>(-1);
  bool depthTest_ = false, depthWrite_ = true;
  GLuint program_ = ~0u;
  GLuint textures_[8] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
};

}  // namespace dm::detail
