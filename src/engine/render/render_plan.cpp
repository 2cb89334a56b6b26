// Frame planning: camera order, culling, sorting and batching, without any GL.
#include "engine/render/render_plan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skid_marks.h"
#include "engine/render/text_mesh.h"

namespace dm::detail {
namespace {

// Layers outside 0..31 have no bit in a 32-bit mask, so they count as visible, and the early
// return keeps the shift count in range. Layer 5 passes with mask 0x20 and fails with 0x1F.
bool LayerVisible(const Camera& cam, const GameObject* go) {
  const int layer = go->layer();
  if (layer < 0 || layer > 31) return true;
  return (cam.cullingMask >> layer) & 1u;
}

// An absent or disabled effect gives null, so the pointers stored in the plan double as on/off
// flags for CameraPlan::effects().
template <class T>
const T* ActiveEffect(const Camera& cam) {
  const T* e = cam.gameObject()->GetComponent<T>();
  return e && e->isActiveAndEnabled() ? e : nullptr;
}

TexturePtr SoftDot() {
  // A round dot with a soft edge, the default particle picture.
  constexpr int kSize = 32;
  auto t = Texture::Create(kSize, kSize);
  t->name = "particle dot";
  t->wrap = Texture::Wrap::Clamp;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Sampled at texel centres, so the dot is symmetric: dx runs from -0.96875 at x = 0 to
      // +0.96875 at x = 31.
      float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp(1 - d, 0.0f, 1.0f);
      // Smoothstep of a, flat at both ends, so neither the centre nor the rim shows a crease: a =
      // 0.25 gives about 0.16, a = 0.5 gives 0.5. Corner texels lie beyond d = 1 and get alpha 0.
      t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
    }
  }
  t->Apply();
  return t;
}

