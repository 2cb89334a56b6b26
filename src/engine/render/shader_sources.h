// Private: the renderer's GLSL. Each shader is a body without a version line; the header
// chosen at build time makes it GLSL 3.30 (desktop) or GLSL ES 3.00 (Android, web).
#pragma once

#include <string>
#include <vector>

namespace dm::detail {

enum class GlslDialect { Glsl330, Essl300 };
enum class ShaderStage { Vertex, Fragment };

struct ShaderBody {
  const char* name;
  const char* vertex;
  const char* fragment;
};

// The version line and, for ES, default precisions.
std::string ShaderHeader(GlslDialect dialect, ShaderStage stage);
std::string ComposeShader(GlslDialect dialect, ShaderStage stage, const char* body);

const ShaderBody& MeshShader();
const ShaderBody& SkyShader();
const ShaderBody& UiShader();
const ShaderBody& PostShader();
const ShaderBody& StillShader();
std::vector<const ShaderBody*> AllShaders();

}  // namespace dm::detail
