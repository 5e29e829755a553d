// Draws the sample catalogue's pictures (content/catalogue/pictures): an icon and a wide picture
// for each promoted game, each a gradient in the game's colour with a disc and bands, so they
// tell apart at a glance. Run once by hand; the PNGs are committed.
//
//   promo_pictures OUTPUT_DIR

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

struct Rgb {
  float r, g, b;
};

bool Draw(const std::string& file, int width, int height, Rgb colour, int bands) {
  std::vector<uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  const float cx = width * 0.5f, cy = height * 0.5f, radius = std::min(width, height) * 0.3f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float shade = 0.45f + 0.55f * (1.0f - static_cast<float>(y) / height);
      const bool band = bands > 0 && (x * bands / width) % 2 == 1 && y > height * 0.8f;
      const float d = std::hypot(x - cx, y - cy);
      if (d < radius) shade = 1.0f - 0.4f * d / radius;
      if (band) shade *= 0.5f;
      uint8_t* px = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      px[0] = static_cast<uint8_t>(255 * std::min(1.0f, colour.r * shade));
      px[1] = static_cast<uint8_t>(255 * std::min(1.0f, colour.g * shade));
      px[2] = static_cast<uint8_t>(255 * std::min(1.0f, colour.b * shade));
      px[3] = 255;
    }
  }
  return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: promo_pictures OUTPUT_DIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  const Rgb colours[] = {{1.0f, 0.45f, 0.2f}, {0.25f, 0.6f, 1.0f}, {0.4f, 0.9f, 0.35f}};
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    ok = Draw((out / ("icon" + n + ".png")).string(), 64, 64, colours[i], 0) && ok;
    ok = Draw((out / ("image" + n + ".png")).string(), 256, 128, colours[i], 8 + 4 * i) && ok;
  }
  if (!ok) std::cerr << "promo_pictures: could not write into " << out.string() << "\n";
  return ok ? 0 : 1;
}
