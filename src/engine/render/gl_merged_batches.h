// Private: merged batches of small meshes that share a material, kept in their own GL
// buffers in world space. A batch is rebuilt only when its draws change (a mesh edited or
// moved, a renderer culled or back in view), and then from world copies of the meshes
// that are themselves redone only for the meshes that changed.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_resource_cache.h"
#include "engine/render/render_plan.h"

namespace dm::detail {

class GlMergedBatches {
 public:
  // Binds the VAO of the merged geometry of RUN (within DRAWS, one of CAMERA's lists of
  // opaque draws) and returns its index count (0: nothing to draw). Each LIST a camera
  // draws (all its opaque draws, or those kept in its still picture and the rest) keeps
  // batches of its own.
  GLsizei Bind(const Camera* camera, int list, const std::vector<MeshDraw>& draws, const DrawRun& run,
               long long frame);
  // Frees batches and copies not used for a while.
  void Sweep(long long frame);

 private:
  // What decides a part's geometry; equal parts give equal vertices.
  struct Part {
    const MeshRenderer* renderer;
    std::uint64_t meshId;
    unsigned meshVersion;
    int subMesh;
    Matrix4 model;
    bool operator==(const Part& o) const;
  };
  struct Batch {
    std::vector<Part> parts;
    std::unique_ptr<GlStream> buffers;
    GLsizei indexCount = 0;
    long long lastUsed = 0;
  };
  // One renderer's mesh in world space: all its vertices, as every sub-mesh indexes them.
  struct WorldCopy {
    std::uint64_t meshId = 0;
    unsigned meshVersion = 0;
    Matrix4 model{0};
    bool valid = false;
    std::vector<GlVertex> vertices;
    long long lastUsed = 0;
  };
  struct Key {
    const Camera* camera;
    int list;
    const Material* material;
    bool operator==(const Key& o) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };

  const WorldCopy& Copy(const MeshDraw& d, long long frame);
  void Rebuild(Batch& b, const std::vector<MeshDraw>& draws, const DrawRun& run, long long frame);

  std::unordered_map<Key, Batch, KeyHash> batches_;
  std::unordered_map<const MeshRenderer*, WorldCopy> copies_;
  std::vector<Part> parts_;  // scratch: this frame's parts of the run being bound
  std::vector<GlVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace dm::detail
