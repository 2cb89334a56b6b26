// GPU resource uploads and their lifetime.
#include "engine/render/gl_resource_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/render_plan.h"

namespace dm::detail {
namespace {
// Copies engine textures and meshes into GL objects, keeps them keyed by the engine object's id,
// and frees them once they go unused. A request stamps the entry with the frame number, compares
// it with the engine object's version, size or sampling, and uploads only when something differs.
// Sweep reads those stamps to decide what to delete. For some large meshes the GL buffers become
// the sole copy of the geometry, so Clear must hand it back before the buffers go. GlStream stands
// apart from the cache and holds geometry that its owner uploads anew. All of it needs the GL
// context to be current.
constexpr long long kUnusedFrames = 300;  // about five seconds at 60 frames per second
// Units count from 0 and GL 3.3 guarantees 16 to a fragment shader, so 15 is the highest that is
// sure to exist.
constexpr int kUploadUnit = 15;

// Clamping first keeps out-of-range colours from wrapping round in the byte; 0.5 gives 127.5,
// which rounds to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Sets the sampling of whichever texture is bound on the active unit, so G's texture must be bound
// first. The choice is recorded in G, which is what lets Texture() skip an unchanged texture next
// time.
void ApplySampling(GlTexture& g, const dm::Texture& t) {
  // Render targets get no mip chain here, and a mipmap filter on a texture without one makes it
  // incomplete, so a trilinear target falls back to plain linear.
  const bool mips = t.filter == dm::Texture::Filter::Trilinear && !t.isRenderTarget();
  GLint mag = t.filter == dm::Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
  GLint min = t.filter == dm::Texture::Filter::Point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  GLint wrap = t.wrap == dm::Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.filter = t.filter;
  g.wrap = t.wrap;
}
}  // namespace

// Records the GlVertex layout in the bound VAO, reading from the buffer bound to GL_ARRAY_BUFFER,
// so both must be bound before the call. Locations 0 to 3 are position, normal, texture coordinate
// and colour, and the shaders must use the same numbers. Colour bytes are normalised: 255 reaches
// the shader as 1.0.
void SetupMeshAttributes() {
  const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, px)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GlVertex, r)));
}

// ---- streams ----

GlStream::~GlStream() {
  // The names are still 0 if Upload never ran, and then there is nothing to free.
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

// Replaces the whole contents of the stream and leaves its VAO bound, ready to draw. The GL
// objects are made on the first call.
void GlStream::Upload(const void* vertices, size_t vertexBytes, const std::uint32_t* indices, size_t indexCount) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // Runs once, with the VAO and vertex buffer already bound, because attribute pointers are
    // stored in the VAO and refer to the buffer bound at that moment.
    setup_();
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage for every upload (orphaning): the draws already queued keep reading the
  // old one, so the driver never has to finish them before the write. Writing into storage
  // still in use made the software renderer drain its whole queue at each streamed draw.
  vboBytes_ = std::max(vertexBytes, vboBytes_);
  // The size never shrinks: after 4000 bytes, an upload of 1000 still allocates 4000 and fills
  // only the first 1000.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices);
  const size_t indexBytes = indexCount * sizeof(std::uint32_t);
  iboBytes_ = std::max(indexBytes, iboBytes_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices);
}

// ---- textures ----

