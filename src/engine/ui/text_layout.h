// Text layout: UTF-8 to lines of placed glyphs for one font face, with greedy word
// wrapping at a width. Pixels throughout; the Text component scales to layout units.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dm {

class FontFace;

struct LaidGlyph {
  char32_t codepoint = 0;
  int penX = 0;  // pen position from the line's start, pixels
};

struct LaidLine {
  std::vector<LaidGlyph> glyphs;
  int width = 0;  // pixels, trailing spaces excluded
};

struct LaidText {
  std::vector<LaidLine> lines;
  int width = 0;   // widest line
  int height = 0;  // lines x line height
};

// Invalid bytes become U+FFFD, so a broken string still shows where it went wrong.
std::u32string DecodeUtf8(std::string_view text);
// Drops the last code point of a UTF-8 string (text fields' backspace).
void PopLastCodepoint(std::string& text);

// Breaks at '\n' always, and at spaces so that no line exceeds MAXWIDTH (<= 0: never);
// a word longer than the width is broken between characters.
LaidText LayoutText(FontFace& face, std::string_view utf8, int maxWidth);

}  // namespace dm
