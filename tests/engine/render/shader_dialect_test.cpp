// Every shader body compiles and links as GLSL 3.30 and, with the ES header, as GLSL ES 3.00.
#include "render_fixture.h"

#include <epoxy/gl.h>

#include "engine/render/gl_program.h"
#include "engine/render/shader_sources.h"

namespace dm::test {
namespace {

using detail::GlslDialect;
using detail::ShaderStage;

TEST(ShaderHeaderTest, OnlyTheHeaderDiffersBetweenDialects) {
  for (const detail::ShaderBody* body : detail::AllShaders()) {
    for (const char* stage : {body->vertex, body->fragment}) {
      // Vertex bodies also go through with the Fragment stage. That is enough here because only
      // the text is compared and nothing is compiled.
      const std::string desktop = detail::ComposeShader(GlslDialect::Glsl330, ShaderStage::Fragment, stage);
      const std::string es = detail::ComposeShader(GlslDialect::Essl300, ShaderStage::Fragment, stage);
      // With a start position of 0, rfind can match only at the very beginning, where GLSL wants
      // its version line.
      EXPECT_EQ(desktop.rfind("#version 330 core\n", 0), 0u);
      EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
      EXPECT_NE(es.find("precision highp float;"), std::string::npos);
      // Everything from the first #line on must be the same text, so a dialect difference may live
      // only in the header above it.
      EXPECT_EQ(desktop.substr(desktop.find("#line")), es.substr(es.find("#line"))) << body->name;
      EXPECT_EQ(std::string(stage).find("#version"), std::string::npos) << "bodies carry no version line";
    }
  }
}

using ShaderDialects = GlRenderTest;

TEST_F(ShaderDialects, EveryBodyBuildsInBothDialects) {
  std::vector<GlslDialect> dialects{GlslDialect::Glsl330};
  // Desktop GL accepts ES 3.00 shaders through this extension, which became core in 4.3; epoxy
  // reports that version as 43.
  const bool es = epoxy_has_gl_extension("GL_ARB_ES3_compatibility") || epoxy_gl_version() >= 43;
  if (es) dialects.push_back(GlslDialect::Essl300);
  for (GlslDialect d : dialects) {
    for (const detail::ShaderBody* body : detail::AllShaders()) {
      detail::GlProgram program;
      std::string error;
      EXPECT_TRUE(program.Build(*body, d, &error))
          << body->name << (d == GlslDialect::Essl300 ? " as GLSL ES 3.00: " : " as GLSL 3.30: ") << error;
    }
  }
  // The skip comes after the loop, so the desktop builds have run and their failures still count.
  if (!es) GTEST_SKIP() << "this context cannot compile GLSL ES 3.00; only the desktop dialect was built";
}

}  // namespace
}  // namespace dm::test
