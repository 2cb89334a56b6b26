// MeshData: plain triangle lists (positions, normals, uvs, colours, indices) that the track and
// truck generators fill and the scene builders hand to the renderer and the colliders.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace dm::content {

// Triangles are wound so that cross(b - a, c - a) points along the face's outward normal.
struct MeshData {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<std::uint32_t> indices;

  std::size_t TriangleCount() const { return indices.size() / 3; }
  std::size_t VertexCount() const { return positions.size(); }
  bool Empty() const { return indices.empty(); }
  void Clear();

  std::uint32_t AddVertex(const Vector3& p, const Vector3& n, const Vector2& uv, const Color& c);
  // Flat-shaded triangle with its own three vertices.
  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color);
  // Flat quad a-b-c-d (a fan of two triangles), uvs given per corner.
  void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color,
               const Vector2& uvA = {0, 0}, const Vector2& uvB = {0, 1}, const Vector2& uvC = {1, 1},
               const Vector2& uvD = {1, 0});
  // An axis-aligned box in a local frame: CENTER, half sizes, and the frame's axes.
  void AddBox(const Vector3& center, const Vector3& halfSize, const Color& color,
              const Vector3& axisX = Vec3::right, const Vector3& axisY = Vec3::up,
              const Vector3& axisZ = Vec3::forward, bool bottom = false);
  // A pointed cone (SIDES faces, no base) standing on BASE, pointing up.
  void AddCone(const Vector3& base, float radius, float height, int sides, const Color& color, float turn = 0);
  // A prism (SIDES faces with a top cap) from BASE upwards.
  void AddPrism(const Vector3& base, float radius, float height, int sides, const Color& color, float turn = 0,
                float topScale = 1);
  void Append(const MeshData& other);
};

// Splits MESH into square tiles of TILE metres seen from above (by triangle centre), so a
// camera culls the parts of a big mesh it cannot see. Empty tiles are left out.
std::vector<MeshData> SplitIntoTiles(const MeshData& mesh, float tile);

}  // namespace dm::content
