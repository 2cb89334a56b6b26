// Primitive meshes. Every face winds clockwise seen from outside (the renderer's front).
#include "engine/render/mesh_primitives.h"

#include <cmath>

#include "engine/math/maths.h"

namespace dm::Primitives {
namespace {

// Collects vertices and indices for the primitive functions and hands them over as a mesh. Build
// moves the arrays out, so a builder serves for one mesh. Flat faces use a fixed clockwise index
// order, while Sphere and Cylinder go through Tri, which corrects the winding from an outward
// direction. Corners are duplicated wherever one position needs several normals or UVs.
struct Builder {
  std::vector<Vector3> pos, nrm;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> idx;

  std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
    pos.push_back(p);
    nrm.push_back(n);
    uv.push_back(t);
    return static_cast<std::uint32_t>(pos.size() - 1);
  }
  // A triangle turned so that it faces OUTWARD (clockwise seen from that side).
  void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward) {
    Vector3 f = glm::cross(pos[b] - pos[a], pos[c] - pos[a]);
    // A clockwise triangle's cross product points to its front: (0,0,0), (0,1,0), (1,1,0) give
    // (0,0,-1), the side seen when looking along +z. A negative dot product means it faces away,
    // and swapping two corners turns it round.
    if (glm::dot(f, outward) < 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  // Quad with centre C, facing N; RIGHT and UP are half-extents as seen from the front.
  void Face(const Vector3& c, const Vector3& n, const Vector3& right, const Vector3& up) {
    std::uint32_t bl = Vertex(c - right - up, n, {0, 1});
    std::uint32_t tl = Vertex(c - right + up, n, {0, 0});
    std::uint32_t tr = Vertex(c + right + up, n, {1, 0});
    std::uint32_t br = Vertex(c + right - up, n, {1, 1});
    idx.insert(idx.end(), {bl, tl, tr, bl, tr, br});
  }
  MeshPtr Build(const std::string& name) {
    auto m = Mesh::Create(name);
    m->SetVertices(std::move(pos));
    m->SetNormals(std::move(nrm));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(idx));
    return m;
  }
};

}  // namespace

MeshPtr Cube(const Vector3& size) {
  Builder b;
  const Vector3 h = size * 0.5f;
  const Vector3 axes[3] = {Vec3::right, Vec3::up, Vec3::forward};
  for (int a = 0; a < 3; ++a) {
    for (float s : {1.0f, -1.0f}) {
      Vector3 n = axes[a] * s;
      // The top and bottom can't use the y axis as up: it is parallel to their normal and the
      // cross product below would be zero.
      Vector3 up = a == 1 ? Vec3::forward * s : Vec3::up;
      Vector3 right = glm::cross(n, up);
      // Multiplying by h per component picks the half-extent of that axis: for size (2, 4, 6) the
      // top face is centred at (0, 2, 0).
      b.Face(n * h, n, right * h, up * h);
    }
  }
  return b.Build("Cube");
}

MeshPtr Plane(float width, float depth, int segments) {
  // At least one segment, as the count is divided by below.
  segments = std::max(1, segments);
  Builder b;
  for (int z = 0; z <= segments; ++z) {
    for (int x = 0; x <= segments; ++x) {
      float u = static_cast<float>(x) / segments, v = static_cast<float>(z) / segments;
      b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vec3::up, {u, 1 - v});
    }
  }
  const int row = segments + 1;
  for (int z = 0; z < segments; ++z) {
    for (int x = 0; x < segments; ++x) {
      // With 2 segments a row has 3 vertices, so the cell at x = 1, z = 1 uses 4, 5, 7 and 8.
      std::uint32_t bl = z * row + x, br = bl + 1, tl = bl + row, tr = tl + 1;
      b.idx.insert(b.idx.end(), {bl, tl, tr, bl, tr, br});
    }
  }
  return b.Build("Plane");
}

MeshPtr Quad(float width, float height) {
  Builder b;
  b.Face(Vec3::zero, Vec3::back, Vec3::right * (width * 0.5f), Vec3::up * (height * 0.5f));
  return b.Build("Quad");
}

MeshPtr Sphere(float radius, int segments, int rings) {
  // Fewer than 3 segments or 2 rings would enclose no volume.
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  Builder b;
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / rings;
    float phi = v * Maths::PI;  // 0 at the top
    // The last column repeats the first one's positions with u = 1. Sharing them would squeeze the
    // whole texture backwards into the last segment.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments;
      float theta = u * 2 * Maths::PI;
      Vector3 n{std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
      b.Vertex(n * radius, n, {u, v});
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = r * row + s, c = a + row;
      Vector3 out = b.nrm[a] + b.nrm[a + 1] + b.nrm[c] + b.nrm[c + 1];
      // At the top ring a and a + 1 both sit on the pole, and at the bottom ring c and c + 1 do,
      // so one triangle there has no area and is left out. 24 segments and 16 rings give 768 - 48
      // = 720 triangles.
      if (r != 0) b.Tri(a, a + 1, c + 1, out);
      if (r != rings - 1) b.Tri(a, c + 1, c, out);
    }
  }
  return b.Build("Sphere");
}

MeshPtr Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  Builder b;
  const float h = height * 0.5f;
  for (int s = 0; s <= segments; ++s) {
    float u = static_cast<float>(s) / segments;
    float theta = u * 2 * Maths::PI;
    Vector3 n{std::sin(theta), 0, std::cos(theta)};
    b.Vertex(n * radius + Vector3(0, h, 0), n, {u, 0});
    b.Vertex(n * radius - Vector3(0, h, 0), n, {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    // Vertices alternate top and bottom, so segment 1 has t0 = 2, b0 = 3, t1 = 4 and b1 = 5.
    std::uint32_t t0 = s * 2, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
    Vector3 out = b.nrm[t0] + b.nrm[t1];
    b.Tri(b0, t0, t1, out);
    b.Tri(b0, t1, b1, out);
  }
  // The caps need their own rim vertices, because the side's normals point outwards and not along
  // y.
  for (float side : {1.0f, -1.0f}) {
    Vector3 n = Vec3::up * side;
    std::uint32_t centre = b.Vertex(n * h, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.pos.size());
    for (int s = 0; s <= segments; ++s) {
      float theta = static_cast<float>(s) / segments * 2 * Maths::PI;
      Vector3 d{std::sin(theta), 0, std::cos(theta)};
      b.Vertex(d * radius + n * h, n, {0.5f + d.x * 0.5f, 0.5f - d.z * 0.5f});
    }
    // Seen from outside, the rim runs opposite ways on the two caps; Tri turns each triangle to
    // face n, so one loop does both.
    for (int s = 0; s < segments; ++s) b.Tri(centre, first + s, first + s + 1, n);
  }
  return b.Build("Cylinder");
}

}  // namespace dm::Primitives
