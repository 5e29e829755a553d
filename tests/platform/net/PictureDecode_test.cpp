// Decoding downloaded bytes: real PNGs from the sample catalogue, bytes that are no picture, and
// the size cap read from the header.

#include "platform/net/PictureDecode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Reads picture files as raw bytes and checks what DecodePicture makes of them and of bytes it has
// to refuse. The files are opened in binary mode, so no byte is altered on the way; one that
// cannot be opened reads as an empty string, which the decoder then refuses. Results come back
// through the picture and error arguments, so the tests use fresh ones for each call.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kPictures = std::string(FORMSHIFT_CONTENT_DIR) + "/catalogue/pictures/";

TEST(PictureDecode, APngDecodesToRgbaOfItsSize) {
  Picture p;
  std::string error;
  ASSERT_TRUE(DecodePicture(ReadFile(kPictures + "image1.png"), 4096, p, error)) << error;
  EXPECT_EQ(p.width, 256);
  EXPECT_EQ(p.height, 128);
  ASSERT_EQ(p.rgba.size(), 256u * 128u * 4u);
  EXPECT_EQ(p.rgba[3], 255);  // opaque, as drawn
}

TEST(PictureDecode, RefusesWhatIsNoPictureOrTooLarge) {
  const std::string png = ReadFile(kPictures + "image0.png");
  struct Case {
    const char* name;
    std::string bytes;
    int maxSide;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"empty", "", 4096, "no bytes"},
      {"text", "<html>not found</html>", 4096, "not a picture"},
      {"a cut-off png", png.substr(0, 60), 4096, ""},
      {"wider than the cap", png, 200, "larger than 200 x 200"},
  };
  for (const Case& c : cases) {
    Picture p;
    std::string error;
    EXPECT_FALSE(DecodePicture(c.bytes, c.maxSide, p, error)) << c.name;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(error.empty()) << c.name;
    // A refused picture must leave no pixels, even when its data breaks off part way.
    EXPECT_TRUE(p.rgba.empty()) << c.name;
  }
}

TEST(PictureDecode, ThePlaceholderIsOneOpaqueCheckerboard) {
  auto a = PlaceholderPicture();
  // Compares pointers: both calls must give the same object.
  ASSERT_EQ(a, PlaceholderPicture());
  EXPECT_EQ(a->width, 8);
  EXPECT_EQ(a->height, 8);
  ASSERT_EQ(a->rgba.size(), 8u * 8u * 4u);
  // Compares the red bytes of pixels 0 and 2 in the first row.
  EXPECT_NE(a->rgba[0], a->rgba[2 * 4]);  // squares of two pixels alternate
  for (std::size_t i = 3; i < a->rgba.size(); i += 4) EXPECT_EQ(a->rgba[i], 255);
}

}  // namespace
}  // namespace engine
