/*
 * Moves RGBA pixels between memory and PNG files through stb, with four bytes a pixel both ways.
 */
#include "platform/render/PngFiles.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

std::string WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
  // A 2x3 image must bring exactly 2 * 3 * 4 = 24 bytes, since stb is given no buffer length to
  // check.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    return "no pixels to write";
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) return "cannot write " + path;
  return "";
}

std::vector<unsigned char> ReadPng(const std::string& path, int& width, int& height, std::string& error) {
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!data) {
    error = std::string("cannot read ") + path + " (" + stbi_failure_reason() + ")";
    return {};
  }
  // Copied out first, because the next line frees stb's buffer.
  std::vector<unsigned char> out(data, data + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(data);
  return out;
}

}  // namespace engine
