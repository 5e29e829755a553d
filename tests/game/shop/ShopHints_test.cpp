// The shop's guide hands on the real shop screen: each stands to the right of what it hints, at
// its height, and its picture's finger points left, at it.

#include <fstream>
#include <sstream>

#include "platform/net/PictureDecode.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Widgets.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

class ShopHintsTest : public testing::SceneFixture {
 protected:
  engine::ScreenRect RectOf(const std::string& path) {
    engine::ScreenRect r;
    EXPECT_TRUE(engine::FindScreenRect(world_, {1280, 720}, At(path), r)) << path;
    return r;
  }
};

TEST_F(ShopHintsTest, EachHandStandsRightOfWhatItHintsAndPointsLeftAtIt) {
  Load("Shop");
  Advance(3);                           // the buttons come after the robot's intro, 1.7 s at the shop's slowed time
  At("Canvas/hand_2").SetActive(true);  // shown once the stand has been tapped
  struct Case {
    const char* hand;
    engine::ScreenRect target;
  } cases[] = {
      // The stand turns in the 3D view below the robot: the middle of the screen, a little low.
      {"Canvas/hand_1", {525, 405, 230, 60}},
      {"Canvas/hand_2", RectOf("Canvas/Btns/PlayButton")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hand);
    EXPECT_EQ(At(c.hand).GetComponent<engine::Image>()->sprite, "hand_left");
    const engine::ScreenRect hand = RectOf(c.hand);
    const float gap = hand.x - (c.target.x + c.target.width);
    EXPECT_GT(gap, -hand.width * 0.35f) << "over its target";
    EXPECT_LT(gap, hand.width * 0.35f) << "too far to the right";
    EXPECT_GT(hand.Center().y, c.target.y);
    EXPECT_LT(hand.Center().y, c.target.y + c.target.height);
  }

  // Pointing left: the picture's left quarter holds only the finger, a narrow band at mid-height.
  std::ifstream file(std::string(FORMSHIFT_CONTENT_DIR) + "/sprites/hand_left.png", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  engine::Picture picture;
  std::string error;
  ASSERT_TRUE(engine::DecodePicture(bytes.str(), 4096, picture, error)) << error;
  int top = picture.height, bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width / 4; ++x) {
      if (picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3] < 128) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(bottom, 0) << "nothing in the left quarter: the finger does not reach there";
  EXPECT_LT(bottom - top, picture.height / 3) << "more than a finger in the left quarter";
  EXPECT_GT(top, picture.height / 4);
  EXPECT_LT(bottom, picture.height * 3 / 4);
  // And nothing at the very top, where a finger pointing up would be.
  int topRows = 0;
  for (int y = 0; y < picture.height / 8; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3] >= 128) ++topRows;
    }
  }
  EXPECT_EQ(topRows, 0);
}

}  // namespace
}  // namespace game
