// Meshes whose only copy the renderer keeps (large meshes built once, such as track tiles):
// drawn as before, kept while out of view, and given back whole when the renderer goes.
#include "render_fixture.h"

#include "engine/render/render_plan.h"

namespace dm::test {
namespace {

using GpuOnlyMesh = GlRenderTest;

// A CELLS x CELLS grid facing the camera, each vertex its own colour, split into two
// sub-meshes (left and right halves) so the ranges must come back apart.
MeshPtr Grid(int cells) {
  MeshPtr m = Mesh::Create("Grid");
  std::vector<Vector3> v, n;
  std::vector<Color> c;
  for (int y = 0; y <= cells; ++y) {
    for (int x = 0; x <= cells; ++x) {
      v.emplace_back(-2 + 4.0f * x / cells, -1.5f + 3.0f * y / cells, 0.1f * ((x * 7 + y * 3) % 5));
      n.emplace_back(0, 0, -1);
      c.push_back(Color::Bytes(x * 255 / cells, y * 255 / cells, (x * y) % 256, 255));
    }
  }
  std::vector<std::uint32_t> left, right;
  for (int y = 0; y < cells; ++y) {
    for (int x = 0; x < cells; ++x) {
      const auto i = static_cast<std::uint32_t>(y * (cells + 1) + x), up = i + static_cast<std::uint32_t>(cells + 1);
      auto& list = x < cells / 2 ? left : right;
      list.insert(list.end(), {i, up, i + 1, i + 1, up, up + 1});  // clockwise seen from -z
    }
  }
  m->SetVertices(std::move(v));
  m->SetNormals(std::move(n));
  m->SetColors(std::move(c));
  m->SetTriangles(std::move(left), 0);
  m->SetTriangles(std::move(right), 1);
  return m;
}

MeshRenderer* Show(const MeshPtr& mesh) {
  auto* go = GameObject::Create("Shown");
  MaterialPtr a = Material::Create(Color::White(), Material::Shading::Unlit);
  a->vertexColors = true;
  MaterialPtr b = Material::Create(Color::Bytes(200, 255, 120), Material::Shading::Unlit);
  b->vertexColors = true;
  auto* r = go->AddComponent<MeshRenderer>(mesh);
  r->materials = {a, b};
  return r;
}

TEST_F(GpuOnlyMesh, IsDrawnTheSameKeptOutOfViewAndGivenBackWholeWhenTheRendererGoes) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Bytes(0, 0, 40));
  MeshPtr kept = Grid(30);  // 961 vertices: too many to merge
  MeshPtr plain = Grid(30);
  ASSERT_GT(kept->vertexCount(), detail::kMergeVertexLimit);
  kept->gpuKeepsOnlyCopy = true;
  MeshRenderer* shown = Show(plain);
  const PixelImage before = Render();
  const int triangles = renderer->stats().triangles;
  shown->gameObject()->SetActive(false);
  shown = Show(kept);

  const PixelImage drawn = Render();
  EXPECT_EQ(drawn.rgba, before.rgba);
  ASSERT_TRUE(kept->geometryHeldByRenderer());
  EXPECT_TRUE(kept->vertices().empty()) << "the CPU copy went once uploaded";
  EXPECT_EQ(kept->vertexCount(), plain->vertexCount());
  EXPECT_EQ(kept->indexCount(1), plain->indexCount(1));
  EXPECT_EQ(kept->triangleCount(), plain->triangleCount());
  EXPECT_EQ(renderer->stats().triangles, triangles);

  // Out of view for longer than unused buffers are kept: it cannot be uploaded again, so
  // its buffers stay.
  shown->gameObject()->SetActive(false);
  Frames(420);
  shown->gameObject()->SetActive(true);
  EXPECT_EQ(Render().rgba, before.rgba);

  Renderer::Uninstall();
  ASSERT_FALSE(kept->geometryHeldByRenderer());
  EXPECT_EQ(kept->vertices(), plain->vertices());
  EXPECT_EQ(kept->normals(), plain->normals());
  EXPECT_EQ(kept->colors(), plain->colors()) << "the colours were bytes to begin with";
  EXPECT_TRUE(kept->uv().empty());
  ASSERT_EQ(kept->subMeshCount(), 2);
  EXPECT_EQ(kept->triangles(0), plain->triangles(0));
  EXPECT_EQ(kept->triangles(1), plain->triangles(1));

  // A new renderer uploads it again and draws the same picture.
  renderer = Renderer::InstallOpenGl();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(Render().rgba, before.rgba);
  EXPECT_TRUE(kept->geometryHeldByRenderer());
}

TEST_F(GpuOnlyMesh, MeshesTheRendererCannotHoldKeepTheirArrays) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
  struct Case {
    const char* what;
    int cells;
    bool flag, dynamic;
  };
  const Case cases[] = {
      {"small enough to be merged, which reads the arrays", 10, true, false},
      {"rewritten every frame", 30, true, true},
      {"not asked for", 30, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MeshPtr mesh = Grid(c.cells);
    mesh->gpuKeepsOnlyCopy = c.flag;
    mesh->dynamic = c.dynamic;
    MeshRenderer* r = Show(mesh);
    Render();
    EXPECT_FALSE(mesh->geometryHeldByRenderer());
    EXPECT_EQ(static_cast<int>(mesh->vertices().size()), mesh->vertexCount());
    r->gameObject()->SetActive(false);
  }
}

TEST_F(GpuOnlyMesh, EditingAHeldMeshMakesTheNewArraysTheMesh) {
  MakeCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
  MeshPtr mesh = Grid(30);
  mesh->gpuKeepsOnlyCopy = true;
  Show(mesh);
  Render();
  ASSERT_TRUE(mesh->geometryHeldByRenderer());
  MeshPtr fresh = Grid(30);
  mesh->SetVertices(fresh->vertices());
  mesh->SetNormals(fresh->normals());
  mesh->SetColors(fresh->colors());
  mesh->SetTriangles(fresh->triangles(0), 0);
  mesh->SetTriangles(fresh->triangles(1), 1);
  EXPECT_FALSE(mesh->geometryHeldByRenderer());
  EXPECT_EQ(mesh->indexCount(0), fresh->indexCount(0));
  Render();  // uploaded again from the new arrays, then held again
  EXPECT_TRUE(mesh->geometryHeldByRenderer());
  EXPECT_EQ(mesh->vertexCount(), fresh->vertexCount());
  EXPECT_FALSE(Log::Contains("is not drawn"));
}

}  // namespace
}  // namespace dm::test
