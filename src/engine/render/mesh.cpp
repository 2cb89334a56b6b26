// Mesh data, validation, normals and bounds.
#include "engine/render/mesh.h"

#include <atomic>

#include "engine/core/log.h"

namespace dm {
namespace {
// Holds a mesh's CPU arrays and keeps its bounds and version in step with them. The setters,
// Append, RecalculateNormals and Clear end in MarkChanged, which raises the version and also ends
// any hold by the renderer. HandGeometryToRenderer empties the arrays but notes the counts first,
// so vertexCount and indexCount still answer, and TakeGeometryBack refills them without a version
// change. Setters do not check one array against another; Validate checks only the index lists.
std::atomic<std::uint64_t> gNextMeshId{1};
// Lets triangles() return a reference even for a sub-mesh that does not exist.
const std::vector<std::uint32_t> kNoIndices;
}  // namespace

Mesh::Mesh() : id_(gNextMeshId++) {}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  RecalculateBounds();
  MarkChanged();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  normals_ = std::move(normals);
  MarkChanged();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  MarkChanged();
}

void Mesh::SetColors(std::vector<Color> colors) {
  colors_ = std::move(colors);
  MarkChanged();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
  if (subMesh < 0) subMesh = 0;
  // Setting sub-mesh 2 on a mesh with none makes three, with 0 and 1 left as empty lists.
  if (subMesh >= subMeshCount()) subMeshes_.resize(subMesh + 1);
  subMeshes_[subMesh] = std::move(indices);
  MarkChanged();
}

const std::vector<std::uint32_t>& Mesh::triangles(int subMesh) const {
  // While the renderer holds the geometry these read empty; indexCount() still counts.
  if (subMesh < 0 || subMesh >= subMeshCount()) return kNoIndices;
  return subMeshes_[subMesh];
}

void Mesh::Append(const Mesh& other, const Matrix4& transform, int subMesh) {
  // Read before any vertex is added, because it shifts the appended indices: with 4 vertices
  // already here, index 2 of the other mesh becomes 6.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  // The inverse transpose keeps normals at right angles to their faces under uneven scale; a
  // transform stretching x by 2 halves a normal's x before it is normalized again.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // These three flags must be read before the vertices grow. An empty mesh counts as having each
  // array, since it has no earlier vertices to fill in for.
  const bool hadNormals = !normals_.empty() || vertices_.empty();
  const bool hadUv = !uv_.empty() || vertices_.empty();
  const bool hadColors = !colors_.empty() || vertices_.empty();
  // Keep optional arrays parallel: fill gaps on either side with neutral values.
  if (!other.normals_.empty() && !hadNormals) normals_.assign(vertices_.size(), Vec3::up);
  if (!other.uv_.empty() && !hadUv) uv_.assign(vertices_.size(), Vector2(0));
  if (!other.colors_.empty() && !hadColors) colors_.assign(vertices_.size(), Color::White());
  for (const Vector3& v : other.vertices_) vertices_.push_back(Vector3(transform * Vector4(v, 1.0f)));
  // Adds one normal per appended vertex when either side has them, so the array stays as long as
  // the vertices; when neither has any it stays empty.
  if (!normals_.empty() || !other.normals_.empty()) {
    for (int i = 0; i < static_cast<int>(other.vertices_.size()); ++i) {
      bool has = i < static_cast<int>(other.normals_.size());
      normals_.push_back(has ? Vec3::Normalized(normalMatrix * other.normals_[i]) : Vec3::up);
    }
  }
  if (!uv_.empty() || !other.uv_.empty()) {
    for (int i = 0; i < static_cast<int>(other.vertices_.size()); ++i) uv_.push_back(i < static_cast<int>(other.uv_.size()) ? other.uv_[i] : Vector2(0));
  }
  if (!colors_.empty() || !other.colors_.empty()) {
    for (int i = 0; i < static_cast<int>(other.vertices_.size()); ++i)
      colors_.push_back(i < static_cast<int>(other.colors_.size()) ? other.colors_[i] : Color::White());
  }
  if (subMesh >= subMeshCount()) subMeshes_.resize(subMesh + 1);
  auto& dst = subMeshes_[subMesh];
  // All of the other mesh's sub-meshes end up in this one list, so their split by material is
  // lost.
  for (int s = 0; s < other.subMeshCount(); ++s) {
    for (std::uint32_t i : other.subMeshes_[s]) dst.push_back(base + i);
  }
  RecalculateBounds();
  MarkChanged();
}

