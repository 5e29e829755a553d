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
      // Too large for the decoder even to measure: the header still says how large.
      // The decoder would write past its table: refused before it sees it.
      {"a JPEG Huffman table of 512 codes", std::string("\xff\xd8\xff\xc4\x00\x13\x00", 7) + std::string(16, '\x20'),
       4096, "a Huffman table of 512 codes, more than 256"},
      {"65535 x 65535", png.substr(0, 16) + std::string("\0\0\xff\xff\0\0\xff\xff", 8) + png.substr(24), 4096,
       "picture of 65535 x 65535 pixels is larger than 4096 x 4096"},
  };
  for (const Case& c : cases) {
    Picture p;
    std::string error;
    EXPECT_FALSE(DecodePicture(c.bytes, c.maxSide, p, error)) << c.name;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.name << ": " << error;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_TRUE(p.rgba.empty()) << c.name;
  }
}

// A failure's reason is its own: one left from an earlier call (a JPEG's "no SOI") never shows.
TEST(PictureDecode, AReasonIsNeverOneLeftFromAnEarlierPicture) {
  const std::string png = ReadFile(kPictures + "image0.png");
  Picture p;
  std::string error;
  EXPECT_FALSE(DecodePicture("\xff\xd8 not quite a jpeg", 4096, p, error));
  std::string damaged = png;
  for (std::size_t i = 40; i < damaged.size() - 20; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
  EXPECT_FALSE(DecodePicture(damaged, 4096, p, error));
  EXPECT_EQ(error.find("SOI"), std::string::npos) << error;
}

TEST(PictureDecode, ShrinkToFitAveragesBlocksUntilNoSideIsAboveTheSize) {
  struct Case {
    int width, height, side, wantWidth, wantHeight;
  };
  for (const Case& c : {Case{4096, 4096, 512, 512, 512}, Case{4096, 2048, 192, 186, 93}, Case{1, 5000, 48, 1, 47},
                        Case{5000, 3, 48, 47, 1}, Case{100, 50, 512, 100, 50}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Picture p;
    p.width = c.width;
    p.height = c.height;
    p.rgba.resize(static_cast<std::size_t>(c.width) * c.height * 4);
    // Columns alternate black and white, opaque: a block averages to mid-grey.
    for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = i % 4 == 3 ? 255 : ((i / 4) % c.width) % 2 ? 255 : 0;
    ShrinkToFit(p, c.side);
    EXPECT_EQ(p.width, c.wantWidth);
    EXPECT_EQ(p.height, c.wantHeight);
    ASSERT_EQ(p.rgba.size(), static_cast<std::size_t>(p.width) * p.height * 4);
    if (c.width > c.side && c.width % 2 == 0) {
      EXPECT_NEAR(p.rgba[0], 128, 3);  // an odd factor holds one more column of one colour
    }
    EXPECT_EQ(p.rgba[3], 255);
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
