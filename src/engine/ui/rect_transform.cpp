// RectTransform layout: anchors and pivot to a local box, the box to the Transform, and
// screen corners and hit tests through the Transform's world matrix.
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace dm {

namespace {
Canvas* RootCanvasOf(const RectTransform* rt, const Ref<Canvas>& here) {
  Canvas* c = here.Get();
  // A copied element carries its original's link until its own canvas wakes; ignore that.
  return c && c->gameObject() == rt->gameObject() && c->isRootCanvas() ? c : nullptr;
}
}  // namespace

Vector2 RectTransform::anchoredPosition() const {
  if (!written_) return anchoredPosition_;
  Vector3 lp = transform()->localPosition();
  return anchoredPosition_ + (Vector2(lp.x, lp.y) - lastWritten_);
}

void RectTransform::Awake() { ApplyLayoutTree(); }

void RectTransform::SetAnchoredPosition(Vector2 p) {
  anchoredPosition_ = p;
  if (written_) {
    Vector3 lp = transform()->localPosition();
    lastWritten_ = Vector2(lp.x, lp.y);  // an explicit position replaces any pending move
  }
  ApplyLayoutTree();
}

void RectTransform::SetAnchorMin(Vector2 a) {
  anchorMin_ = a;
  ApplyLayoutTree();
}

void RectTransform::SetAnchorMax(Vector2 a) {
  anchorMax_ = a;
  ApplyLayoutTree();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  ApplyLayoutTree();
}

void RectTransform::SetPivot(Vector2 p) {
  pivot_ = p;
  ApplyLayoutTree();
}

void RectTransform::SetSizeDelta(Vector2 s) {
  sizeDelta_ = s;
  ApplyLayoutTree();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_); }

void RectTransform::SetOffsetMin(Vector2 offset) {
  Vector2 d = offset - offsetMin();
  sizeDelta_ -= d;
  SetAnchoredPosition(anchoredPosition() + d * (Vector2(1) - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  Vector2 d = offset - offsetMax();
  sizeDelta_ += d;
  SetAnchoredPosition(anchoredPosition() + d * pivot_);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  SetAnchors({0, 0}, {1, 1});
  SetOffsetMin({left, bottom});
  SetOffsetMax({-right, -top});
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
  SetAnchors(anchor, anchor);
  SetPivot(anchor);
  SetSizeDelta(size);
  SetAnchoredPosition(position);
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  if (!p) return nullptr;
  if (p == parentKey_) {
    if (RectTransform* cached = parentRect_.Get()) return cached;
  }
  RectTransform* found = p->gameObject()->GetComponent<RectTransform>();
  parentKey_ = p;
  parentRect_ = found;
  return found;
}

Canvas* RectTransform::canvas() const {
  for (const RectTransform* r = this; r; r = r->parentRect()) {
    if (Canvas* c = RootCanvasOf(r, r->canvasHere_)) return c;
  }
  return nullptr;
}

Rect RectTransform::rect() const {
  if (Canvas* c = RootCanvasOf(this, canvasHere_)) {
    Vector2 s = c->size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
  }
  Vector2 parentSize(0);
  if (RectTransform* p = parentRect()) parentSize = p->rect().size();
  return RectWithin(parentSize);
}

void RectTransform::ApplySelf() const {
  if (Canvas* c = RootCanvasOf(this, canvasHere_)) {
    c->ApplyRoot();
    return;
  }
  RectTransform* p = parentRect();
  PlaceWithin(p ? p->rect() : Rect{0, 0, 0, 0});
}

void RectTransform::ApplyLayout() const {
  // Parents first: a child's anchor reference depends on its parent's box.
  const RectTransform* chain[64];
  int n = 0;
  for (const RectTransform* r = this; r && n < 64; r = r->parentRect()) chain[n++] = r;
  for (int i = n - 1; i >= 0; --i) chain[i]->ApplySelf();
}

void RectTransform::ApplyDescendants() const { ApplyDescendantsWithin(rect()); }

// Each box is worked out once, from its parent's, on the way down: asking every element for
// its box would climb to the canvas from each of them. An element under another is never a
// root canvas, so none of them needs that test either.
void RectTransform::ApplyDescendantsWithin(const Rect& box) const {
  for (Transform* child : transform()->children()) {
    auto* rt = child->gameObject()->GetComponent<RectTransform>();
    if (!rt) continue;
    rt->PlaceWithin(box);
    rt->ApplyDescendantsWithin(rt->RectWithin(box.size()));
  }
}

Rect RectTransform::RectWithin(Vector2 parentSize) const {
  Vector2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  Vector2 lo = -pivot_ * size;
  return {lo.x, lo.y, size.x, size.y};
}

void RectTransform::PlaceWithin(const Rect& parentBox) const {
  Transform* t = transform();
  Vector3 lp = t->localPosition();
  Vector2 current(lp.x, lp.y);
  if (written_ && current != lastWritten_) anchoredPosition_ += current - lastWritten_;
  Vector2 anchorAtPivot = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  Vector2 want = parentBox.position() + parentBox.size() * anchorAtPivot + anchoredPosition_;
  if (!written_ || current != want) t->SetLocalPosition(Vector3(want, lp.z));
  lastWritten_ = want;
  written_ = true;
}

void RectTransform::ApplyLayoutTree() const {
  if (!gameObject()) {  // not attached yet: the next frame's pass places it
    ++StructureMark::changes;
    return;
  }
  ApplyLayout();
  ApplyDescendants();
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
  ApplyLayout();
  Vector3 p = transform()->TransformPoint(Vector3(local, 0));
  return {p.x, p.y};
}

void RectTransform::GetWorldCorners(Vector2 (&corners)[4]) const {
  ApplyLayout();
  const Matrix4& m = transform()->localToWorldMatrix();
  Rect r = rect();
  const Vector2 local[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (int i = 0; i < 4; ++i) {
    Vector4 w = m * Vector4(local[i], 0, 1);
    corners[i] = {w.x, w.y};
  }
}

Rect RectTransform::screenRect() const {
  Vector2 c[4];
  GetWorldCorners(c);
  Vector2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
  Vector2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenToLocal(Vector2 screenPoint, Vector2& local) const {
  ApplyLayout();
  // The UI lives in the screen plane: invert the 2D part of the world matrix.
  const Matrix4& m = transform()->localToWorldMatrix();
  float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;
  Vector2 q = screenPoint - Vector2(m[3][0], m[3][1]);
  local = {(d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  Vector2 local;
  if (!ScreenToLocal(screenPoint, local)) return false;
  // Edges included, so a point on a border shared by neighbours hits the one on top.
  Rect r = rect();
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

}  // namespace dm
