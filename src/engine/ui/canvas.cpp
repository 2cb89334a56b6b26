// Canvas scaling and the list of root canvases.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace dm {

namespace {
// Computes how many window pixels one reference unit covers, and keeps each canvas tree laid out
// for the current window. Constructors and destructor maintain a shared list of living canvases,
// which RootCanvases filters and sorts into draw order. LayOutIfStale compares the canvas size and
// two change stamps with those of its last full layout, and redoes the tree only when they differ.
std::vector<Canvas*>& LiveCanvases() {
  static std::vector<Canvas*> live;
  return live;
}
}  // namespace

Canvas::Canvas() { LiveCanvases().push_back(this); }

// Fields are copied by hand, so a new one must be added here or copies get its default. The layout
// key is left out on purpose, which makes the copy's first LayOutIfStale do a full layout.
Canvas::Canvas(const Canvas& other)
    : Component(other),
      referenceResolution(other.referenceResolution),
      matchWidthOrHeight(other.matchWidthOrHeight),
      sortingOrder(other.sortingOrder),
      scaleKey_(other.scaleKey_),
      referenceKey_(other.referenceKey_),
      scale_(other.scale_) {
  LiveCanvases().push_back(this);
}

Canvas::~Canvas() { std::erase(LiveCanvases(), this); }

void Canvas::Awake() {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject()->AddComponent<RectTransform>();
  rt->canvasHere_ = this;
  UiSystem::Get();  // the canvas is drawn from the next frame on
}

void Canvas::OnDestroy() {
  // Clears the link only if it still points here, so another canvas that has taken it over keeps
  // it.
  if (RectTransform* rt = GetComponent<RectTransform>(); rt && rt->canvasHere_ == this) rt->canvasHere_ = nullptr;
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  float m = std::clamp(match, 0.0f, 1.0f);
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  // For a 2560x720 window, a 1280x720 reference and match 0.5, the logs are 1 and 0, their blend
  // 0.5, and the scale about 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
  Vector2 screen = screenSize();
  Vector3 key(screen, matchWidthOrHeight);
  // The keys start at -1, which no window size can equal, so the first call computes the scale.
  if (key != scaleKey_ || referenceResolution != referenceKey_) {
    scale_ = ScaleFor(screen, referenceResolution, matchWidthOrHeight);
    scaleKey_ = key;
    referenceKey_ = referenceResolution;
  }
  return scale_;
}

Vector2 Canvas::size() const { return screenSize() / scaleFactor(); }

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const {
  RectTransform* rt = rectTransform();
  return !rt || !rt->parentRect();
}

void Canvas::ApplyRoot() const {
  float s = scaleFactor();
  Transform* t = transform();
  Vector3 pos(screenSize().x * 0.5f, screenSize().y * 0.5f, 0);
  if (t->localPosition() != pos) t->SetLocalPosition(pos);
  if (t->localScale() != Vector3(s, s, 1)) t->SetLocalScale(Vector3(s, s, 1));
  if (t->localRotation() != Quaternion(1, 0, 0, 0)) t->SetLocalRotation(Quaternion(1, 0, 0, 0));
}

bool Canvas::LayOutIfStale() {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  // Taken before the layout runs, so a stamp that moves during it causes another full layout next
  // time.
  const LayoutKey now{size(), Transform::hierarchyStamp(), RectTransform::structureStamp()};
  if (laidOut_ && now == laidOutFor_) {
    rt->ApplyLayout();  // only the root: something may have moved or scaled it
    return false;
  }
  rt->ApplyLayoutTree();
  laidOut_ = true;
  laidOutFor_ = now;
  return true;
}

Vector2 Canvas::screenSize() {
  return {static_cast<float>(std::max(1, Screen::width())), static_cast<float>(std::max(1, Screen::height()))};
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : LiveCanvases()) {
    GameObject* go = c->gameObject();
    if (!go || go->destroyPending() || !go->activeInHierarchy()) continue;
    if (c->enabled() && c->isRootCanvas()) out.push_back(c);
  }
  // Ids grow with creation, so ties fall back to the scene's creation order (object, then
  // component), as a walk over every object would give.
  std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    // std::sort may reorder equal elements, so ties need the ids to keep draw order steady.
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    std::int64_t ga = a->gameObject()->GetInstanceID(), gb = b->gameObject()->GetInstanceID();
    if (ga != gb) return ga < gb;
    return a->GetInstanceID() < b->GetInstanceID();
  });
  return out;
}

}  // namespace dm
