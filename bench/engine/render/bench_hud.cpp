// The benchmark's race display.
#include "bench_hud.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/time.h"
#include "engine/platform/screen.h"

namespace dm::bench {

// Draws text and a full race display as quads in the current UI list. Build packs the glyphs of
// one font into a single alpha texture and records each one's place and advance; Measure and
// AddText scale those to the wanted size. LateUpdate clears the list and fills it again from back
// to front, so later quads cover earlier ones. Build must have succeeded before the display is
// updated.
bool GlyphAtlas::Build(const std::string& fontFile, int pixelSize) {
  if (!TTF_WasInit() && TTF_Init() != 0) return false;
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
  if (!font) return false;
  constexpr int kSide = 512;
  atlas_ = Texture::Create(kSide, kSide, Texture::Format::Alpha8);
  atlas_->name = "glyphs";
  atlas_->wrap = Texture::Wrap::Clamp;
  lineHeight_ = static_cast<float>(TTF_FontHeight(font));
  // One texel stays free around each glyph, so that filtering does not pick up its neighbours.
  int penX = 1, penY = 1, rowHeight = 0;
  for (int c = 32; c < 128; ++c) {
    Glyph& g = glyphs_[c - 32];
    int minx, maxx, miny, maxy, advance;
    TTF_GlyphMetrics(font, static_cast<Uint16>(c), &minx, &maxx, &miny, &maxy, &advance);
    g.advance = static_cast<float>(advance);
    // A space has no picture: its width stays 0 and only its advance counts.
    SDL_Surface* s = c == 32 ? nullptr : TTF_RenderGlyph_Blended(font, static_cast<Uint16>(c), SDL_Color{255, 255, 255, 255});
    if (!s) continue;
    // RGBA32 means this byte order on any machine, so coverage is always byte 3 of a pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    // Starts a new row when the glyph would pass the right edge: at pen 500 a glyph 20 wide gives
    // 521 > 512, so it goes to x = 1 below the tallest glyph of the old row.
    if (penX + rgba->w + 1 > kSide) {
      penX = 1;
      penY += rowHeight + 1;
      rowHeight = 0;
    }
    // Rows below the bottom edge of the atlas are dropped rather than written out of bounds.
    for (int y = 0; y < rgba->h && penY + y < kSide; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) atlas_->pixels()[(penY + y) * kSide + penX + x] = row[x * 4 + 3];
    }
    g.uv = {static_cast<float>(penX) / kSide, static_cast<float>(penY) / kSide, static_cast<float>(rgba->w) / kSide,
            static_cast<float>(rgba->h) / kSide};
    g.width = static_cast<float>(rgba->w);
    g.height = static_cast<float>(rgba->h);
    penX += rgba->w + 1;
    rowHeight = std::max(rowHeight, rgba->h);
    SDL_FreeSurface(rgba);
  }
  atlas_->Apply();
  TTF_CloseFont(font);
  return true;
}

// Sums advances by the same scale and character range as AddText, so text centred with this width
// lands where it should.
float GlyphAtlas::Measure(const std::string& text, float size) const {
  float w = 0;
  for (unsigned char c : text) w += (c >= 32 && c < 128 ? glyphs_[c - 32].advance : 0) * size / lineHeight_;
  return w;
}

float GlyphAtlas::AddText(UiDrawList& list, const std::string& text, float x, float y, float size, const Color& color) const {
  const float k = size / lineHeight_;
  float pen = x;
  for (unsigned char c : text) {
    if (c < 32 || c >= 128) continue;
    const Glyph& g = glyphs_[c - 32];
    // Glyphs without a picture add no quad but still move the pen.
    if (g.width > 0) {
      UiQuad q;
      q.rect = {pen, y, g.width * k, g.height * k};
      q.texture = atlas_;
      q.uv = g.uv;
      q.color = color;
      list.Add(std::move(q));
    }
    pen += g.advance * k;
  }
  return pen - x;
}

