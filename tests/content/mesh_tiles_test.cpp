// Splitting a mesh into tiles: each tile keeps its triangles in order, with each vertex once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <unordered_map>

#include "content/track/mesh_data.h"

namespace dm::content {
namespace {

// The plain split: one table per tile from source vertex to tile vertex.
std::vector<MeshData> PlainSplit(const MeshData& mesh, float tile) {
  std::map<std::pair<int, int>, std::pair<MeshData, std::unordered_map<std::uint32_t, std::uint32_t>>> tiles;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Vector3 c = (mesh.positions[mesh.indices[i]] + mesh.positions[mesh.indices[i + 1]] +
                 mesh.positions[mesh.indices[i + 2]]) / 3.0f;
    auto& [data, remap] = tiles[{static_cast<int>(std::floor(c.x / tile)), static_cast<int>(std::floor(c.z / tile))}];
    for (int k = 0; k < 3; ++k) {
      std::uint32_t src = mesh.indices[i + k];
      auto [it, fresh] = remap.try_emplace(src, static_cast<std::uint32_t>(data.positions.size()));
      if (fresh) data.AddVertex(mesh.positions[src], mesh.normals[src], mesh.uvs[src], mesh.colors[src]);
      data.indices.push_back(it->second);
    }
  }
  std::vector<MeshData> out;
  for (auto& [key, t] : tiles) out.push_back(std::move(t.first));
  return out;
}

// A grid of shared vertices over SIZE metres with triangles in random order, so vertices on
// tile borders go back and forth between tiles.
MeshData SharedGrid(int cells, float size, unsigned seed) {
  MeshData m;
  const float step = size / cells;
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      const Vector3 p(x * step - size / 2, 0.1f * x, z * step - size / 2);
      m.AddVertex(p, Vec3::up, {p.x, p.z}, Color::White());
    }
  }
  std::vector<std::array<std::uint32_t, 3>> triangles;
  auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      triangles.push_back({at(x, z), at(x, z + 1), at(x + 1, z + 1)});
      triangles.push_back({at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    }
  }
  std::shuffle(triangles.begin(), triangles.end(), std::mt19937(seed));
  for (const auto& t : triangles) m.indices.insert(m.indices.end(), t.begin(), t.end());
  return m;
}

TEST(MeshTiles, SplitGivesEachTileItsTrianglesInOrderWithEachVertexOnce) {
  MeshData flat;  // separate vertices per triangle, as the track's flat-shaded parts are
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> coord(-300, 300);
  for (int i = 0; i < 400; ++i) {
    const Vector3 a(coord(rng), 0, coord(rng));
    flat.AddTriangle(a, a + Vector3(2, 0, 3), a + Vector3(4, 1, -1), Color::White());
  }
  MeshData ragged = SharedGrid(3, 10, 1);
  ragged.indices.push_back(0);  // a stray index short of a triangle is left out
  struct Case {
    const char* name;
    MeshData mesh;
    float tile;
  };
  const Case cases[] = {
      {"empty", MeshData{}, 50},
      {"flat-shaded triangles across negative and positive tiles", flat, 50},
      {"shared vertices in shuffled order across tile borders", SharedGrid(40, 400, 7), 32},
      {"shared vertices, all in one tile", SharedGrid(8, 20, 3), 100},
      {"a stray index", ragged, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<MeshData> got = SplitIntoTiles(c.mesh, c.tile);
    const std::vector<MeshData> want = PlainSplit(c.mesh, c.tile);
    ASSERT_EQ(got.size(), want.size());
    for (size_t t = 0; t < got.size(); ++t) {
      EXPECT_EQ(got[t].indices, want[t].indices) << "tile " << t;
      EXPECT_EQ(got[t].positions, want[t].positions) << "tile " << t;
      EXPECT_EQ(got[t].normals, want[t].normals) << "tile " << t;
      EXPECT_EQ(got[t].uvs, want[t].uvs) << "tile " << t;
      EXPECT_EQ(got[t].colors, want[t].colors) << "tile " << t;
    }
  }
}

}  // namespace
}  // namespace dm::content
