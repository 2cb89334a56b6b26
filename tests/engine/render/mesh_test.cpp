// Meshes and primitives: validation, winding, normals, bounds.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/bounds.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_primitives.h"

namespace dm {
namespace {

struct PrimitiveCase {
  const char* name;
  // A function and not a finished mesh, so that each mesh is built inside its running test and not
  // while the cases are being registered.
  std::function<MeshPtr()> make;
  int triangles;
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, EveryFaceWindsClockwiseSeenFromOutsideAndNormalsPointOut) {
  MeshPtr m = GetParam().make();
  std::string why;
  // Validation comes first because the loop below trusts it: lists in multiples of 3 keep i + 2 in
  // range, and indices below the vertex count keep the array reads in range.
  ASSERT_TRUE(m->Validate(&why)) << why;
  EXPECT_EQ(m->triangleCount(), GetParam().triangles);
  ASSERT_EQ(m->normals().size(), m->vertices().size());
  ASSERT_EQ(m->uv().size(), m->vertices().size());
  const Vector3 centre = m->bounds().center;
  const auto& idx = m->triangles();
  for (size_t i = 0; i < idx.size(); i += 3) {
    const Vector3 a = m->vertices()[idx[i]], b = m->vertices()[idx[i + 1]], c = m->vertices()[idx[i + 2]];
    // With clockwise winding this product points at the viewer. For a face seen from -z with
    // corners (0, 0), (0, 1), (1, 1) it is (0, 1, 0) x (1, 1, 0) = (0, 0, -1).
    const Vector3 face = glm::cross(b - a, c - a);
    // Flat shapes (plane, quad) face along their normal; solids face away from the centre.
    const Vector3 out = glm::length((a + b + c) / 3.0f - centre) < 1e-4f || m->bounds().extents.y < 1e-6f ||
                                m->bounds().extents.z < 1e-6f
                            ? m->normals()[idx[i]]
                            : (a + b + c) / 3.0f - centre;
    // On a flat shape the line from the centre to a face lies within the surface, so its dot
    // product with the face would be 0; that is why the normal stands in for it.
    EXPECT_GT(glm::dot(face, out), 0) << GetParam().name << " triangle " << i / 3;
    EXPECT_GT(glm::dot(m->normals()[idx[i]], out), -1e-4f) << GetParam().name << " normal of triangle " << i / 3;
  }
}

// The counts follow from the shapes: a cube has 6 * 2, a plane of 3 by 3 cells 9 * 2, and a sphere
// loses one triangle per segment at each pole, 96 - 16 = 80. The cylinder has 16 around its side
// and 8 on each cap. The names become test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(PrimitiveCase{"Cube", [] { return Primitives::Cube({2, 1, 3}); }, 12},
                      PrimitiveCase{"Plane", [] { return Primitives::Plane(4, 4, 3); }, 18},
                      PrimitiveCase{"Quad", [] { return Primitives::Quad(2, 1); }, 2},
                      PrimitiveCase{"Sphere", [] { return Primitives::Sphere(1, 8, 6); }, 8 * 6 * 2 - 16},
                      PrimitiveCase{"Cylinder", [] { return Primitives::Cylinder(1, 2, 8); }, 32}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MeshTest, ValidateNamesIndicesPastTheEndAndBrokenTriangleLists) {
  auto m = Mesh::Create("broken");
  m->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m->SetTriangles({0, 1, 2});
  EXPECT_TRUE(m->Validate());
  std::string why;
  // Three vertices allow indices 0 to 2. The bad list goes into sub-mesh 1 while sub-mesh 0 stays
  // good, so validation has to look past the first.
  m->SetTriangles({0, 1, 3}, 1);
  EXPECT_FALSE(m->Validate(&why));
  EXPECT_NE(why.find("index 3"), std::string::npos) << why;
  m->SetTriangles({0, 1}, 1);
  EXPECT_FALSE(m->Validate(&why));
  EXPECT_NE(why.find("multiple of 3"), std::string::npos) << why;
}

TEST(MeshTest, AppendMovesGeometryAndKeepsOptionalArraysParallel) {
  auto a = Mesh::Create();
  a->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  a->SetTriangles({0, 1, 2});
  MeshPtr cube = Primitives::Cube();  // has normals and UVs, a has neither
  const unsigned before = a->version();
  // The cube brings 24 vertices, four for each face. The three old vertices have no normals or
  // UVs, so those arrays must be filled up to 27 entries to stay parallel.
  a->Append(*cube, glm::translate(Matrix4(1), Vector3(10, 0, 0)));
  EXPECT_GT(a->version(), before);
  EXPECT_EQ(a->vertexCount(), 3 + 24);
  EXPECT_EQ(a->triangleCount(), 1 + 12);
  EXPECT_EQ(a->normals().size(), a->vertices().size());
  EXPECT_EQ(a->uv().size(), a->vertices().size());
  EXPECT_TRUE(a->Validate());
  // The unit cube reaches 0.5 from its centre, now at x 10. The bounds must include it without a
  // separate recalculation.
  EXPECT_NEAR(a->bounds().max().x, 10.5f, 1e-5f);
}

TEST(MeshTest, RecalculateNormalsFollowsTheWinding) {
  auto m = Primitives::Quad();
  // Emptied first, so that the normals read below can only come from the recalculation.
  m->SetNormals({});
  m->RecalculateNormals();
  for (const Vector3& n : m->normals()) EXPECT_NEAR(n.z, -1, 1e-5f);  // the quad faces -z
}

TEST(BoundsTest, TurnedBoxStillHoldsEveryCorner) {
  Bounds b{{1, 2, 3}, {1, 0.5f, 2}};
  Matrix4 m = glm::translate(Matrix4(1), Vector3(5, 0, 0)) * glm::rotate(Matrix4(1), 0.7f, Vector3(0, 1, 0));
  Bounds t = b.Transformed(m);
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs: i = 5 is +x, -y, +z, which gives the corner (1 + 1, 2 - 0.5,
    // 3 + 2) = (2, 1.5, 5).
    Vector3 corner = b.center + Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1) * b.extents;
    // The matrix turns first and then shifts, so that corner ends at x 2 * cos 0.7 + 5 * sin 0.7 +
    // 5, about 9.75.
    Vector3 p = Vector3(m * Vector4(corner, 1));
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(p[k], t.max()[k] + 1e-4f);
      EXPECT_GE(p[k], t.min()[k] - 1e-4f);
    }
  }
}

}  // namespace
}  // namespace dm
