// Merged batches and the world copies they are built from.
#include "engine/render/gl_merged_batches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace dm::detail {
namespace {

constexpr long long kUnusedFrames = 300;  // about five seconds at 60 frames per second

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Compares bits, not values: 0.0 and -0.0 count as different, which costs only a needless rebuild.
bool SameMatrix(const Matrix4& a, const Matrix4& b) { return std::memcmp(&a[0][0], &b[0][0], sizeof(Matrix4)) == 0; }

}  // namespace

// The material is not compared because it is already part of the batch's key.
bool GlMergedBatches::Part::operator==(const Part& o) const {
  return renderer == o.renderer && meshId == o.meshId && meshVersion == o.meshVersion && subMesh == o.subMesh &&
         SameMatrix(model, o.model);
}

size_t GlMergedBatches::KeyHash::operator()(const Key& k) const {
  return (std::hash<const void*>()(k.camera) * 31 + std::hash<const void*>()(k.material)) * 31 +
         static_cast<size_t>(k.list);
}

// Copies are keyed by renderer alone, so its submeshes, and every camera and list that draws it,
// share one set of world-space vertices.
const GlMergedBatches::WorldCopy& GlMergedBatches::Copy(const MeshDraw& d, long long frame) {
  WorldCopy& c = copies_[d.renderer];
  c.lastUsed = frame;
  const Mesh& m = *d.mesh;
  // A mesh that failed validation returns here too, and is not checked again until its id, version
  // or matrix changes.
  if (c.meshId == m.id() && c.meshVersion == m.version() && SameMatrix(c.model, d.model)) return c;
  c.meshId = m.id();
  c.meshVersion = m.version();
  c.model = d.model;
  c.valid = m.Validate();
  c.vertices.clear();
  if (!c.valid) return c;
  // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2,1,1),
  // normal (1,1,0) becomes (0.5,1,0). The result is not brought back to unit length here.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
  const int n = m.vertexCount();
  // An attribute counts only with exactly one entry per vertex; otherwise every vertex gets the
  // default below.
  const bool normals = static_cast<int>(m.normals().size()) == n;
  const bool uvs = static_cast<int>(m.uv().size()) == n;
  const bool colors = static_cast<int>(m.colors().size()) == n;
  c.vertices.resize(n);
  for (int v = 0; v < n; ++v) {
    const Vector3 p = Vector3(d.model * Vector4(m.vertices()[v], 1));
    const Vector3 nn = normals ? normalMatrix * m.normals()[v] : Vec3::up;
    const Vector2 t = uvs ? m.uv()[v] : Vector2(0);
    const Color col = colors ? m.colors()[v] : Color::White();
    c.vertices[v] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, t.x, t.y, Byte(col.r), Byte(col.g), Byte(col.b), Byte(col.a)};
  }
  return c;
}

void GlMergedBatches::Rebuild(Batch& b, const std::vector<MeshDraw>& draws, const DrawRun& run, long long frame) {
  vertices_.clear();
  indices_.clear();
  for (int i = run.first; i < run.first + run.count; ++i) {
    const MeshDraw& d = draws[i];
    const WorldCopy& c = Copy(d, frame);
    if (!c.valid) continue;
    // Indices count from their own mesh's first vertex, so they are shifted by what is already
    // merged: after a 24-vertex mesh, the next one's index 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), c.vertices.begin(), c.vertices.end());
    for (std::uint32_t idx : d.mesh->triangles(d.subMesh)) indices_.push_back(base + idx);
  }
  if (!b.buffers) b.buffers = std::make_unique<GlStream>(SetupMeshAttributes);
  b.indexCount = static_cast<GLsizei>(indices_.size());
  // With nothing to draw the old buffer contents stay, but Bind then returns 0 before binding
  // them.
  if (b.indexCount > 0) {
    b.buffers->Upload(vertices_.data(), vertices_.size() * sizeof(GlVertex), indices_.data(), indices_.size());
  }
}

// Returns the number of indices to draw, or 0 with nothing bound. RUN must hold at least one draw,
// since its first one supplies the material for the key.
GLsizei GlMergedBatches::Bind(const Camera* camera, int list, const std::vector<MeshDraw>& draws, const DrawRun& run,
                              long long frame) {
  parts_.clear();
  for (int i = run.first; i < run.first + run.count; ++i) {
    const MeshDraw& d = draws[i];
    parts_.push_back({d.renderer, d.mesh->id(), d.mesh->version(), d.subMesh, d.model});
  }
  Batch& b = batches_[{camera, list, draws[run.first].material}];
  b.lastUsed = frame;
  // Parts are compared in order, so a moved, edited, added, removed or reordered draw rebuilds the
  // whole batch.
  if (b.parts != parts_) {
    // A steady batch does not touch its copies, so they may be swept; a rebuild redoes them.
    b.parts.swap(parts_);
    Rebuild(b, draws, run, frame);
  }
  if (b.indexCount == 0) return 0;
  b.buffers->Bind();
  return b.indexCount;
}

// An entry last used at frame 100 survives through frame 400 and goes at 401.
void GlMergedBatches::Sweep(long long frame) {
  std::erase_if(batches_, [frame](const auto& kv) { return frame - kv.second.lastUsed > kUnusedFrames; });
  std::erase_if(copies_, [frame](const auto& kv) { return frame - kv.second.lastUsed > kUnusedFrames; });
}

}  // namespace dm::detail
