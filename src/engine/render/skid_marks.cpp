// Skid-mark strips: a ring of sections, joined into quads where a wheel linked them.
#include "engine/render/skid_marks.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/component_registry.h"

namespace dm {

void SkidMarks::Awake() {
  if (!instance) instance = this;
}

void SkidMarks::OnEnable() { detail::ComponentRegistry<SkidMarks>::Add(this); }
void SkidMarks::OnDisable() { detail::ComponentRegistry<SkidMarks>::Remove(this); }
const std::vector<SkidMarks*>& SkidMarks::All() { return detail::ComponentRegistry<SkidMarks>::List(); }

void SkidMarks::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SkidMarks::Clear() {
  sections_.clear();
  serial_ = 0;
  dirty_ = true;
}

int SkidMarks::AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int lastIndex) {
  if (intensity < 0) return -1;
  intensity = std::min(intensity, 1.0f);
  const int capacity = std::max(2, maxMarks);
  if (static_cast<int>(sections_.size()) != capacity) {
    // A changed capacity starts the ring afresh rather than mixing old indices.
    sections_.assign(capacity, Section{});
    serial_ = 0;
  }
  // An index we never handed out (or one from before a Clear) starts a new strip.
  if (lastIndex >= capacity || (lastIndex >= 0 && sections_[lastIndex].serial == 0)) lastIndex = -1;

  const Vector3 raised = pos + Vec3::Normalized(normal) * groundOffset;
  if (lastIndex >= 0 && Vec3::Distance(raised, sections_[lastIndex].position) < minDistance) return lastIndex;

  const int slot = static_cast<int>(serial_ % static_cast<std::uint64_t>(capacity));
  Section& cur = sections_[slot];
  cur = Section{};
  cur.position = raised;
  cur.normal = normal;
  cur.intensity = intensity;
  cur.serial = ++serial_;
  cur.lastIndex = lastIndex == slot ? -1 : lastIndex;
  if (cur.lastIndex >= 0) {
    Section& last = sections_[cur.lastIndex];
    cur.lastSerial = last.serial;
    const Vector3 dir = cur.position - last.position;
    const Vector3 side = Vec3::Normalized(glm::cross(dir, normal)) * (markWidth * 0.5f);
    cur.left = cur.position + side;
    cur.right = cur.position - side;
    if (last.lastIndex < 0) {
      // The strip's first section had no direction yet: give it this one's.
      last.left = last.position + side;
      last.right = last.position - side;
    }
  } else {
    cur.left = cur.right = cur.position;
  }
  dirty_ = true;
  return slot;
}

const MeshPtr& SkidMarks::mesh() {
  if (dirty_) Rebuild();
  return mesh_;
}

int SkidMarks::segmentCount() {
  if (dirty_) Rebuild();
  return segments_;
}

void SkidMarks::Rebuild() {
  dirty_ = false;
  if (!mesh_) {
    mesh_ = Mesh::Create("SkidMarks");
    mesh_->dynamic = true;
  }
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<Color> c;
  std::vector<std::uint32_t> idx;
  segments_ = 0;
  for (const Section& cur : sections_) {
    if (cur.serial == 0 || cur.lastIndex < 0) continue;
    const Section& last = sections_[cur.lastIndex];
    // The previous section was overwritten by a newer strip: joining would stretch a quad
    // across the track.
    if (last.serial != cur.lastSerial) continue;
    const auto base = static_cast<std::uint32_t>(v.size());
    v.insert(v.end(), {last.left, last.right, cur.left, cur.right});
    n.insert(n.end(), {last.normal, last.normal, cur.normal, cur.normal});
    uv.insert(uv.end(), {{0, 1}, {1, 1}, {0, 0}, {1, 0}});
    Color a = color, b = color;
    a.a *= last.intensity;
    b.a *= cur.intensity;
    c.insert(c.end(), {a, a, b, b});
    // One winding; the renderer draws skid strips without face culling.
    idx.insert(idx.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    ++segments_;
  }
  mesh_->SetVertices(std::move(v));
  mesh_->SetNormals(std::move(n));
  mesh_->SetUV(std::move(uv));
  mesh_->SetColors(std::move(c));
  mesh_->SetTriangles(std::move(idx));
}

}  // namespace dm
