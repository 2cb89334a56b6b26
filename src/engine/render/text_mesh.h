// TextMesh: a line or block of text placed in the 3D scene (labels over racers, signs).
// The renderer rasterises it with the game's font when the text or style changes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace dm {

class TextMesh : public Component {
 public:
  enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
  enum class Alignment { Left, Center, Right };

  TextMesh() = default;
  explicit TextMesh(std::string text) : text(std::move(text)) {}
  TextMesh(const TextMesh&) = default;

  std::string text;  // UTF-8; '\n' breaks lines
  Color color = Color::White();
  float characterSize = 0.5f;  // height of one line in metres
  int fontSize = 48;           // raster size in pixels: sharpness, not size in the world
  Anchor anchor = Anchor::MiddleCenter;  // which point of the block sits at the object
  Alignment alignment = Alignment::Center;
  // Turn to face the drawing camera (name labels) instead of following the object.
  bool billboard = false;
  // Empty: the game's font (DejaVu Sans).
  std::string fontFile;

  void OnEnable() override;
  void OnDisable() override;
  static const std::vector<TextMesh*>& All();
};

}  // namespace dm