const GlTexture& GlResourceCache::Texture(const dm::Texture& t, long long frame) {
  // An id not seen before gets a new entry here, recognised below by its texture name of 0.
  GlTexture& g = textures_[t.id()];
  g.lastUsed = frame;
  const bool created = g.texture == 0;
  // A render target's pixels are made on the GPU, so only a change of size calls for new storage;
  // other textures are compared by version.
  const bool stale = t.isRenderTarget() ? (g.width != t.width() || g.height != t.height()) : g.version != t.version();
  if (!created && !stale && g.filter == t.filter && g.wrap == t.wrap) return g;
  if (created) glGenTextures(1, &g.texture);
  // Uploads use a unit the draws never bind, so the state cache's bindings stay true.
  glActiveTexture(GL_TEXTURE0 + kUploadUnit);
  glBindTexture(GL_TEXTURE_2D, g.texture);
  if (t.isRenderTarget()) {
    if (created || g.width != t.width() || g.height != t.height()) {
      // Null pixels allocate storage without filling it, so the contents are undefined until
      // something draws there.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      g.width = t.width();
      g.height = t.height();
      ApplySampling(g, t);
    }
  } else if (created || g.version != t.version()) {
    // Rows are tightly packed: an Alpha8 row 3 pixels wide is 3 bytes, but at GL's default
    // alignment of 4 the next row would be read one byte late.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool alpha = t.format() == dm::Texture::Format::Alpha8;
    // Alpha8 is stored in the red channel, so a shader has to take the coverage from red.
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t.width(), t.height(), 0, alpha ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, t.pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    g.width = t.width();
    g.height = t.height();
    g.format = t.format();
    g.version = t.version();
    ApplySampling(g, t);
    if (t.filter == dm::Texture::Filter::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
  }
  // Reached with a difference only when the sampling alone changed, since both upload paths above
  // have already recorded it. Switching to trilinear then needs the mip chain that the earlier
  // upload did not build.
  if (g.filter != t.filter || g.wrap != t.wrap) {
    ApplySampling(g, t);
    if (t.filter == dm::Texture::Filter::Trilinear && !t.isRenderTarget()) glGenerateMipmap(GL_TEXTURE_2D);
  }
  return g;
}

// Makes T the current framebuffer, creating its framebuffer and depth buffer on first use.
// Texture() goes first so the colour storage already has T's present size.
bool GlResourceCache::BindTarget(const dm::Texture& t, long long frame) {
  const GlTexture& tex = Texture(t, frame);
  GlTexture& g = textures_[t.id()];
  if (!g.framebuffer) {
    glGenFramebuffers(1, &g.framebuffer);
    glGenRenderbuffers(1, &g.depth);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
  // The depth buffer's own size serves as the record of what was last set up. A new one reports
  // 0x0, and one left at 256x256 after its texture grew to 512x512 also differs, so both are
  // allocated to match.
  GLint w = 0, h = 0;
  glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &w);
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
  if (w != tex.width || h != tex.height) {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, tex.width, tex.height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning(Str("Render target '", t.name, "' (", tex.width, "x", tex.height,
                       ") is not usable on this GPU; its camera draws nothing."));
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
  }
  return true;
}

// Gives an empty image for a texture that is not cached or was never bound as a target. It leaves
// the window's framebuffer bound and does not refresh the entry's last use.
PixelImage GlResourceCache::ReadTarget(const dm::Texture& t) {
  auto it = textures_.find(t.id());
  if (it == textures_.end() || !it->second.framebuffer) return {};
  PixelImage img;
  img.width = it->second.width;
  img.height = it->second.height;
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL rows run bottom up; pictures here run top down.
  const size_t row = static_cast<size_t>(img.width) * 4;
  // Swaps rows from the outside in: with 4 rows, 0 with 3 and then 1 with 2. An odd middle row
  // stays put.
  for (int y = 0; y < img.height / 2; ++y)
    std::swap_ranges(img.rgba.begin() + y * row, img.rgba.begin() + (y + 1) * row, img.rgba.end() - (y + 1) * row);
  return img;
}

// ---- meshes ----

const GlMesh* GlResourceCache::Mesh(const dm::Mesh& m, long long frame) {
  // Returns the GL copy of M, uploading it if it is new or its version has moved on, or null when
  // it can't be drawn. An upload leaves the mesh's VAO bound; a cache hit binds nothing.
  GlMesh& g = meshes_[m.id()];
  g.lastUsed = frame;
  // A mesh that became invalid after an earlier upload still has its VAO, so it returns null here
  // without being validated again.
  if (g.vao && g.version == m.version()) return g.valid ? &g : nullptr;
  if (m.geometryHeldByRenderer()) {
    // Its only copy went with a renderer that did not hand it back (a lost context).
    if (warnedMeshes_[m.id()] != m.version()) {
      Log::Warning(Str("Mesh '", m.name, "' is not drawn: its geometry was on a renderer that is gone."));
      warnedMeshes_[m.id()] = m.version();
    }
    return nullptr;
  }
  g.version = m.version();
  std::string why;
  g.valid = m.Validate(&why) && m.vertexCount() > 0;
  if (!g.valid) {
    auto& warned = warnedMeshes_[m.id()];
    // Remembering the version limits the log to one warning per edit instead of one per frame.
    if (warned != m.version()) {
      Log::Warning(Str("Mesh '", m.name, "' is not drawn: ", why.empty() ? "it has no vertices" : why, "."));
      warned = m.version();
    }
    return nullptr;
  }
  // Meshes rewritten every frame reuse the kept scratch; a static mesh is uploaded once, so
  // its staging copy goes with the upload instead of staying as big as the largest mesh.
  std::vector<GlVertex> staticVertices;
  std::vector<std::uint32_t> staticIndices;
  std::vector<GlVertex>& vertices = m.dynamic ? scratch_ : staticVertices;
  std::vector<std::uint32_t>& indices = m.dynamic ? indexScratch_ : staticIndices;
  const int n = m.vertexCount();
  // An optional array counts only if it has exactly one entry per vertex; otherwise the defaults
  // below fill in. The flags are kept in the entry so GiveBack can tell real data from defaults.
  const bool normals = static_cast<int>(m.normals().size()) == n;
  const bool uvs = static_cast<int>(m.uv().size()) == n;
  const bool colors = static_cast<int>(m.colors().size()) == n;
  vertices.resize(n);
  for (int i = 0; i < n; ++i) {
    GlVertex& v = vertices[i];
    const Vector3& p = m.vertices()[i];
    const Vector3 nn = normals ? m.normals()[i] : Vec3::up;
    const Vector2 t = uvs ? m.uv()[i] : Vector2(0);
    const Color c = colors ? m.colors()[i] : Color::White();
    v = {p.x, p.y, p.z, nn.x, nn.y, nn.z, t.x, t.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
  }
  indices.clear();
  g.subMeshes.clear();
  size_t indexCount = 0;
  for (int s = 0; s < m.subMeshCount(); ++s) indexCount += m.triangles(s).size();
  indices.reserve(indexCount);
  for (int s = 0; s < m.subMeshCount(); ++s) {
    const auto& tri = m.triangles(s);
    // Sub-meshes lie end to end in one index buffer, and the start is taken before appending.
    // Sub-meshes of 6 and 3 indices become {0, 6} and {6, 3}, counted in indices, not bytes.
    g.subMeshes.push_back({static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(tri.size())});
    indices.insert(indices.end(), tri.begin(), tri.end());
  }
  g.hasColors = colors;
  g.hasNormals = normals;
  g.hasUvs = uvs;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    SetupMeshAttributes();
  }
  // The index buffer binding belongs to the VAO, so binding it also selects this mesh's index
  // buffer for the uploads below.
  glBindVertexArray(g.vao);
  const GLenum usage = m.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)), vertices.data(), usage);
  // Meshes of up to 65536 vertices (nearly all) keep 16-bit indices: half the index memory,
  // which the software renderer holds in process memory.
  g.indexType = n <= 65536 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  if (g.indexType == GL_UNSIGNED_SHORT) {
    std::vector<std::uint16_t> staticNarrow;
    std::vector<std::uint16_t>& narrow = m.dynamic ? narrowScratch_ : staticNarrow;
    narrow.assign(indices.begin(), indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(std::uint16_t)),
                 narrow.data(), usage);
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), usage);
  }
  // A mesh too big to merge (the batches read its arrays) whose owner lets it go keeps
  // only this copy. Its owner's pointer tells the sweep when the mesh itself is gone.
  g.heldFor.reset();
  if (m.gpuKeepsOnlyCopy && !m.dynamic && n > kMergeVertexLimit) {
    // The lock gives null for a mesh that no shared_ptr owns; such a mesh keeps its arrays.
    if (std::shared_ptr<const dm::Mesh> owner = m.weak_from_this().lock()) {
      // The mesh is only const to the renderer's drawing; its geometry moves here, unchanged.
      std::shared_ptr<dm::Mesh> mesh = std::const_pointer_cast<dm::Mesh>(owner);
      g.heldFor = mesh;
      // Must follow both buffer uploads, which are built from the arrays given up here.
      mesh->HandGeometryToRenderer();
    }
  }
  return &g;
}

