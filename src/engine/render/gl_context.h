// Private: what the GL passes share during a frame: resources, state and the call count.
#pragma once

#include "engine/render/gl_resource_cache.h"
#include "engine/render/gl_state.h"

namespace dm::detail {

struct GlContext {
  GlResourceCache cache;
  GlState state;
  long long frame = 0;
  int drawCalls = 0;
  GLuint emptyVao = 0;  // bound for full-screen triangles, which read no attributes

  void DrawFullScreenTriangle() {
    if (!emptyVao) glGenVertexArrays(1, &emptyVao);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
  }

  // INDEX_TYPE is GL_UNSIGNED_INT or GL_UNSIGNED_SHORT, as the bound index buffer holds.
  void DrawElements(GLsizei count, GLsizei firstIndex = 0, GLenum indexType = GL_UNSIGNED_INT) {
    const std::uintptr_t size = indexType == GL_UNSIGNED_SHORT ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
    glDrawElements(GL_TRIANGLES, count, indexType, reinterpret_cast<void*>(static_cast<std::uintptr_t>(firstIndex) * size));
    ++drawCalls;
  }
  // Blocks until every draw sent so far has been drawn. The software renderer holds what
  // was sent until then, so a big one-off picture is drawn a part at a time with this in
  // between. A driver that never answers is given up on after five seconds.
  static void WaitForDrawsSent() {
    if (GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) {
      glClientWaitSync(done, GL_SYNC_FLUSH_COMMANDS_BIT, 5'000'000'000);
      glDeleteSync(done);
    }
  }
  // Binds the window (TARGET null) or a render target's framebuffer.
  bool BindTarget(const Texture* target) {
    if (!target) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return true;
    }
    return cache.BindTarget(*target, frame);
  }
};

}  // namespace dm::detail