void BenchHud::LateUpdate() {
  UiDrawList& ui = UiDrawList::Current();
  ui.Clear();
  // All positions below are in units of a 720-high screen; at 1080 the scale is 1.5.
  const float s = Screen::height() / 720.0f;  // the 1280x720 reference layout, scaled
  const float w = static_cast<float>(Screen::width());
  const Color panel = Color::Bytes(20, 24, 32, 190);
  const Color accent = Color::Bytes(255, 170, 30);
  const Color white = Color::White();
  char buf[64];
  // Top-left: position, lap and times.
  ui.AddRect({16 * s, 16 * s, 300 * s, 170 * s}, panel, 14 * s);
  glyphs->AddText(ui, "Pos 2/6", 32 * s, 26 * s, 44 * s, accent);
  glyphs->AddText(ui, "Lap 2/3", 32 * s, 76 * s, 30 * s, white);
  // 83.5 s gives 8350 hundredths, shown as 01:23:50.
  const int hundredths = static_cast<int>(Time::time() * 100);
  std::snprintf(buf, sizeof buf, "Current %02d:%02d:%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
  glyphs->AddText(ui, buf, 32 * s, 112 * s, 22 * s, white);
  glyphs->AddText(ui, "Last 01:12:48", 32 * s, 138 * s, 22 * s, white);
  glyphs->AddText(ui, "Best 01:09:03", 32 * s, 160 * s, 22 * s, Color::Green());
  // Standings.
  ui.AddRect({16 * s, 200 * s, 300 * s, 6 * 34 * s + 16 * s}, panel, 14 * s);
  const char* names[6] = {"Rosa Vidal", "You", "Tomas Berg", "Ana Kurz", "Jon Okafor", "Mei Lund"};
  for (int i = 0; i < 6; ++i) {
    // Rows are 30 high at a pitch of 34; the last ends at 408, inside the panel's bottom edge at
    // 420.
    const float y = 208 * s + i * 34 * s;
    ui.AddRect({24 * s, y, 284 * s, 30 * s}, i == 1 ? Color::Bytes(60, 140, 60, 200) : Color::Bytes(255, 255, 255, 24), 8 * s);
    std::snprintf(buf, sizeof buf, "%d", i + 1);
    glyphs->AddText(ui, buf, 34 * s, y + 3 * s, 22 * s, accent);
    glyphs->AddText(ui, names[i], 64 * s, y + 3 * s, 22 * s, i == 1 ? Color::Green() : white);
  }
  // Top-right: the minimap picture in a frame.
  ui.AddRect({w - 276 * s, 16 * s, 260 * s, 260 * s}, panel, 16 * s);
  UiQuad map;
  map.rect = {w - 266 * s, 26 * s, 240 * s, 240 * s};
  map.texture = minimap;
  map.cornerRadius = 12 * s;
  ui.Add(map);
  // Bottom-right: speed gauge with a radial fill, gear and the nitro bar.
  const float gx = w - 236 * s, gy = 480 * s;
  // A corner radius of half the side turns the square into a disc; the gauge and its centre do the
  // same.
  ui.AddRect({gx, gy, 220 * s, 220 * s}, panel, 110 * s);
  UiQuad gauge;
  gauge.rect = {gx + 14 * s, gy + 14 * s, 192 * s, 192 * s};
  gauge.color = accent;
  gauge.cornerRadius = 96 * s;
  gauge.fill = UiQuad::Fill::Radial;
  // Swings between 0.05 and 0.65, so the gauge changes from frame to frame.
  gauge.fillAmount = 0.35f + 0.3f * std::sin(Time::time());
  gauge.fillOrigin = 225;
  ui.Add(gauge);
  // Covers the middle of the filled disc and leaves a ring 20 units wide, so it has to come after
  // the gauge.
  ui.AddRect({gx + 34 * s, gy + 34 * s, 152 * s, 152 * s}, Color::Bytes(20, 24, 32, 255), 76 * s);
  std::snprintf(buf, sizeof buf, "%d", 80 + static_cast<int>(40 * std::sin(Time::time())));
  const float tw = glyphs->Measure(buf, 60 * s);
  // Half the measured width is taken off to keep the number centred on the dial as its digits
  // change.
  glyphs->AddText(ui, buf, gx + 110 * s - tw / 2, gy + 62 * s, 60 * s, white);
  glyphs->AddText(ui, "km/h", gx + 86 * s, gy + 126 * s, 20 * s, white);
  ui.AddRect({gx - 330 * s, gy + 80 * s, 300 * s, 30 * s}, panel, 15 * s);
  UiQuad nitro;
  nitro.rect = {gx - 324 * s, gy + 86 * s, 288 * s, 18 * s};
  nitro.color = Color::Bytes(40, 170, 255);
  nitro.cornerRadius = 9 * s;
  nitro.fill = UiQuad::Fill::Horizontal;
  nitro.fillAmount = 0.6f;
  ui.Add(nitro);
  glyphs->AddText(ui, "NITRO", gx - 322 * s, gy + 48 * s, 24 * s, white);
  // Touch controls: pedals, arrows, pause, camera.
  const char* labels[6] = {"<", ">", "BRAKE", "GAS", "II", "CAM"};
  // These are unscaled units; w / s is the screen's width in them, 1280 on a 1920x1080 screen,
  // which ties the right-hand buttons to the right edge.
  const Rect buttons[6] = {{30, 580, 110, 110}, {160, 580, 110, 110}, {w / s - 560, 600, 120, 90},
                           {w / s - 420, 600, 120, 90}, {w / s / 2 - 30, 16, 60, 60}, {w / s / 2 + 40, 16, 80, 60}};
  for (int i = 0; i < 6; ++i) {
    const Rect& b = buttons[i];
    ui.AddRect({b.x * s, b.y * s, b.width * s, b.height * s}, Color::Bytes(255, 255, 255, 60), 18 * s);
    const float lw = glyphs->Measure(labels[i], 30 * s);
    glyphs->AddText(ui, labels[i], (b.x + b.width / 2) * s - lw / 2, (b.y + b.height / 2 - 18) * s, 30 * s, white);
  }
  // A race info message across the middle.
  const std::string info = "Best lap! 01:09:03";
  const float iw = glyphs->Measure(info, 40 * s);
  ui.AddRect({w / 2 - iw / 2 - 20 * s, 120 * s, iw + 40 * s, 64 * s}, Color::Bytes(0, 0, 0, 120), 32 * s);
  glyphs->AddText(ui, info, w / 2 - iw / 2, 130 * s, 40 * s, accent);
  // Counted last, so it covers the whole display.
  quadsLastFrame = static_cast<int>(ui.size());
}

}  // namespace dm::bench
