#include "platform/net/PictureDecode.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

// stb_image is compiled here only, with the formats a promotion picture comes in.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
// Zeroed memory: for a cut-off picture (a TGA ending early) the decoder leaves pixels unwritten,
// and they must read the same on every decode, not as whatever the heap held.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(p, size) std::realloc(p, size)
#define STBI_FREE(p) std::free(p)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

/// stb_image's reason for its last failure on this thread, or what is known when it gave none
/// (some of its paths fail without one, and a reason left from an earlier call would mislead).
std::string FailureReason(const char* fallback) {
  const char* reason = stbi__g_failure_reason;
  return reason && *reason ? reason : fallback;
}

void Shrink(const uint8_t* rgba, int sourceWidth, int sourceHeight, int side, Picture& out);

constexpr std::size_t kLargeDecodeBytes = std::size_t{16} << 20;  // a 2048 x 2048 picture

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

/// A PNG's width and height from its header, for pictures stb_image will not even measure.
bool PngHeaderSize(std::string_view bytes, uint32_t& width, uint32_t& height) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 || bytes.substr(12, 4) != "IHDR") {
    return false;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  width = BigEndian32(p + 16);
  height = BigEndian32(p + 20);
  return true;
}

/// The PNG without its empty IDAT chunks, or empty when it has none: stb_image copies an empty
/// chunk through a null pointer before the first one with data, which is undefined. An empty
/// chunk holds no pixels, so the picture is the same without it.
std::string WithoutEmptyPngData(std::string_view bytes) {
  if (bytes.size() < 8 || bytes.substr(1, 3) != "PNG") return {};
  std::string kept;
  bool dropped = false;
  std::size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const uint32_t length = BigEndian32(reinterpret_cast<const unsigned char*>(bytes.data() + at));
    if (length > bytes.size() - at - 12) break;
    const std::size_t whole = std::size_t{12} + length;
    if (length == 0 && bytes.substr(at + 4, 4) == "IDAT") {
      if (!dropped) kept.assign(bytes.substr(0, at));
      dropped = true;
    } else if (dropped) {
      kept.append(bytes.substr(at, whole));
    }
    at += whole;
  }
  if (dropped) kept.append(bytes.substr(std::min(at, bytes.size())));
  return dropped ? kept : std::string();
}

/// Why a JPEG's Huffman tables cannot be trusted, or empty: this stb_image writes past its table
/// for one of more than 256 codes, so every table is checked before the decoder sees it. The
/// decoder takes a table wherever "FF C4" stands as a marker, which in a JPEG (whose coded data
/// never holds FF C4) is wherever the pair stands at all: each one is read as the decoder would.
std::string CheckJpegTables(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  // The decoder reads a JPEG when the bytes begin FF, any further FF, then D8.
  std::size_t start = 0;
  if (size < 2 || p[0] != 0xFF) return {};
  while (start < size && p[start] == 0xFF) ++start;
  if (start >= size || p[start] != 0xD8) return {};
  auto at = [&](std::size_t i) -> unsigned { return i < size ? p[i] : 0; };  // past the end reads 0
  int tables = 0;
  for (std::size_t i = start; i + 1 < size; ++i) {
    if (p[i] != 0xFF || p[i + 1] != 0xC4) continue;
    if (++tables > 256) return "damaged JPEG: more than 256 Huffman table markers";
    // As the decoder reads a DHT segment: tables until its count runs out, which the last one
    // may overrun into the bytes after it.
    std::size_t q = i + 2;
    long long left = static_cast<long long>((at(q) << 8) | at(q + 1)) - 2;
    for (q += 2; left > 0 && q < size;) {
      std::size_t codes = 0;
      for (std::size_t k = 1; k <= 16; ++k) codes += at(q + k);
      if (codes > 256) return "damaged JPEG: a Huffman table of " + std::to_string(codes) + " codes, more than 256";
      q += 17 + codes;
      left -= static_cast<long long>(17 + codes);
    }
  }
  return {};
}

