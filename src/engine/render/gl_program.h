// Private: a linked GLSL program, and the uniform setters. Each pass looks its uniforms'
// locations up once after linking (a struct of GLint), so a frame never looks one up.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/shader_sources.h"

namespace dm::detail {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links BODY in DIALECT. False with the compiler's log in ERROR.
  bool Build(const ShaderBody& body, GlslDialect dialect, std::string* error);
  GLuint id() const { return program_; }

  // The location of uniform NAME; -1 (which the setters ignore) when the program has none,
  // as when the compiler dropped an unused one. For set-up only: it asks the driver.
  GLint Location(const char* name) const { return glGetUniformLocation(program_, name); }

  // Setters for the bound program's uniform at LOC.
  static void Set(GLint loc, int v) { glUniform1i(loc, v); }
  static void Set(GLint loc, float v) { glUniform1f(loc, v); }
  static void Set(GLint loc, const Vector2& v) { glUniform2f(loc, v.x, v.y); }
  static void Set(GLint loc, const Vector3& v) { glUniform3f(loc, v.x, v.y, v.z); }
  static void Set(GLint loc, const Vector4& v) { glUniform4f(loc, v.x, v.y, v.z, v.w); }
  static void Set(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
  static void SetRgb(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }
  static void Set(GLint loc, const Matrix4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]); }
  static void Set(GLint loc, const glm::mat3& m) { glUniformMatrix3fv(loc, 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint program_ = 0;
};

// Compiles one stage; returns 0 with the log in ERROR on failure.
GLuint CompileShader(GLenum stage, const std::string& source, std::string* error);

}  // namespace dm::detail
