// UI draw list: what the interface draws each frame, as screen-space quads in draw order.
// The UI (engine/ui) fills it; the renderer draws it over every camera's picture, after
// all 3D, in the order given, with alpha blending and no depth test.
//
// Coordinates are screen pixels (Screen::width() x Screen::height(), the same pixels the
// mouse and touch positions use), origin at the TOP-left, y down.
//
// Contract:
// - The UI clears and refills the list every frame before the renderer's OnRender
//   (in LateUpdate or in its system's OnLateFrame). The renderer reads it and never clears
//   it, so a UI that rebuilds only when something changed may leave it as it is.
// - Quads that share a texture (or have none) and differ only in the per-quad values below
//   are drawn in one call; a new texture breaks the batch once 8 textures are in use.
// - Text: the UI owns fonts and layout (SDL2_ttf). Put glyphs in a Texture of
//   Format::Alpha8 (coverage in the one byte); such a quad draws its colour with the
//   coverage as alpha. Grow or rewrite the atlas pixels and call Apply() to re-upload.
// - A camera's targetTexture (the minimap) can be drawn like any texture.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace dm {

struct UiQuad {
  enum class Fill {
    None,        // the whole quad
    Horizontal,  // fillOrigin 0: grows from the left, 1: from the right
    Vertical,    // fillOrigin 0: grows from the bottom, 1: from the top
    Radial,      // a pie slice; fillOrigin is the start angle, degrees clockwise from 12 o'clock
  };

  Rect rect;                    // x, y = top-left corner, before rotation
  Color color = Color::White();  // multiplies the texture; straight alpha
  TexturePtr texture;           // null: plain colour
  Rect uv{0, 0, 1, 1};          // part of the texture: top-left uv and size (0,0 = top-left pixel)
  float cornerRadius = 0;       // pixels; rounded corners with a one-pixel soft edge
  float rotation = 0;           // degrees, clockwise on screen, about PIVOT
  Vector2 pivot{0, 0};          // screen pixels
  bool clip = false;            // when set, nothing outside CLIPRECT is drawn
  Rect clipRect;                // screen pixels, axis-aligned (not rotated)
  Fill fill = Fill::None;
  float fillAmount = 1;         // 0..1
  float fillOrigin = 0;
  bool fillClockwise = true;    // radial fills only
};

class UiDrawList {
 public:
  // The list the renderer draws, the running engine's. A fill left pending (FillWhenRead)
  // runs first.
  static UiDrawList& Current();
  // Defers filling the current list to its next read: a run whose renderer draws no pixels
  // often never reads it, and building it every frame was a large part of such a run.
  static void FillWhenRead(void (*fill)(UiDrawList&));
  // Safe with no engine running: its pending fill went with it.
  static void DropPendingFill();

  void Clear() { quads_.clear(); }
  void Add(const UiQuad& quad) { quads_.push_back(quad); }
  void Add(UiQuad&& quad) { quads_.push_back(std::move(quad)); }
  // Plain coloured rectangle, the most common quad.
  void AddRect(const Rect& rect, const Color& color, float cornerRadius = 0);

  const std::vector<UiQuad>& quads() const { return quads_; }
  std::size_t size() const { return quads_.size(); }
  bool empty() const { return quads_.empty(); }

 private:
  std::vector<UiQuad> quads_;
};

}  // namespace dm
