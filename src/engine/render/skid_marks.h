// SkidMarks: one shared strip renderer for every wheel's tyre marks. A wheel adds a section
// each step it slides and passes back the index it got, so consecutive sections join into
// a strip; the oldest sections are reused once the buffer is full.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace dm {

class SkidMarks : public Component {
 public:
  struct Section {
    Vector3 position{0};  // raised off the ground by groundOffset
    Vector3 normal{0, 1, 0};
    Vector3 left{0}, right{0};  // strip edges
    float intensity = 0;        // 0..1, the strip's opacity here
    int lastIndex = -1;         // previous section of the same strip, -1 at a strip's start
    std::uint64_t serial = 0;   // which add wrote this slot (0: never)
    std::uint64_t lastSerial = 0;  // serial the previous section had when this one joined it
  };

  SkidMarks() = default;
  // A copy takes the settings, not the marks: two strip renderers never share one mesh.
  SkidMarks(const SkidMarks& other)
      : Component(other),
        maxMarks(other.maxMarks),
        markWidth(other.markWidth),
        groundOffset(other.groundOffset),
        minDistance(other.minDistance),
        color(other.color),
        material(other.material) {}

  static inline Ref<SkidMarks> instance;

  int maxMarks = 2048;       // sections kept; the oldest are overwritten
  float markWidth = 0.3f;    // metres
  float groundOffset = 0.02f;  // metres above the surface, against z-fighting
  float minDistance = 0.1f;  // a new section closer than this to the last one is skipped
  Color color = Color::Bytes(25, 22, 20, 255);  // alpha is scaled by each section's intensity
  MaterialPtr material;  // null: COLOR, transparent, unlit. Drawn without face culling

  // Adds a section at POS on a surface with NORMAL. INTENSITY 0..1 (above 1 is clamped;
  // below 0 adds nothing and returns -1). LASTINDEX: the index this wheel got last time,
  // or -1 to start a new strip. Returns the index to pass next time.
  int AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity, int lastIndex);
  void Clear();

  int sectionCount() const { return static_cast<int>(std::min<std::uint64_t>(serial_, sections_.size())); }
  const std::vector<Section>& sections() const { return sections_; }
  // The strip geometry (quads between joined sections), rebuilt when marks were added.
  const MeshPtr& mesh();
  int segmentCount();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static const std::vector<SkidMarks*>& All();

 private:
  void Rebuild();
  std::vector<Section> sections_;
  std::uint64_t serial_ = 0;  // sections ever added
  bool dirty_ = true;
  MeshPtr mesh_;
  int segments_ = 0;
};

}  // namespace dm