int Mesh::triangleCount() const {
  int n = 0;
  // Divides per sub-mesh, so leftover indices never join up across lists: lists of 4 and 5 indices
  // count as 1 + 1 triangles, not 3.
  for (int s = 0; s < subMeshCount(); ++s) n += indexCount(s) / 3;
  return n;
}

int Mesh::indexCount(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) return 0;
  return held_ ? heldIndices_[subMesh] : static_cast<int>(subMeshes_[subMesh].size());
}

void Mesh::HandGeometryToRenderer() {
  if (held_) return;
  heldVertices_ = static_cast<int>(vertices_.size());
  heldIndices_.clear();
  // The counts must be taken before the swaps below empty the lists.
  for (const auto& list : subMeshes_) heldIndices_.push_back(static_cast<int>(list.size()));
  // Swapped out rather than cleared, so the memory itself goes.
  std::vector<Vector3>().swap(vertices_);
  std::vector<Vector3>().swap(normals_);
  std::vector<Vector2>().swap(uv_);
  std::vector<Color>().swap(colors_);
  // Only the inner lists are emptied. The outer one keeps its length, so subMeshCount() holds and
  // still matches heldIndices_.
  for (auto& list : subMeshes_) std::vector<std::uint32_t>().swap(list);
  // Set directly, without MarkChanged, which would clear the flag again and raise the version.
  held_ = true;
}

void Mesh::TakeGeometryBack(std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<Vector2> uv,
                            std::vector<Color> colors, std::vector<std::vector<std::uint32_t>> subMeshes) {
  // The same geometry as before it was handed over: bounds and version stay.
  vertices_ = std::move(vertices);
  normals_ = std::move(normals);
  uv_ = std::move(uv);
  colors_ = std::move(colors);
  subMeshes_ = std::move(subMeshes);
  heldIndices_.clear();
  held_ = false;
}

// Sums the face normals at each vertex index, then normalizes. Corners that share an index are
// smoothed together, while vertices at the same place with separate indices keep a hard edge.
void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size(), Vector3(0));
  for (const auto& s : subMeshes_) {
    // The bound leaves out an incomplete last triangle, and the check below passes over triangles
    // with an index beyond the vertices, so invalid lists cause no out-of-range access.
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      if (s[i] >= vertices_.size() || s[i + 1] >= vertices_.size() || s[i + 2] >= vertices_.size()) continue;
      const Vector3& a = vertices_[s[i]];
      // The cross product's length is twice the area: bigger faces weigh more.
      Vector3 f = glm::cross(vertices_[s[i + 1]] - a, vertices_[s[i + 2]] - a);
      n[s[i]] += f;
      n[s[i + 1]] += f;
      n[s[i + 2]] += f;
    }
  }
  for (Vector3& v : n) v = Vec3::Normalized(v);
  normals_ = std::move(n);
  MarkChanged();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from the first vertex, not from zero, so the origin is not pulled in: x values 5 and 8
  // give 5..8.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

// Stops at the first fault and leaves the reason untouched on success. While the renderer holds
// the geometry the lists are empty, so the mesh passes.
bool Mesh::Validate(std::string* why) const {
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  for (int s = 0; s < subMeshCount(); ++s) {
    const auto& list = subMeshes_[s];
    if (list.size() % 3 != 0) return fail(Str("sub-mesh ", s, " has ", list.size(), " indices, not a multiple of 3"));
    for (std::uint32_t i : list) {
      if (i >= vertices_.size()) return fail(Str("sub-mesh ", s, " index ", i, " is past the ", vertices_.size(), " vertices"));
    }
  }
  return true;
}

// The sub-meshes go too, so the count drops to 0, while the id and name stay.
void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  subMeshes_.clear();
  bounds_ = {};
  MarkChanged();
}

}  // namespace dm