std::string TooLarge(uint64_t width, uint64_t height, int maxSide) {
  return "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than " +
         std::to_string(maxSide) + " x " + std::to_string(maxSide);
}

}  // namespace

bool DecodePicture(std::string_view bytes, int maxSide, Picture& out, std::string& error, int fitSide) {
  if (bytes.empty()) {
    error = "no bytes";
    return false;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "too many bytes for a picture";
    return false;
  }
  const std::string cleaned = WithoutEmptyPngData(bytes);
  if (!cleaned.empty()) bytes = cleaned;
  if (std::string why = CheckJpegTables(bytes); !why.empty()) {
    error = "not a picture (" + why + ")";
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // stb_image keeps its failure reason per thread (thread-local on g++), so workers do not mix
  // them; it is cleared before each call so that a reason is always this call's.
  stbi__g_failure_reason = nullptr;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    uint32_t pngWidth = 0, pngHeight = 0;
    if (PngHeaderSize(bytes, pngWidth, pngHeight)) {
      // stb_image refuses to measure a PNG too large to decode and says "unknown image type".
      error = pngWidth > static_cast<uint32_t>(maxSide) || pngHeight > static_cast<uint32_t>(maxSide)
                  ? TooLarge(pngWidth, pngHeight, maxSide)
                  : "damaged PNG header";
      return false;
    }
    error = "not a picture (" + FailureReason("unknown image type") + ")";
    return false;
  }
  if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
    error = TooLarge(static_cast<uint64_t>(std::max(width, 0)), static_cast<uint64_t>(std::max(height, 0)), maxSide);
    return false;
  }
  // A large picture takes twice its pixels while it decodes: one at a time, so two workers
  // never hold two of those at once.
  static std::mutex largeDecode;
  std::unique_lock<std::mutex> oneLarge(largeDecode, std::defer_lock);
  if (static_cast<std::size_t>(width) * height * 4 > kLargeDecodeBytes) oneLarge.lock();
  stbi__g_failure_reason = nullptr;
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
  if (!pixels) {
    error = "picture does not decode (" + FailureReason("out of memory or damaged data") + ")";
    return false;
  }
  // Shrunk straight from the decoder's pixels: a large picture is never held twice.
  if (fitSide > 0 && (width > fitSide || height > fitSide)) {
    Shrink(pixels, width, height, fitSide, out);
  } else {
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  }
  stbi_image_free(pixels);
  return true;
}

namespace {

/// `rgba` (width x height) shrunk by a whole factor into `out`, each pixel the average of the
/// block it stands for.
void Shrink(const uint8_t* rgba, int sourceWidth, int sourceHeight, int side, Picture& out) {
  const int factor = (std::max(sourceWidth, sourceHeight) + side - 1) / side;
  const int width = std::max(1, sourceWidth / factor), height = std::max(1, sourceHeight / factor);
  std::vector<uint8_t> shrunk(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // A side shorter than the factor (a picture of 1 x 5000) gives one block of what there is.
    const int y0 = y * factor, y1 = std::min(sourceHeight, y0 + factor);
    for (int x = 0; x < width; ++x) {
      const int x0 = x * factor, x1 = std::min(sourceWidth, x0 + factor);
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = rgba + (static_cast<std::size_t>(sy) * sourceWidth + x0) * 4;
        for (int i = 0; i < (x1 - x0) * 4; ++i) sum[i & 3] += row[i];
      }
      const uint64_t count = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
      uint8_t* px = &shrunk[(static_cast<std::size_t>(y) * width + x) * 4];
      for (int c = 0; c < 4; ++c) px[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
  out.width = width;
  out.height = height;
  out.rgba = std::move(shrunk);
}

}  // namespace

void ShrinkToFit(Picture& picture, int side) {
  if (side <= 0 || (picture.width <= side && picture.height <= side)) return;
  Picture shrunk;
  Shrink(picture.rgba.data(), picture.width, picture.height, side, shrunk);
  picture = std::move(shrunk);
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