// Adds to STATS rather than setting it, so an object seen by two cameras counts twice. The plan
// holds plain pointers to components, meshes and materials, which must outlive its use.
void PlanCamera(Camera* cam, CameraPlan& p, RenderStats& stats, long long frame) {
  // Emptied, not freed: last frame's storage takes this frame's draws.
  p.opaque.clear();
  p.opaqueRuns.clear();
  p.transparentMeshes.clear();
  p.particles.clear();
  p.texts.clear();
  p.skidMarks.clear();
  p.transparent.clear();
  p.camera = cam;
  p.target = cam->targetTexture.get();
  p.targetWidth = p.target ? p.target->width() : Screen::width();
  p.targetHeight = p.target ? p.target->height() : Screen::height();
  p.pixelRect = cam->pixelRect();
  p.view = cam->worldToCameraMatrix();
  p.projection = cam->projectionMatrix();
  p.viewProjection = p.projection * p.view;
  const Transform* t = cam->transform();
  p.position = t->position();
  p.right = t->right();
  p.up = t->up();
  p.forward = t->forward();
  p.sky = cam->clearFlags == Camera::ClearFlags::Skybox;
  p.clearColor = cam->clearFlags == Camera::ClearFlags::SolidColor || p.sky;
  p.clearDepth = cam->clearFlags != Camera::ClearFlags::Nothing;
  p.clearTo = cam->backgroundColor;
  p.greyscale = ActiveEffect<GreyscaleEffect>(*cam);
  p.motionBlur = ActiveEffect<MotionBlurEffect>(*cam);

  Vector4 planes[6];
  FrustumPlanes(p.viewProjection, planes);
  const bool orthographic = cam->orthographic;
  // Captures p by reference: position and forward must be filled in before the first call.
  auto distanceTo = [&](const Vector3& w) {
    // Orthographic views sort by depth along the view; perspective ones by distance.
    return orthographic ? glm::dot(w - p.position, p.forward) : Vec3::Distance(w, p.position);
  };

  for (MeshRenderer* r : MeshRenderer::All()) {
    // Renderers dropped here count as neither visible nor culled; only the frustum test below
    // feeds renderersCulled.
    if (!r->mesh || r->mesh->vertexCount() == 0 || !LayerVisible(*cam, r->gameObject())) continue;
    const Bounds box = r->worldBounds();
    if (!BoxInFrustum(box, planes)) {
      ++stats.renderersCulled;
      continue;
    }
    ++stats.renderersVisible;
    r->MarkVisible(frame);
    const Matrix4& model = r->transform()->localToWorldMatrix();
    const float dist = distanceTo(box.center);
    const Mesh* mesh = r->mesh.get();
    const bool mergeable = !mesh->dynamic && mesh->vertexCount() <= kMergeVertexLimit;
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      if (mesh->indexCount(s) == 0) continue;
      // With fewer materials than submeshes the last one repeats: two materials on four submeshes
      // give indices 0, 1, 1, 1. A null entry falls back to the default below.
      const Material* m = r->materials.empty() ? &DefaultMaterial()
                                                 : r->materials[std::min<size_t>(s, r->materials.size() - 1)].get();
      if (!m) m = &DefaultMaterial();
      MeshDraw d{r, mesh, s, m, model, dist, mergeable};
      if (m->transparent()) {
        // The index is the list's size before the push below, so it names the entry about to be
        // added. Queue 3000 with sortingOrder 5 makes order 3000005; sorting orders of 0..999 stay
        // inside their queue.
        p.transparent.push_back({TransparentDraw::Kind::Mesh, static_cast<int>(p.transparentMeshes.size()), dist,
                                 m->renderQueue * 1000 + r->sortingOrder});
        p.transparentMeshes.push_back(d);
      } else {
        p.opaque.push_back(d);
      }
    }
  }
  // Particle systems skip the frustum test, and each sorts as a whole by its transform's position,
  // not particle by particle.
  for (ParticleSystem* ps : ParticleSystem::All()) {
    if (ps->particleCount() == 0 || !LayerVisible(*cam, ps->gameObject())) continue;
    const Material* m = ps->material ? ps->material.get() : &DefaultParticleMaterial();
    p.transparent.push_back({TransparentDraw::Kind::Particles, static_cast<int>(p.particles.size()),
                             distanceTo(ps->transform()->position()), m->renderQueue * 1000});
    p.particles.push_back(ps);
  }
  for (TextMesh* tm : TextMesh::All()) {
    if (tm->text.empty() || !LayerVisible(*cam, tm->gameObject())) continue;
    const Vector3 at = tm->transform()->position();
    // A cube round the text's position that grows with the text's length stands in for its real
    // outline, so culling needs no glyph layout.
    if (!BoxInFrustum({at, Vector3(tm->characterSize * std::max<size_t>(1, tm->text.size()))}, planes)) continue;
    p.transparent.push_back({TransparentDraw::Kind::Text, static_cast<int>(p.texts.size()), distanceTo(at), 0});
    p.texts.push_back(tm);
  }
  for (SkidMarks* sm : SkidMarks::All()) {
    if (LayerVisible(*cam, sm->gameObject()) && sm->segmentCount() > 0)
      p.skidMarks.push_back(sm);
  }

  // Opaque: group by material (fewer state changes), the mergeable ones of a material
  // together (one batch), near to far inside each (early z).
  std::stable_sort(p.opaque.begin(), p.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
    // Comparing addresses gives no meaningful order, but it puts equal materials side by side,
    // which MakeOpaqueRuns relies on.
    if (a.material != b.material) return a.material < b.material;
    if (a.mergeable != b.mergeable) return a.mergeable;
    return a.distance < b.distance;
  });
  MakeOpaqueRuns(p.opaque, p.opaqueRuns);
  // Far to near, so that each blended draw lands on what is behind it. Ties keep the order of
  // collection: meshes, particles, texts.
  std::stable_sort(p.transparent.begin(), p.transparent.end(), [](const TransparentDraw& a, const TransparentDraw& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.distance > b.distance;
  });

  for (const MeshDraw& d : p.opaque) stats.triangles += d.mesh->indexCount(d.subMesh) / 3;
  for (const MeshDraw& d : p.transparentMeshes) stats.triangles += d.mesh->indexCount(d.subMesh) / 3;
  for (const ParticleSystem* ps : p.particles) {
    stats.particles += ps->particleCount();
    stats.triangles += ps->particleCount() * 2;
  }
}

}  // namespace

void MakeOpaqueRuns(const std::vector<MeshDraw>& draws, std::vector<DrawRun>& runs) {
  runs.clear();
  for (int i = 0; i < static_cast<int>(draws.size());) {
    const MeshDraw& d = draws[i];
    int j = i + 1;
    if (d.mergeable) {
      while (j < static_cast<int>(draws.size()) && draws[j].mergeable && draws[j].material == d.material) ++j;
    }
    // A lone mergeable draw is not marked merged. Draws A, A, A (too big), B give runs {0, 2,
    // merged}, {2, 1} and {3, 1}.
    runs.push_back({i, j - i, j - i > 1});
    i = j;
  }
}

