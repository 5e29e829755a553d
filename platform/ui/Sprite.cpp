/*
 * Copies a picture with its alpha forced opaque, and wraps a shared picture in a sprite whose
 * rectangle covers the whole of it.
 */
#include "platform/ui/Sprite.h"

namespace engine {

Picture Picture::WithoutAlpha() const {
  Picture out = *this;
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<const Picture> picture, Vec2 pivot) {
  auto sprite = std::make_shared<Sprite>();
  // A null picture leaves the rectangle at zero size.
  if (picture) {
    sprite->rect = {0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height)};
  }
  sprite->picture = std::move(picture);
  sprite->pivot = pivot;
  return sprite;
}

}  // namespace engine
