#pragma once
// Picture decoding fed any bytes as a download: measured, decoded within the side cap, shrunk to
// the panels' size and made opaque, as a promotion picture is on a worker.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/PictureDecode.h"

namespace fuzzing {

inline int FuzzPicture(const uint8_t* data, size_t size) {
  engine::Picture picture;
  std::string error;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A small cap keeps each input quick; the checks before decoding are the same at any cap.
  if (!engine::DecodePicture(bytes, 1024, picture, error)) return 0;
  if (picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) __builtin_trap();
  // Shrunk by the decoder as by ShrinkToFit afterwards: the same size. (Not always the same
  // pixels: a palette index past a PNG's palette reads whatever the decoder's table held.)
  engine::Picture fitted;
  if (!engine::DecodePicture(bytes, 1024, fitted, error, 48)) __builtin_trap();
  engine::Picture shrunk = picture;
  engine::ShrinkToFit(shrunk, 48);
  if (fitted.width != shrunk.width || fitted.height != shrunk.height || fitted.rgba.size() != shrunk.rgba.size()) {
    __builtin_trap();
  }
  engine::ShrinkToFit(picture, 48);
  if (picture.width > 48 || picture.height > 48 || picture.width < 1 || picture.height < 1) __builtin_trap();
  if (picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) __builtin_trap();
  (void)picture.WithoutAlpha();
  return 0;
}

}  // namespace fuzzing
