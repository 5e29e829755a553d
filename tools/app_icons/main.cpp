// Makes the desktop's icons of the game from one of its own sprites: the picture scaled to each
// size a desktop asks for, as PREFIX/share/icons/hicolor/NxN/apps/NAME.png expects them.
// Run by the build (cmake/Install.cmake).
//
//   app_icons SPRITE.png OUTPUT_DIR NAME SIZE...

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: app_icons SPRITE.png OUTPUT_DIR NAME SIZE...\n";
    return 2;
  }
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 4);
  if (!pixels) {
    std::cerr << "app_icons: " << argv[1] << ": " << stbi_failure_reason() << "\n";
    return 1;
  }
  int status = 0;
  for (int i = 4; i < argc; ++i) {
    const std::string text = argv[i];
    int size = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (ec != std::errc() || ptr != text.data() + text.size() || size < 8 || size > 1024) {
      std::cerr << "app_icons: \"" << text << "\" is no icon size (8 to 1024)\n";
      status = 2;
      continue;
    }
    std::vector<unsigned char> scaled(static_cast<std::size_t>(size) * size * 4);
    // Alpha-weighted, in sRGB: the rounded corners stay clean at 16 px.
    if (!stbir_resize_uint8_srgb(pixels, width, height, 0, scaled.data(), size, size, 0, 4, 3, 0)) {
      std::cerr << "app_icons: the picture cannot be scaled to " << size << " px\n";
      status = 1;
      continue;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[2]) / (text + "x" + text) / "apps";
    std::error_code fsError;
    std::filesystem::create_directories(dir, fsError);
    const std::string file = (dir / (std::string(argv[3]) + ".png")).string();
    if (!stbi_write_png(file.c_str(), size, size, 4, scaled.data(), size * 4)) {
      std::cerr << "app_icons: " << file << " cannot be written\n";
      status = 1;
    }
  }
  stbi_image_free(pixels);
  return status;
}
