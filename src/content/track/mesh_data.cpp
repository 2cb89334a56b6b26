// MeshData helpers: flat-shaded triangles, quads and the few primitives the scenery is made of.
#include "content/track/mesh_data.h"

#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/math/maths.h"

namespace dm::content {

// Builds triangle meshes in parallel vertex arrays plus an index list, and cuts a finished mesh
// into tiles. The shape methods reduce to AddTriangle and AddQuad, which work out a face normal
// from the corner order and store corners through AddVertex, so that order decides which way a
// face looks. Faces share no vertices, which keeps the shading flat. Append and SplitIntoTiles
// copy vertices with their stored normals and renumber the indices to suit the mesh they land in.
void MeshData::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  colors.clear();
  indices.clear();
}

// The four arrays grow together, so one index reads all of a vertex's attributes; the index
// returned is the array size before the call.
std::uint32_t MeshData::AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv, const Color& c) {
  positions.push_back(p);
  normals.push_back(n);
  uvs.push_back(uv);
  colors.push_back(c);
  return static_cast<std::uint32_t>(positions.size() - 1);
}

// The texture coordinates are the corners' x and z, so a texture lies over the ground plane and
// runs on across neighbouring triangles.
void MeshData::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color) {
  Vector3 n = Vec3::Normalized(Vec3::Cross(b - a, c - a));
  std::uint32_t i = AddVertex(a, n, {a.x, a.z}, color);
  AddVertex(b, n, {b.x, b.z}, color);
  AddVertex(c, n, {c.x, c.z}, color);
  indices.insert(indices.end(), {i, i + 1, i + 2});
}

void MeshData::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color,
                       const Vector2& uvA, const Vector2& uvB, const Vector2& uvC, const Vector2& uvD) {
  Vector3 n = Vec3::Normalized(Vec3::Cross(b - a, c - a));
  // When a, b and c span no area, the other half gives the normal. A prism with topScale 0 does
  // this: b and c both fall on the top centre, leaving only a-c-d.
  if (Vec3::SqrMagnitude(n) == 0) n = Vec3::Normalized(Vec3::Cross(c - a, d - a));
  std::uint32_t i = AddVertex(a, n, uvA, color);
  AddVertex(b, n, uvB, color);
  AddVertex(c, n, uvC, color);
  AddVertex(d, n, uvD, color);
  indices.insert(indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// The axes should be unit length, or they scale the half sizes, and cross(ax, ay) must point along
// az; a mirrored frame would turn the faces inwards.
void MeshData::AddBox(const Vector3& center, const Vector3& h, const Color& color, const Vector3& ax,
                      const Vector3& ay, const Vector3& az, bool bottom) {
  auto corner = [&](float sx, float sy, float sz) { return center + ax * (sx * h.x) + ay * (sy * h.y) + az * (sz * h.z); };
  // Each face listed so that its normal points outwards.
  AddQuad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), color);      // top
  AddQuad(corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1), color);  // back (-z)
  AddQuad(corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), corner(-1, -1, 1), color);      // front (+z)
  AddQuad(corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), corner(-1, -1, -1), color);  // left (-x)
  AddQuad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), color);      // right (+x)
  if (bottom) AddQuad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1), color);
}

void MeshData::AddCone(const Vector3& base, float radius, float height, int sides, const Color& color, float turn) {
  Vector3 tip = base + Vector3(0, height, 0);
  for (int i = 0; i < sides; ++i) {
    // Angle 0 points along +z and grows towards +x, so four sides with no turn put corners at +z,
    // +x, -z and -x.
    float a0 = turn + 2 * Maths::PI * i / sides;
    float a1 = turn + 2 * Maths::PI * (i + 1) / sides;
    Vector3 p0 = base + Vector3(std::sin(a0) * radius, 0, std::cos(a0) * radius);
    Vector3 p1 = base + Vector3(std::sin(a1) * radius, 0, std::cos(a1) * radius);
    AddTriangle(p0, p1, tip, color);
  }
}