// Reads a mesh's geometry back from its buffers and returns it to MESH, undoing the interleaving
// done in Mesh(). The vertex count comes from MESH, so it must still match what was uploaded.
void GlResourceCache::GiveBack(const GlMesh& g, dm::Mesh& mesh) {
  const int n = mesh.vertexCount();
  std::vector<GlVertex> vertices(static_cast<size_t>(n));
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)), vertices.data());
  size_t indexCount = 0;
  // The furthest end of any range is the buffer's length: {0, 6} and {6, 3} give 9.
  for (const GlMesh::Range& r : g.subMeshes) indexCount = std::max(indexCount, static_cast<size_t>(r.first + r.count));
  std::vector<std::uint32_t> indices(indexCount);
  if (g.indexType == GL_UNSIGNED_SHORT) {
    std::vector<std::uint16_t> narrow(indexCount);
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(narrow.size() * sizeof(std::uint16_t)),
                       narrow.data());
    indices.assign(narrow.begin(), narrow.end());
  } else {
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                       indices.data());
  }
  // Unbound so that a later index buffer binding can't alter this mesh's VAO.
  glBindVertexArray(0);
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  positions.reserve(n);
  // Arrays the mesh never had stay empty, so the default normals, coordinates and white used for
  // drawing don't return as real data.
  if (g.hasNormals) normals.reserve(n);
  if (g.hasUvs) uv.reserve(n);
  if (g.hasColors) colors.reserve(n);
  for (const GlVertex& v : vertices) {
    positions.emplace_back(v.px, v.py, v.pz);
    if (g.hasNormals) normals.emplace_back(v.nx, v.ny, v.nz);
    if (g.hasUvs) uv.emplace_back(v.u, v.v);
    // Colours come back as the bytes drawn, which upload to the same bytes again.
    if (g.hasColors) colors.push_back(Color::Bytes(v.r, v.g, v.b, v.a));
  }
  std::vector<std::vector<std::uint32_t>> subMeshes;
  for (const GlMesh::Range& r : g.subMeshes)
    subMeshes.emplace_back(indices.begin() + r.first, indices.begin() + r.first + r.count);
  mesh.TakeGeometryBack(std::move(positions), std::move(normals), std::move(uv), std::move(colors),
                        std::move(subMeshes));
}

