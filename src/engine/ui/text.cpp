// Text: layout in pixels at the size the text is drawn, glyph quads from the font atlas.
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace dm {

namespace {
int PixelSize(int size, float pixelsPerUnit) {
  return std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
}

int Column(Text::Alignment a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(Text::Alignment a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

int MaxWidthPixels(float maxWidthUnits, float pixelsPerUnit) {
  return maxWidthUnits > 0 ? static_cast<int>(std::floor(maxWidthUnits * pixelsPerUnit + 0.5f)) : 0;
}

LaidText Layout(const std::string& text, int size, float pixelsPerUnit, float maxWidthUnits) {
  FontFace& face = Font::Default().Face(PixelSize(size, pixelsPerUnit));
  return LayoutText(face, text, MaxWidthPixels(maxWidthUnits, pixelsPerUnit));
}
}  // namespace

float Text::MeasureWidth(const std::string& text, int size, float maxWidth) {
  return static_cast<float>(Layout(text, size, 1, maxWidth).width);
}

float Text::MeasureHeight(const std::string& text, int size, float maxWidth) {
  return static_cast<float>(Layout(text, size, 1, maxWidth).height);
}

int Text::CountLines(const std::string& text, int size, float maxWidth) {
  return static_cast<int>(Layout(text, size, 1, maxWidth).lines.size());
}

float Text::preferredWidth() const { return MeasureWidth(text_, fontSize); }

float Text::preferredHeight() const {
  return static_cast<float>(Layout(text_, fontSize, 1, 0).lines.size()) *
         Font::Default().Face(fontSize).lineHeight() * lineSpacing;
}

float Text::PixelsPerUnit() const {
  // Glyphs are rasterised at the canvas scale; a scaled or turned element (a countdown that
  // pops in) stretches them, so an animated scale does not make a new atlas every frame.
  Canvas* c = canvas();
  return c ? c->scaleFactor() : 1.0f;
}

const LaidText& Text::LayoutAt(int size, float pixelsPerUnit) const {
  RectTransform* rt = rectTransform();
  float width = rt && wrap ? rt->rect().width : 0;
  int pixelSize = PixelSize(size, pixelsPerUnit), maxWidth = MaxWidthPixels(width, pixelsPerUnit);
  if (cache_.pixelSize != pixelSize || cache_.maxWidth != maxWidth || cache_.text != text_) {
    cache_.laid = LayoutText(Font::Default().Face(pixelSize), text_, maxWidth);
    cache_.text = text_;
    cache_.pixelSize = pixelSize;
    cache_.maxWidth = maxWidth;
  }
  return cache_.laid;
}

bool Text::Fits(int size, float pixelsPerUnit) const {
  RectTransform* rt = rectTransform();
  if (!rt) return true;
  Rect box = rt->rect();
  const LaidText& laid = LayoutAt(size, pixelsPerUnit);
  FontFace& face = Font::Default().Face(PixelSize(size, pixelsPerUnit));
  float height = laid.lines.size() * face.lineHeight() * lineSpacing;
  bool widthOk = laid.width <= box.width * pixelsPerUnit + 0.5f;
  // A wrapped word that still runs over means the size is too big, as with no wrapping.
  return height <= box.height * pixelsPerUnit + 0.5f && widthOk;
}

int Text::resolvedFontSize() const {
  if (!bestFit) return fontSize;
  float ppu = PixelsPerUnit();
  int lo = std::max(1, std::min(minSize, maxSize)), hi = std::max(minSize, maxSize);
  if (!Fits(lo, ppu)) return lo;
  while (lo < hi) {  // largest size that fits
    int mid = (lo + hi + 1) / 2;
    if (Fits(mid, ppu)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

int Text::lineCount() const { return static_cast<int>(LayoutAt(resolvedFontSize(), PixelsPerUnit()).lines.size()); }

void Text::Populate(UiDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt || text_.empty()) return;
  Color c = DrawColor(ctx.alpha);
  if (c.a <= 0) return;
  ScreenFrame frame = Frame();
  float ppu = PixelsPerUnit();
  int size = resolvedFontSize();
  FontFace& face = Font::Default().Face(PixelSize(size, ppu));
  if (!face.drawsGlyphs()) return;
  const LaidText& laid = LayoutAt(size, ppu);
  Rect box = rt->rect();

  // Work in this element's units scaled to pixels, y up, then divide back.
  float advance = face.lineHeight() * lineSpacing;
  float blockHeight = laid.lines.size() * advance;
  float top = Row(alignment) == 0   ? box.yMax() * ppu
              : Row(alignment) == 1 ? box.center().y * ppu + blockHeight * 0.5f
                                    : box.y * ppu + blockHeight;
  auto near = [ppu](Vector2 axis) { return std::fabs(std::sqrt(axis.x * axis.x + axis.y * axis.y) - ppu) < 1e-3f; };
  bool snap = frame.xAxis.y == 0 && frame.yAxis.x == 0 && near(frame.xAxis) && near(frame.yAxis);
  const TexturePtr& atlas = face.atlas();
  float aw = static_cast<float>(atlas->width()), ah = static_cast<float>(atlas->height());
  for (size_t li = 0; li < laid.lines.size(); ++li) {
    const LaidLine& line = laid.lines[li];
    float left = Column(alignment) == 0   ? box.x * ppu
                 : Column(alignment) == 1 ? box.center().x * ppu - line.width * 0.5f
                                          : box.xMax() * ppu - line.width;
    float lineTop = std::round(top - li * advance);
    left = std::round(left);
    for (const LaidGlyph& lg : line.glyphs) {
      const FontFace::Glyph& g = face.GetGlyph(lg.codepoint);
      if (g.cellW == 0) continue;
      Rect local{(left + lg.penX + g.offsetX) / ppu, (lineTop - g.cellH) / ppu, g.cellW / ppu, g.cellH / ppu};
      UiQuad q;
      PlaceQuad(frame, local, q);
      if (snap) {  // glyphs drawn at their raster size land on whole pixels, which keeps them sharp
        q.rect.x = std::round(q.rect.x);
        q.rect.y = std::round(q.rect.y);
        q.pivot = q.rect.center();
      }
      q.color = c;
      q.texture = atlas;
      q.uv = {g.cellX / aw, g.cellY / ah, g.cellW / aw, g.cellH / ah};
      ApplyClip(ctx, q);
      ctx.list->Add(std::move(q));
    }
  }
}

}  // namespace dm