void MeshData::AddPrism(const Vector3& base, float radius, float height, int sides, const Color& color, float turn,
                        float topScale) {
  Vector3 top = base + Vector3(0, height, 0);
  for (int i = 0; i < sides; ++i) {
    float a0 = turn + 2 * Maths::PI * i / sides;
    float a1 = turn + 2 * Maths::PI * (i + 1) / sides;
    Vector3 d0(std::sin(a0) * radius, 0, std::cos(a0) * radius);
    Vector3 d1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
    // Going up at d1 and down at d0 makes the side face outwards.
    AddQuad(base + d1, top + d1 * topScale, top + d0 * topScale, base + d0, color);
    AddTriangle(top, top + d0 * topScale, top + d1 * topScale, color);
  }
}

void MeshData::Append(const MeshData& other) {
  // Taken before the vertices are inserted: with 4 already here, index 2 of the other mesh becomes
  // 6.
  auto offset = static_cast<std::uint32_t>(positions.size());
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  colors.insert(colors.end(), other.colors.begin(), other.colors.end());
  for (std::uint32_t i : other.indices) indices.push_back(i + offset);
}

std::vector<MeshData> SplitIntoTiles(const MeshData& mesh, float tile) {
  struct Tile {
    MeshData data;
    // Where a vertex other tiles use too sits in this one.
    std::unordered_map<std::uint32_t, std::uint32_t> shared;
  };
  // Map nodes stay put as tiles are added, so the Tile pointers kept below remain valid.
  std::map<std::pair<int, int>, Tile> tiles;
  // The tile that last took each source vertex and its index there. Most vertices belong to
  // one triangle or one tile, so they never need a tile's own table.
  struct Use {
    Tile* tile = nullptr;
    std::uint32_t index = 0;
  };
  std::vector<Use> lastUse(mesh.positions.size());
  std::pair<int, int> lastKey;
  Tile* last = nullptr;  // neighbouring triangles mostly share a tile
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Vector3 c = (mesh.positions[mesh.indices[i]] + mesh.positions[mesh.indices[i + 1]] +
                 mesh.positions[mesh.indices[i + 2]]) / 3.0f;
    // Floor keeps tiles even across zero: with 50 m tiles, x = -10 gives -1 and x = 10 gives 0,
    // where a plain cast would give 0 for both.
    const std::pair<int, int> key{static_cast<int>(std::floor(c.x / tile)), static_cast<int>(std::floor(c.z / tile))};
    if (!last || key != lastKey) {
      last = &tiles[key];
      lastKey = key;
    }
    Tile& t = *last;
    for (int k = 0; k < 3; ++k) {
      std::uint32_t src = mesh.indices[i + k];
      Use& use = lastUse[src];
      if (!use.tile) {
        use = {&t, t.data.AddVertex(mesh.positions[src], mesh.normals[src], mesh.uvs[src], mesh.colors[src])};
      } else if (use.tile != &t) {
        // If a vertex goes from tile A to B and back to A, this entry lets A reuse its first copy
        // instead of adding another.
        use.tile->shared.try_emplace(src, use.index);  // the tile it leaves still finds it
        // The size is the index the vertex will get if AddVertex runs next; an existing entry
        // keeps its old index.
        auto [it, fresh] = t.shared.try_emplace(src, static_cast<std::uint32_t>(t.data.positions.size()));
        if (fresh) t.data.AddVertex(mesh.positions[src], mesh.normals[src], mesh.uvs[src], mesh.colors[src]);
        use = {&t, it->second};
      }
      t.data.indices.push_back(use.index);
    }
  }
  std::vector<MeshData> out;
  out.reserve(tiles.size());
  // Tiles come out ordered by x, then z, whatever the triangle order.
  for (auto& [key, t] : tiles) out.push_back(std::move(t.data));
  return out;
}

}  // namespace dm::content
