// Text layout: UTF-8 decoding and greedy line breaking.
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/font.h"

namespace dm {

// Turns UTF-8 into lines of glyphs with pen positions in pixels. LayoutText decodes the bytes,
// then hands code points one at a time to a LineBuilder, which moves a pen by kerning and advance
// and passes each finished line to the result. When a glyph would cross the width, the line is cut
// after its last space and the read index steps back, so the carried word is placed afresh from
// pen 0.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((c >> 5) == 0x6) {
      extra = 1, cp = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
      extra = 2, cp = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
      extra = 3, cp = c & 0x07;
    }
    // The whole sequence must lie inside the string and each byte after the lead must be 10xxxxxx.
    // For E2 96 BC, cp starts at 2, becomes 0x96, then 0x25BC.
    bool ok = extra > 0 && i + extra < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Steps over one byte only, so a valid character right after a broken lead byte is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

void PopLastCodepoint(std::string& text) {
  if (text.empty()) return;
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
}

namespace {
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

struct LineBuilder {
  FontFace& face;
  LaidText& out;
  LaidLine line;
  int pen = 0;
  char32_t previous = 0;

  void Place(char32_t c) {
    if (c == U'\t') c = U' ';
    pen += face.Kerning(previous, c);
    line.glyphs.push_back({c, pen});
    pen += face.GetGlyph(c).advance;
    previous = c;
  }
  // Pen position after placing C, without placing it.
  int PenAfter(char32_t c) {
    if (c == U'\t') c = U' ';
    return pen + face.Kerning(previous, c) + face.GetGlyph(c).advance;
  }
  void Finish() {
    int w = 0;
    // Ends the width at the last glyph that is not a space: with 10-pixel advances and no kerning,
    // "ab " is 20 wide, not 30.
    for (const LaidGlyph& g : line.glyphs) {
      if (!IsSpace(g.codepoint)) w = g.penX + face.GetGlyph(g.codepoint).advance;
    }
    line.width = w;
    out.width = std::max(out.width, w);
    out.lines.push_back(std::move(line));
    line = {};
    pen = 0;
    previous = 0;
  }
};
}  // namespace

LaidText LayoutText(FontFace& face, std::string_view utf8, int maxWidth) {
  LaidText out;
  if (utf8.empty()) return out;
  std::u32string text = DecodeUtf8(utf8);
  std::erase(text, U'\r');
  LineBuilder b{face, out};
  size_t i = 0;
  while (i < text.size()) {
    char32_t c = text[i];
    if (c == U'\n') {
      b.Finish();
      ++i;
      continue;
    }
    // Spaces do not start a break; they may hang past the width. An empty line takes its first
    // glyph even if that is wider than maxWidth, otherwise the loop would not advance.
    if (maxWidth > 0 && !IsSpace(c) && !b.line.glyphs.empty() && b.PenAfter(c) > maxWidth) {
      // Break after the last space of this line if there is one, else before this glyph.
      int lastSpace = -1;
      for (int k = static_cast<int>(b.line.glyphs.size()) - 1; k >= 0; --k) {
        if (IsSpace(b.line.glyphs[k].codepoint)) {
          lastSpace = k;
          break;
        }
      }
      // A break after leading spaces would leave a blank line, so such a line is cut inside the
      // word instead.
      bool onlySpacesBefore = true;
      for (int k = 0; k < lastSpace; ++k) onlySpacesBefore = onlySpacesBefore && IsSpace(b.line.glyphs[k].codepoint);
      if (lastSpace >= 0 && !onlySpacesBefore) {
        // Carry the word after the space over to the next line.
        size_t carried = b.line.glyphs.size() - (lastSpace + 1);
        b.line.glyphs.resize(lastSpace + 1);
        b.Finish();
        // Glyphs and code points match one to one, so the count is enough to rewind. At 10 pixels
        // a glyph and width 50, "ab cde" overflows at i = 5 with 2 glyphs carried, and i returns
        // to 3, the 'c'.
        i -= carried;
        continue;
      }
      b.Finish();
      continue;
    }
    b.Place(c);
    ++i;
  }
  // Closes the last line, which is empty after a final '\n': "a\n" is two lines high.
  b.Finish();
  out.height = static_cast<int>(out.lines.size()) * face.lineHeight();
  return out;
}

}  // namespace dm
