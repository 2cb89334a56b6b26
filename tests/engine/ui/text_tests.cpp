// Text measuring and layout: widths, wrapping, hard breaks, best fit, alignment, colour,
// and the estimate a missing font falls back to.
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/font_library.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "ui_test.h"

namespace dm::test {
namespace {

class TextTest : public UiTest {
 protected:
  Text* Label(const std::string& s, Vector2 size, Text::Alignment a = Text::Alignment::UpperLeft) {
    Image* box = Box("Box", {100, 100}, size);
    Text* t = UiBuilder::CreateText("Label", box->transform(), s, 28, a);
    return t;
  }
  static std::vector<UiQuad> Draw(Text* t) {
    UiDrawList list;
    UiDrawContext ctx;
    ctx.list = &list;
    t->Populate(ctx);
    return list.quads();
  }
};

TEST_F(TextTest, TheUiFontIsThere) {
  ASSERT_TRUE(Font::Default().available()) << "install fonts-dejavu-core (scripts/setup.sh)";
}

// The UI's atlases and the 3D text draw from one library: one open face per file and size.
TEST_F(TextTest, TheUiAndTheThreeDTextShareOneFaceAndAMissingFileIsReportedOnce) {
  TTF_Font* face = FontLibrary::Face(FontLibrary::DefaultFile(), 20);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(FontLibrary::Face(FontLibrary::DefaultFile(), 20), face);
  EXPECT_TRUE(Font::Default().Face(20).drawsGlyphs());

  const std::string missing = "/nonexistent/dustmark-test-font.ttf";
  EXPECT_EQ(FontLibrary::Face(missing, 12), nullptr);
  EXPECT_EQ(FontLibrary::Face(missing, 30), nullptr);
  EXPECT_FALSE(FontLibrary::Available(missing));
  EXPECT_EQ(Log::Count("dustmark-test-font.ttf is missing"), 1);
}

TEST_F(TextTest, WiderStringsMeasureWiderAndBiggerSizesScale) {
  float one = Text::MeasureWidth("Race", 28);
  float two = Text::MeasureWidth("Race again", 28);
  EXPECT_GT(one, 0);
  EXPECT_GT(two, one);
  EXPECT_GT(Text::MeasureWidth("WWWW", 28), Text::MeasureWidth("iiii", 28));  // proportional
  EXPECT_NEAR(Text::MeasureWidth("Race", 56), 2 * one, one * 0.1f);
  EXPECT_EQ(Text::MeasureWidth("", 28), 0);
}

TEST_F(TextTest, WrappingAndLineBreaksMakeLines) {
  const std::string hint = "Use nitro on the straights and brake before the corners";
  float full = Text::MeasureWidth(hint, 28);
  EXPECT_EQ(Text::CountLines(hint, 28, 0), 1);
  EXPECT_EQ(Text::CountLines(hint, 28, full + 1), 1);
  int lines = Text::CountLines(hint, 28, full / 2.5f);
  EXPECT_GE(lines, 3);
  EXPECT_LE(Text::MeasureWidth(hint, 28, full / 2.5f), full / 2.5f);
  EXPECT_EQ(Text::CountLines("LEVEL\nCOMPLETE", 28, 0), 2);
  // A word wider than the box is broken between letters rather than running over.
  EXPECT_GT(Text::CountLines("Supercalifragilistic", 28, 60), 2);
  EXPECT_NEAR(Text::MeasureHeight("a\nb\nc", 28), 3 * Text::MeasureHeight("a", 28), 0.01f);
}

TEST_F(TextTest, LinesBreakAtSpacesAndDropThem) {
  FontFace& face = Font::Default().Face(20);
  int wordWidth = LayoutText(face, "alpha", 0).width;
  LaidText laid = LayoutText(face, "alpha alpha alpha", wordWidth + 4);
  ASSERT_EQ(laid.lines.size(), 3u);
  EXPECT_EQ(laid.lines[0].width, wordWidth);  // the trailing space does not count
  EXPECT_EQ(laid.lines[1].glyphs.front().codepoint, U'a');
  EXPECT_EQ(laid.lines[1].glyphs.front().penX, 0);
}

TEST_F(TextTest, ABoxWrapsItsTextAndBestFitShrinksIt) {
  Text* t = Label("Watch a video to fill your nitro tank", {200, 200});
  EXPECT_GT(t->lineCount(), 1);
  t->wrap = false;
  EXPECT_EQ(t->lineCount(), 1);

  Text* fit = Label("CHAMPION", {120, 40});
  fit->wrap = false;
  fit->bestFit = true;
  fit->minSize = 8;
  fit->maxSize = 60;
  int size = fit->resolvedFontSize();
  EXPECT_LT(size, 28);
  EXPECT_GE(size, 8);
  EXPECT_LE(Text::MeasureWidth("CHAMPION", size), 120.5f);
  EXPECT_GT(Text::MeasureWidth("CHAMPION", size + 1), 120.0f);  // the largest that fits
}

TEST_F(TextTest, AlignmentPlacesGlyphsInTheBox) {
  // The box spans x 100..500 and y 100..200 (screen y up; the draw list counts from the top).
  auto span = [](const std::vector<UiQuad>& q) {
    float lo = 1e9f, hi = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const UiQuad& g : q) {
      lo = std::min(lo, g.rect.x), hi = std::max(hi, g.rect.xMax());
      top = std::min(top, g.rect.y), bottom = std::max(bottom, g.rect.yMax());
    }
    return Rect{lo, top, hi - lo, bottom - top};
  };
  Rect left = span(Draw(Label("GO!", {400, 100}, Text::Alignment::UpperLeft)));
  Rect right = span(Draw(Label("GO!", {400, 100}, Text::Alignment::LowerRight)));
  Rect centre = span(Draw(Label("GO!", {400, 100}, Text::Alignment::MiddleCenter)));
  EXPECT_NEAR(left.x, 100, 3);
  EXPECT_NEAR(left.y, 720 - 200, 3);        // upper edge of the box
  EXPECT_NEAR(right.xMax(), 500, 4);
  EXPECT_NEAR(right.yMax(), 720 - 100, 12);  // lower edge, less the font's descent
  EXPECT_NEAR(centre.center().x, 300, 3);
  EXPECT_NEAR(centre.center().y, 720 - 150, 6);
}

TEST_F(TextTest, GlyphQuadsCarryTheColourWithAlphaAndTheAtlas) {
  Text* t = Label("Wrong Way!", {400, 100});
  t->SetColor({1, 0, 0, 0.5f});
  std::vector<UiQuad> quads = Draw(t);
  ASSERT_EQ(quads.size(), 9u);  // ten characters, the space draws nothing
  for (const UiQuad& q : quads) {
    EXPECT_EQ(q.color, (Color{1, 0, 0, 0.5f}));
    ASSERT_TRUE(q.texture);
    EXPECT_EQ(q.texture->format(), Texture::Format::Alpha8);
    EXPECT_GT(q.uv.width, 0);
  }
  t->SetAlpha(0);
  EXPECT_TRUE(Draw(t).empty());
}

TEST_F(TextTest, AnotherUserStoppingTheFontLibraryLeavesOurFacesOpen) {
  // The renderer's 3D text starts the library before the UI's first text and stops it
  // when the renderer goes.
  ASSERT_EQ(TTF_Init(), 0);
  float before = Text::MeasureWidth("Nitro", 31);
  TTF_Quit();
  EXPECT_FLOAT_EQ(Text::MeasureWidth("Nitro", 31), before);
  EXPECT_GT(Text::MeasureWidth("new size \u00E9\u00E8", 33), 0);  // new faces and glyphs still come
}

TEST_F(TextTest, AScaledTextStretchesItsGlyphsAndKeepsItsAtlas) {
  Text* countdown = Label("3", {200, 200}, Text::Alignment::MiddleCenter);
  std::vector<UiQuad> full = Draw(countdown);
  ASSERT_EQ(full.size(), 1u);
  countdown->transform()->SetLocalScale({0.5f, 0.25f, 1});  // a pop-in animation on its way
  std::vector<UiQuad> small = Draw(countdown);
  ASSERT_EQ(small.size(), 1u);
  EXPECT_NEAR(small[0].rect.width, full[0].rect.width * 0.5f, 0.01f);
  EXPECT_NEAR(small[0].rect.height, full[0].rect.height * 0.25f, 0.01f);
  EXPECT_EQ(small[0].texture, full[0].texture);  // same raster size, same atlas
  EXPECT_NEAR(small[0].rect.center().x, full[0].rect.center().x, 0.5f);  // shrinks about the pivot
}

TEST_F(TextTest, MissingFontFallsBackToAnEstimate) {
  FontFace estimate(nullptr, 20);
  EXPECT_FALSE(estimate.drawsGlyphs());
  LaidText laid = LayoutText(estimate, "two words", 60);
  EXPECT_EQ(laid.lines.size(), 2u);
  EXPECT_GT(laid.width, 0);
}

TEST_F(TextTest, BrokenUtf8ShowsAReplacementCharacter) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9z"), U"a\u00E9z");
  EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD");        // cut off
  EXPECT_EQ(DecodeUtf8("\xFF" "b"), U"\uFFFD" U"b");  // never valid
  std::string name = "Jos\xC3\xA9";
  PopLastCodepoint(name);
  EXPECT_EQ(name, "Jos");
}

}  // namespace
}  // namespace dm::test
