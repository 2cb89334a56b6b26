// Private: draws the UI draw list over the finished picture, one call per planned run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gl_context.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_plan.h"

namespace dm::detail {

struct UiVertex {
  float x, y, u, v;
  std::uint8_t r, g, b, a;
  float lx, ly, hx, hy;
  float clip[4];
  float fill[4];
  float slot, radius;
};

// Builds the four corners of QUAD (slot: texture slot or -1) into OUT; also used by tests.
void BuildUiQuad(const UiQuad& quad, float slot, UiVertex out[4]);

class GlUiPass {
 public:
  GlUiPass();
  bool Init(GlslDialect dialect, std::string* error);
  void Draw(GlContext& gl, const std::vector<UiQuad>& quads, const std::vector<UiRun>& runs, int screenWidth,
            int screenHeight);

 private:
  GlProgram program_;
  GLint screenLoc_ = -1, texModeLoc_ = -1;
  GlStream stream_;
  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace dm::detail
