#include "platform/net/PictureDecode.h"

#include <climits>
#include <cstring>

// stb_image is compiled here only, with the formats a promotion picture comes in.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

bool DecodePicture(std::string_view bytes, int maxSide, Picture& out, std::string& error) {
  if (bytes.empty()) {
    error = "no bytes";
    return false;
  }
  // stb_image takes the length as an int, so a larger size must be refused before the narrowing
  // cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "too many bytes for a picture";
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // stb_image keeps its failure reason per thread (thread-local on g++), so workers do not mix them.
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    error = std::string("not a picture (") + stbi_failure_reason() + ")";
    return false;
  }
  if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
    error = "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than " +
            std::to_string(maxSide) + " x " + std::to_string(maxSide);
    return false;
  }
  // The final 4 asks for RGBA whatever the file holds; `channels` still receives the file's own
  // count.
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (!pixels) {
    error = std::string("picture does not decode (") + stbi_failure_reason() + ")";
    return false;
  }
  out.width = width;
  out.height = height;
  // Widening `width` first makes the whole product std::size_t, beyond int's range.
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return true;
}

std::shared_ptr<const Picture> PlaceholderPicture() {
  // Built once, even when several threads arrive together, then shared as const.
  static const std::shared_ptr<const Picture> placeholder = [] {
    auto p = std::make_shared<Picture>();
    p->width = p->height = 8;
    p->rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Integer halves give squares 2 pixels wide: (0,0) sums to 0 and is grey, (2,0) to 1 and
        // is white, (2,2) to 2 and is grey.
        const uint8_t v = ((x / 2 + y / 2) % 2) ? 255 : 160;
        uint8_t* px = &p->rgba[static_cast<std::size_t>(y * 8 + x) * 4];
        px[0] = px[1] = px[2] = v;
        px[3] = 255;
      }
    }
    return p;
  }();
  return placeholder;
}

}  // namespace engine
