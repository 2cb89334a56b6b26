// Mesh conversions: vertices are concatenated, indices shifted per part. The lists are sized
// exactly up front: the results are kept for the whole run, so growth slack would stay too.
#include "content/track/mesh_convert.h"

namespace dm::content {
namespace {

// Joins several generated meshes into one, either for drawing or for collision. Both conversions
// first count the parts, then append each part's vertices and shift its indices by the number of
// vertices already there. Drawing keeps a separate index list for each part, while collision puts
// all triangles in one list and takes only positions and indices. The part pointers are followed
// unchecked, so none may be null.
struct Totals {
  size_t positions = 0, normals = 0, uvs = 0, colors = 0, indices = 0;
};

Totals Count(const std::vector<const MeshData*>& parts) {
  Totals t;
  for (const MeshData* m : parts) {
    t.positions += m->positions.size();
    t.normals += m->normals.size();
    t.uvs += m->uvs.size();
    t.colors += m->colors.size();
    t.indices += m->indices.size();
  }
  return t;
}

}  // namespace

MeshPtr ToMesh(const std::vector<const MeshData*>& parts, const std::string& name) {
  MeshPtr mesh = Mesh::Create(name);
  const Totals total = Count(parts);
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  positions.reserve(total.positions);
  normals.reserve(total.normals);
  uvs.reserve(total.uvs);
  colors.reserve(total.colors);
  std::vector<std::vector<std::uint32_t>> subs;
  for (const MeshData* m : parts) {
    // Must be read before the part's positions go in. If the first part has 4 vertices, the second
    // has base 4 and its indices 0, 1, 2 become 4, 5, 6.
    auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), m->positions.begin(), m->positions.end());
    // The one base serves all four arrays, so each part needs as many normals, uvs and colours as
    // positions; a short array would shift the values of the parts after it.
    normals.insert(normals.end(), m->normals.begin(), m->normals.end());
    uvs.insert(uvs.end(), m->uvs.begin(), m->uvs.end());
    colors.insert(colors.end(), m->colors.begin(), m->colors.end());
    std::vector<std::uint32_t> idx;
    idx.reserve(m->indices.size());
    for (std::uint32_t i : m->indices) idx.push_back(i + base);
    subs.push_back(std::move(idx));
  }
  mesh->SetVertices(std::move(positions));
  mesh->SetNormals(std::move(normals));
  mesh->SetUV(std::move(uvs));
  mesh->SetColors(std::move(colors));
  // An empty part still gets its sub-mesh, so sub-mesh i is always parts[i].
  for (size_t i = 0; i < subs.size(); ++i) mesh->SetTriangles(std::move(subs[i]), static_cast<int>(i));
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<const CollisionMesh> ToCollisionMesh(const std::vector<const MeshData*>& parts) {
  auto out = std::make_shared<CollisionMesh>();
  const Totals total = Count(parts);
  out->vertices.reserve(total.positions);
  out->triangles.reserve(total.indices);
  for (const MeshData* m : parts) {
    int base = static_cast<int>(out->vertices.size());
    out->vertices.insert(out->vertices.end(), m->positions.begin(), m->positions.end());
    for (std::uint32_t i : m->indices) out->triangles.push_back(base + static_cast<int>(i));
  }
  return out;
}

}  // namespace dm::content
