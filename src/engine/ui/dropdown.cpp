// Dropdown: value bookkeeping and the option list it opens.
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace dm {

// The empty case is separate because std::clamp needs its upper bound not to be below the lower
// one, and here it would be -1.
int Dropdown::Clamp(int v) const {
  return options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

// Resets the value without invoking onValueChanged, even if it was not 0 before.
void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::SetValueWithoutNotify(int value) {
  value_ = Clamp(value);
  RefreshShownValue();
}

void Dropdown::SetValue(int value) {
  int next = Clamp(value);
  // Compared after clamping: with three options and value 2, SetValue(9) also yields 2 and
  // notifies nobody. Listeners run last, so they already see the new value and caption.
  if (next == value_) return;
  value_ = next;
  RefreshShownValue();
  onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  if (Text* t = captionText.Get()) t->SetText(options_.empty() ? std::string() : options_[Clamp(value_)]);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  if (isExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::Awake() {
  Selectable::Awake();
  list_ = nullptr;  // a copy does not own its original's open list
  blocker_ = nullptr;
}

// The list and its cover hang under the canvas root and not under this object, so they would stay
// open if not closed here.
void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

void Dropdown::Show() {
  RectTransform* self = GetComponent<RectTransform>();
  Canvas* canvas = self ? self->canvas() : nullptr;
  if (isExpanded() || !canvas || options_.empty()) return;
  RectTransform* root = canvas->rectTransform();

  // A transparent cover under the list: a press beside the list closes it.
  GameObject* blocker = UiBuilder::CreateNode("Blocker", root->transform());
  blocker->GetComponent<RectTransform>()->Stretch();
  Image* cover = blocker->AddComponent<Image>();
  cover->SetColor(Color::Clear());
  // The listeners hold a Ref and test it, so a click that comes after the dropdown is gone does
  // nothing.
  Ref<Dropdown> me(this);
  blocker->AddComponent<Button>()->onClick.AddListener([me] {
    if (me) me->Hide();
  });

  // The list below the dropdown, or above it when the canvas ends first; in canvas units.
  Vector2 lowLeft, upLeft, lowRight;
  Vector2 corners[4];
  self->GetWorldCorners(corners);
  root->ScreenToLocal(corners[0], lowLeft);
  root->ScreenToLocal(corners[1], upLeft);
  root->ScreenToLocal(corners[3], lowRight);
  float width = std::max(lowRight.x - lowLeft.x, 120.0f);
  // Three options at the default row height take 192 units plus the padding at top and bottom. The
  // list opens downwards if its lower edge stays within the canvas.
  float height = itemHeight * options_.size() + UiSkin::kSmallRadius * 2;
  bool below = lowLeft.y - height >= root->rect().y;
  Color solid = UiSkin::kPanel;
  solid.a = 1;  // the page must not show through the options
  Image* list = UiBuilder::CreatePanel("Dropdown List", root->transform(), solid, UiSkin::kSmallRadius);
  RectTransform* lrt = list->rectTransform();
  lrt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // Opening downwards, the list hangs by its top left corner from the dropdown's lower left;
  // otherwise its bottom left corner stands on the dropdown's upper left.
  lrt->SetPivot(below ? Vector2(0, 1) : Vector2(0, 0));
  lrt->SetSizeDelta({width, height});
  lrt->SetAnchoredPosition(below ? lowLeft : upLeft);
  for (size_t i = 0; i < options_.size(); ++i) {
    bool chosen = static_cast<int>(i) == value_;
    Button* item = UiBuilder::CreateButton(Str("Item ", i, ": ", options_[i]), list->transform(), options_[i],
                                           chosen ? UiSkin::kAccent : UiSkin::kPanelLight,
                                           chosen ? UiSkin::kTextOnAccent : UiSkin::kText);
    auto* irt = item->GetComponent<RectTransform>();
    irt->SetAnchors({0, 1}, {1, 1});
    irt->SetPivot({0.5f, 1});
    // The anchors span the list's width, so the negative x insets the row by the padding on both
    // sides. The 4 units taken off the height leave a gap between rows.
    irt->SetSizeDelta({-UiSkin::kSmallRadius * 2, itemHeight - 4});
    irt->SetAnchoredPosition({0, -UiSkin::kSmallRadius - itemHeight * i});
    int index = static_cast<int>(i);
    item->onClick.AddListener([me, index] {
      if (!me) return;
      // Choosing the current option raises no event, but the list still closes.
      me->SetValue(index);
      me->Hide();
    });
  }
  // isExpanded() looks at list_, so the dropdown counts as open only from here on.
  blocker_ = blocker;
  list_ = list->gameObject();
}

void Dropdown::Hide() {
  for (Ref<GameObject>* r : {&list_, &blocker_}) {
    if (GameObject* go = r->Get()) {
      // Switched off first so that both objects stop showing at once, even while their destruction
      // is pending. Clearing the refs makes a repeated Hide() harmless and lets Show() build a new
      // list.
      go->SetActive(false);
      Destroy(go);
    }
    *r = nullptr;
  }
}

}  // namespace dm
