// Private: a linked GLSL program with cached uniform locations.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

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

  // NAME must outlive the program (a string literal).
  GLint Location(const char* name);
  void Set(const char* name, int v) { glUniform1i(Location(name), v); }
  void Set(const char* name, float v) { glUniform1f(Location(name), v); }
  void Set(const char* name, const Vector2& v) { glUniform2f(Location(name), v.x, v.y); }
  void Set(const char* name, const Vector3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
  void Set(const char* name, const Vector4& v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
  void Set(const char* name, const Color& c) { glUniform4f(Location(name), c.r, c.g, c.b, c.a); }
  void SetRgb(const char* name, const Color& c) { glUniform3f(Location(name), c.r, c.g, c.b); }
  void Set(const char* name, const Matrix4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m[0][0]); }
  void Set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(Location(name), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint program_ = 0;
  // Keyed by the name's address: callers pass string literals, so lookups never allocate.
  std::unordered_map<const char*, GLint> locations_;
};

// Compiles one stage; returns 0 with the log in ERROR on failure.
GLuint CompileShader(GLenum stage, const std::string& source, std::string* error);

}  // namespace dm::detail
