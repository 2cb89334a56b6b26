// Mesh: triangle geometry on the CPU: positions, normals, UVs, vertex colours, and one
// index list per sub-mesh (each sub-mesh takes its own material). The renderer uploads the
// mesh again whenever its version changes, so edit through the setters or call MarkChanged().
//
// Front faces wind clockwise seen from the front (left-handed world: y up, z forward).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/bounds.h"

namespace dm {

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  Mesh();
  static MeshPtr Create(const std::string& name = "Mesh") {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
  }

  std::string name;
  // Meshes the game rewrites every frame (skid strips, trails) say so: the renderer keeps
  // them in a streaming buffer instead of re-creating a static one.
  bool dynamic = false;
  // Large meshes that are built once and never edited (track tiles) say so: once uploaded,
  // the renderer keeps its GPU copy for as long as the mesh lives and the CPU arrays go (the
  // software renderer holds that GPU copy in process memory as well). The renderer hands
  // the geometry back before it goes, so another renderer can upload it again. Only meshes
  // held by a MeshPtr, too big to be merged, and not dynamic are let go.
  bool gpuKeepsOnlyCopy = false;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  // Normals, UVs and colours are optional; when present they must match the vertex count
  // (a mismatched array is ignored with a warning at upload).
  void SetVertices(std::vector<Vector3> vertices);
  void SetNormals(std::vector<Vector3> normals);
  void SetUV(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> colors);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Three indices per triangle into the vertex arrays. Grows the sub-mesh list as needed.
  void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
  const std::vector<std::uint32_t>& triangles(int subMesh = 0) const;
  // Appends geometry (indices relative to the appended vertices) to sub-mesh SUBMESH.
  void Append(const Mesh& other, const Matrix4& transform, int subMesh = 0);

  int vertexCount() const { return held_ ? heldVertices_ : static_cast<int>(vertices_.size()); }
  // Triangles over all sub-meshes.
  int triangleCount() const;
  // Indices of SUBMESH (three per triangle); counts those the renderer holds, too.
  int indexCount(int subMesh) const;

  // True while the renderer holds the only copy: the arrays read empty; the counts, bounds,
  // id and version are unchanged. Editing the mesh ends it (the new arrays are the mesh).
  bool geometryHeldByRenderer() const { return held_; }
  // For the renderer: lets the arrays go once its copy is made, and gives them back.
  void HandGeometryToRenderer();
  void TakeGeometryBack(std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<Vector2> uv,
                        std::vector<Color> colors, std::vector<std::vector<std::uint32_t>> subMeshes);

  // Smooth normals from the triangles (faces weighted by area).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  // False, with the reason, when an index points past the vertices or a list is not a
  // multiple of three. The renderer skips invalid meshes with one warning.
  bool Validate(std::string* why = nullptr) const;

  void Clear();
  void MarkChanged() {
    ++version_;
    held_ = false;
  }
  unsigned version() const { return version_; }
  std::uint64_t id() const { return id_; }

 private:
  std::vector<Vector3> vertices_, normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<std::vector<std::uint32_t>> subMeshes_;
  Bounds bounds_;
  bool held_ = false;
  int heldVertices_ = 0;
  std::vector<int> heldIndices_;  // per sub-mesh, while held
  unsigned version_ = 1;
  std::uint64_t id_;
};

}  // namespace dm
