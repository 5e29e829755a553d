#pragma once
// Downloaded bytes to an RGBA picture (PNG, JPEG, BMP, GIF, TGA through stb_image), with a cap on
// the picture's size read from its header before any pixel is decoded.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Sprite.h"

namespace engine {

/// False, with `error` saying why, when the bytes are no picture or the picture is wider or
/// higher than `maxSide` pixels. `fitSide` above 0: the picture comes shrunk as ShrinkToFit
/// would, straight from the decoder's pixels. Safe on any thread.
bool DecodePicture(std::string_view bytes, int maxSide, Picture& out, std::string& error, int fitSide = 0);

/// Shrinks `picture` by a whole factor, each pixel the average of the block it stands for, until
/// neither side is above `side`; a picture that fits is left as it is.
void ShrinkToFit(Picture& picture, int side);

/// What stands in for a picture that could not be had: 8 x 8 pixels of grey and white squares,
/// opaque. The same picture each time.
std::shared_ptr<const Picture> PlaceholderPicture();

}  // namespace engine
