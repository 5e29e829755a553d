#pragma once
// Pictures made at run time (downloaded promotion pictures) and the sprites over them that image
// widgets show. A picture is plain 8-bit RGBA, rows top to bottom, so a renderer can upload it
// as it stands.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  /// A copy with every alpha set to 255: what a texture in an opaque compressed format keeps.
  Picture WithoutAlpha() const;
};

/// A rectangle of a picture, in pixels from its bottom-left corner.
struct PictureRect {
  float x = 0, y = 0, width = 0, height = 0;
};

/// The part of a picture an image widget draws, and the point it is placed by (0..1 of the
/// rectangle; 0.5, 0.5 is the centre). Shared: copies of a list hold the same sprite.
struct Sprite {
  std::shared_ptr<const Picture> picture;
  PictureRect rect;
  Vec2 pivot{0.5f, 0.5f};

  /// A sprite over the whole picture, rectangle (0, 0, width, height).
  static std::shared_ptr<const Sprite> Create(std::shared_ptr<const Picture> picture, Vec2 pivot);
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
