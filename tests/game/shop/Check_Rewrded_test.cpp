// A balance text shows the store's "Score" from the frame after any change.

#include "game/shop/Check_Rewrded.h"

#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

TEST(Check_Rewrded, ShowsTheBalanceOnTheNextFrame) {
  engine::World world;
  engine::GameObject& label = world.CreateObject("Balance");
  auto& text = label.AddComponent<engine::Text>();
  label.AddComponent<Check_Rewrded>().Reward_Text = &text;
  world.Frame();
  EXPECT_EQ(text.text, "0");
  world.Prefs().SetInt("Score", 2620);  // as a reward elsewhere would
  EXPECT_EQ(text.text, "0");
  world.Frame();
  EXPECT_EQ(text.text, "2620");
}

}  // namespace
}  // namespace game
