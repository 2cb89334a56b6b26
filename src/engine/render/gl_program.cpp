// Shader compilation and linking.
#include "engine/render/gl_program.h"

#include <algorithm>
#include <vector>

namespace dm::detail {
namespace {
// The driver's log of a shader or a program, read through that kind's two calls.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
  GLint len = 0;
  getIv(object, GL_INFO_LOG_LENGTH, &len);
  // At least one zeroed character, so an empty log still reads as a terminated, empty string.
  std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
  getLog(object, len, nullptr, log.data());
  return log.data();
}
}  // namespace

GLuint CompileShader(GLenum stage, const std::string& source, std::string* error) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log belongs to the shader, so it is read before the shader is deleted.
    if (error) *error = InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const ShaderBody& body, GlslDialect dialect, std::string* error) {
  std::string why;
  GLuint vs = CompileShader(GL_VERTEX_SHADER, ComposeShader(dialect, ShaderStage::Vertex, body.vertex), &why);
  if (!vs) {
    if (error) *error = std::string(body.name) + " vertex shader: " + why;
    return false;
  }
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, ComposeShader(dialect, ShaderStage::Fragment, body.fragment), &why);
  if (!fs) {
    glDeleteShader(vs);
    if (error) *error = std::string(body.name) + " fragment shader: " + why;
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Detached as well as deleted: an attached shader lives on with its compiled code until
  // the program goes, and the linked program no longer needs it.
  glDetachShader(p, vs);
  glDetachShader(p, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    if (error) *error = std::string(body.name) + " link: " + InfoLog(p, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(p);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = p;
  return true;
}

}  // namespace dm::detail