// One shared instance, built on first use: its address is constant, so every draw that falls back
// to it sorts into one material group.
const Material& DefaultMaterial() {
  static const Material m;
  return m;
}

const Material& DefaultParticleMaterial() {
  static const Material m = [] {
    Material x;
    x.name = "particles";
    x.shading = Material::Shading::Unlit;
    x.blend = Material::Blend::Transparent;
    x.mainTexture = SoftDot();
    x.fog = false;
    return x;
  }();
  return m;
}

// glm indexes m[column][row], so each r gathers one row across the columns. The planes are left,
// right, bottom, top, near, far, in the space the matrix maps from. They are not normalized, which
// is enough for a sign test but not for distances.
void FrustumPlanes(const Matrix4& m, Vector4 planes[6]) {
  // Gribb and Hartmann: each plane is the fourth row plus or minus one of the others.
  const Vector4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
  const Vector4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const Vector4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
  const Vector4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
}

bool BoxInFrustum(const Bounds& box, const Vector4 planes[6]) {
  for (int i = 0; i < 6; ++i) {
    const Vector3 n{planes[i]};
    // The box's reach along the normal, so the test below looks at its innermost corner. With n =
    // (1, 0, 0), w = 1 and centre x = -3, extent 1 gives -1 (out) and extent 2 gives 0 (kept). A
    // box near a frustum corner can pass while out of view.
    const float r = glm::dot(box.extents, glm::abs(n));
    if (glm::dot(n, box.center) + planes[i].w + r < 0) return false;
  }
  return true;
}

void PlanUi(const std::vector<UiQuad>& quads, std::vector<UiRun>& runs) {
  runs.clear();
  UiRun run;
  for (int i = 0; i < static_cast<int>(quads.size()); ++i) {
    const Texture* tex = quads[i].texture.get();
    // Quads without a texture, or with one already bound, join the current run, so quad order is
    // never changed to save calls.
    if (tex && run.Slot(tex) < 0) {
      // A ninth distinct texture closes the run. The new one starts at this quad with count 0, and
      // the increment below counts it: nine quads with nine textures give {0, 8} and {8, 1}.
      if (run.textureCount == kUiTextureSlots) {
        runs.push_back(run);
        run = UiRun{};
        run.first = i;
      }
      run.textures[run.textureCount++] = tex;
    }
    ++run.count;
  }
  if (run.count > 0) runs.push_back(run);
}

// Three opaque runs, two transparent draws, a sky and motion blur cost 3 + 2 + 1 + 2 = 8;
// greyscale alone would add one instead of two.
int CameraDrawCalls(const CameraPlan& c) {
  int calls = static_cast<int>(c.opaqueRuns.size() + c.transparent.size() + c.skidMarks.size());
  if (c.sky) ++calls;
  if (c.effects()) calls += c.motionBlur ? 2 : 1;  // blur accumulation, then the copy out
  return calls;
}

void PlanFrame(FramePlan& plan, long long frame) {
  plan.stats = {};
  std::vector<Camera*>& cams = plan.order;
  cams.clear();
  for (Camera* cam : Camera::allCameras()) {
    if (cam->pixelWidth() > 0 && cam->pixelHeight() > 0) cams.push_back(cam);
  }
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
    // Cameras with a target texture go first, whatever their depth, so window cameras can show
    // those pictures in the same frame.
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  // Slot i may have held another camera last frame, so PlanCamera has to reset every field it
  // finds.
  plan.cameras.resize(cams.size());
  for (size_t i = 0; i < cams.size(); ++i) PlanCamera(cams[i], plan.cameras[i], plan.stats, frame);
  plan.stats.cameras = static_cast<int>(plan.cameras.size());
  const auto& quads = UiDrawList::Current().quads();
  PlanUi(quads, plan.ui);
  plan.stats.uiQuads = static_cast<int>(quads.size());
  plan.stats.triangles += static_cast<int>(quads.size()) * 2;
  int calls = static_cast<int>(plan.ui.size());
  // Has to follow PlanCamera and PlanUi, whose run lists it counts.
  for (const CameraPlan& c : plan.cameras) calls += CameraDrawCalls(c);
  plan.stats.drawCalls = calls;
}

}  // namespace dm::detail
