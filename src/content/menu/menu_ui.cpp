// The menu pages' building blocks.
#include "content/menu/menu_ui.h"

#include <algorithm>
#include <cmath>

#include "content/promo/promo_widgets.h"

namespace dm::content::menu_ui {

// A page is a bare node without an image of its own, filling its parent, so its children are laid
// out against the full canvas and can be switched off together.
GameObject* Page(const std::string& name, Transform* parent) {
  GameObject* go = UiBuilder::CreateNode(name, parent);
  RectOf(go)->Stretch();
  return go;
}

Image* Card(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size, Color color,
            float radius) {
  Image* card = UiBuilder::CreatePanel(name, parent, color, radius);
  RectOf(card)->Place(anchor, position, size);
  return card;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, int size, Vector2 anchor,
            Vector2 position, Vector2 box, Color color, Text::Alignment alignment) {
  Text* t = UiBuilder::CreateText(name, parent, text, size, alignment, color);
  RectOf(t)->Place(anchor, position, box);
  return t;
}

// Ties a button to a menu operation; callers pass a small lambda, so the button needs no knowledge
// of which method it runs.
Button* OpButton(const std::string& name, Transform* parent, const std::string& label, Vector2 anchor,
                 Vector2 position, Vector2 size, MenuManager* menu, std::function<void(MenuManager&)> operation,
                 Color color, Color labelColor, int labelSize) {
  Button* b = UiBuilder::CreateButton(name, parent, label, color, labelColor);
  RectOf(b)->Place(anchor, position, size);
  // The search includes inactive children. A button without a text is left alone.
  if (Text* t = b->gameObject()->GetComponentInChildren<Text>(true)) t->fontSize = labelSize;
  // The handler keeps a Ref and tests it on each press, so a button that outlives the menu does
  // nothing instead of using a dead pointer.
  Ref<MenuManager> ref = menu;
  b->onClick.AddListener([ref, operation] {
    if (ref) operation(*ref.Get());
  });
  return b;
}

// Returns the amount's text, not the chip, so the caller can store it in a menu field and update
// the number.
Text* CoinChip(const std::string& name, const std::string& textName, Transform* parent, Vector2 anchor,
               Vector2 position, float width) {
  Image* chip = Card(name, parent, anchor, position, {width, 60}, Color::Bytes(20, 24, 32, 220), 30);
  chip->raycastTarget = false;
  GameObject* coin = MakeCoinBadge("Coin", chip->transform(), {0, 0}, 44);
  RectOf(coin)->Place({0, 0.5f}, {8, 0}, {44, 44});
  // The 70 units taken off are 8 + 44 for the coin and 18 for the right margin; a 240-wide chip
  // leaves 170 for the amount.
  Text* t = Label(textName, chip->transform(), " 0", UiSkin::kBodySize + 2, {1, 0.5f}, {-18, 0}, {width - 70, 50},
                  Color::Bytes(255, 214, 110), Text::Alignment::MiddleRight);
  t->wrap = false;
  return t;
}

namespace {

// Coverage of a rounded box of half size H and radius R around C at P, anti-aliased by a pixel.
float Box(Vector2 p, Vector2 c, Vector2 h, float r) {
  // Distances are measured to a box shrunk by r, and r is taken off again below, which rounds the
  // corners. With c {32, 56}, h {26, 20}, r 6 and p {58, 56}, q is {6, -14}, so d is 6 + 0 - 6 =
  // 0: on the edge, with coverage 0.5.
  const Vector2 q(std::abs(p.x - c.x) - h.x + r, std::abs(p.y - c.y) - h.y + r);
  const Vector2 m(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
  const float d = std::sqrt(m.x * m.x + m.y * m.y) + std::min(std::max(q.x, q.y), 0.0f) - r;
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Covers a band of width 2 * half around the circle: radius 17 and half 4.5 fill from 12.5 to
// 21.5.
float Ring(Vector2 p, Vector2 c, float radius, float half) {
  const Vector2 e = p - c;
  const float d = std::abs(std::sqrt(e.x * e.x + e.y * e.y) - radius) - half;
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

TexturePtr Draw(int w, int h, const std::function<float(Vector2)>& coverage) {
  TexturePtr t = Texture::Create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Sampled at pixel centres, hence the added 0.5.
      const float a = coverage(Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      // The shape lives in alpha over plain white, so the image's own colour tints it.
      t->SetPixel(x, y, Color(1, 1, 1, a));
    }
  }
  t->Apply();
  return t;
}

}  // namespace

TexturePtr PadlockPicture() {
  // Drawn on the first call and then shared by all callers, so changing its pixels would change
  // each use.
  static TexturePtr picture = Draw(64, 80, [](Vector2 p) {
    // Shackle: the upper half of a ring; body: a rounded box with a keyhole cut out.
    const float shackle = p.y < 40 ? Ring(p, {32, 32}, 17, 4.5f) : 0;
    const float body = Box(p, {32, 56}, {26, 20}, 6);
    const float hole = std::max(Box(p, {32, 52}, {5, 5}, 5), Box(p, {32, 60}, {2.5f, 7}, 1));
    return std::max(shackle, body * (1 - hole));
  });
  return picture;
}

TexturePtr CartPicture() {
  static TexturePtr picture = Draw(80, 72, [](Vector2 p) {
    const float basket = Box(p, {44, 30}, {26, 14}, 4);
    const float inner = Box(p, {44, 27}, {21, 9}, 2);
    const float handle = Box(p, {12, 14}, {10, 3}, 2);
    const float post = Box(p, {19, 26}, {3, 14}, 1.5f);
    const float wheels = std::max(Ring(p, {28, 58}, 4, 3), Ring(p, {60, 58}, 4, 3));
    // max() joins the parts, while the product thins the basket's inside to 1 - 0.85 = 0.15
    // coverage, leaving a faint fill within a solid rim.
    return std::max({basket * (1 - inner * 0.85f), handle, post, wheels});
  });
  return picture;
}

}  // namespace dm::content::menu_ui
