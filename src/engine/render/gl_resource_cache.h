// Private: GPU copies of textures, meshes and render targets, uploaded when their version
// changes and freed once unused for a while (the CPU objects never touch GL themselves).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace dm::detail {

// The vertex layout of every 3D draw: 36 bytes.
struct GlVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
  std::uint8_t r, g, b, a;
};
void SetupMeshAttributes();  // for the bound VAO and GL_ARRAY_BUFFER

struct GlMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  struct Range {
    GLsizei first, count;  // in indices
  };
  std::vector<Range> subMeshes;
  GLenum indexType = GL_UNSIGNED_INT;  // GL_UNSIGNED_SHORT when every index fits in 16 bits
  unsigned version = 0;
  long long lastUsed = 0;
  bool valid = false;
  bool hasColors = false;
  // Set while this copy is the mesh's only one (see Mesh::gpuKeepsOnlyCopy): kept while the
  // mesh lives, and read back into it before the buffers go.
  std::weak_ptr<dm::Mesh> heldFor;
  bool hasNormals = false, hasUvs = false;
};

struct GlTexture {
  GLuint texture = 0;
  GLuint framebuffer = 0, depth = 0;  // render targets
  int width = 0, height = 0;
  unsigned version = 0;
  Texture::Format format = Texture::Format::RGBA8;
  Texture::Filter filter = Texture::Filter::Bilinear;
  Texture::Wrap wrap = Texture::Wrap::Repeat;
  long long lastUsed = 0;
};

// A vertex and index buffer rewritten every draw (merged batches, particles, UI).
class GlStream {
 public:
  explicit GlStream(std::function<void()> setupAttributes) : setup_(std::move(setupAttributes)) {}
  ~GlStream();
  GlStream(const GlStream&) = delete;
  GlStream& operator=(const GlStream&) = delete;
  // Uploads and leaves the stream's VAO bound.
  void Upload(const void* vertices, size_t vertexBytes, const std::uint32_t* indices, size_t indexCount);
  // Binds the VAO of what was last uploaded.
  void Bind() const { glBindVertexArray(vao_); }

 private:
  std::function<void()> setup_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t vboBytes_ = 0, iboBytes_ = 0;
};

class GlResourceCache {
 public:
  ~GlResourceCache() { Clear(); }
  // The GL texture for T, uploaded first when T changed.
  const GlTexture& Texture(const dm::Texture& t, long long frame);
  // The GL buffers for M; null (warned once) when M is invalid.
  const GlMesh* Mesh(const dm::Mesh& m, long long frame);
  // Binds the framebuffer of render target T (created or resized as needed).
  bool BindTarget(const dm::Texture& t, long long frame);
  PixelImage ReadTarget(const dm::Texture& t);
  // Frees what has not been used for a few seconds of frames.
  void Sweep(long long frame);
  // Gives every mesh whose only copy is here its geometry back, then frees everything.
  void Clear();

 private:
  // Reads G's buffers back into MESH (the renderer is going).
  static void GiveBack(const GlMesh& g, dm::Mesh& mesh);

  std::unordered_map<std::uint64_t, GlTexture> textures_;
  std::unordered_map<std::uint64_t, GlMesh> meshes_;
  std::unordered_map<std::uint64_t, unsigned> warnedMeshes_;
  std::vector<GlVertex> scratch_;
  std::vector<std::uint32_t> indexScratch_;
  std::vector<std::uint16_t> narrowScratch_;
};

}  // namespace dm::detail