// ---- lifetime ----

void GlResourceCache::Sweep(long long frame) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame - it->second.lastUsed > kUnusedFrames) {
      glDeleteTextures(1, &it->second.texture);
      if (it->second.framebuffer) glDeleteFramebuffers(1, &it->second.framebuffer);
      if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // A mesh whose only copy is here keeps it while it lives, seen or not.
    const std::shared_ptr<dm::Mesh> owner = it->second.heldFor.lock();
    // Both parts matter: a dead owner no longer needs the geometry, and one that has its arrays
    // again can have them uploaded anew.
    const bool held = owner && owner->geometryHeldByRenderer();
    if (!held && frame - it->second.lastUsed > kUnusedFrames) {
      // GL ignores the name 0, so entries that were never uploaded need no check.
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Empties the cache while the context still works. Geometry is handed back first, because the
// sweep deletes the buffers it is read from.
void GlResourceCache::Clear() {
  for (auto& [id, g] : meshes_) {
    if (std::shared_ptr<dm::Mesh> mesh = g.heldFor.lock(); mesh && mesh->geometryHeldByRenderer() && g.vao) {
      GiveBack(g, *mesh);
    }
    // With no owner recorded, the sweep can't treat the entry as held.
    g.heldFor.reset();
  }
  // Passes 300,000,000 as the current frame, far beyond ordinary frame numbers, so every entry
  // stamped with one counts as unused.
  Sweep(kUnusedFrames * 1000000LL);
  warnedMeshes_.clear();
}

}  // namespace dm::detail
