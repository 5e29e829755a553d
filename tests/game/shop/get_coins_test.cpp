// Coins picked up in a level: each pays 20, two seconds after its touch.

#include "game/shop/get_coins.h"

#include "platform/core/Collider.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

// Lets coins touch a player's trigger and watches the saved score and the coin picture. Coin()
// makes a tagged collider, SetOverlap starts the touch, and the next frame delivers it; Score()
// then reads the balance straight from the preferences, where the payment lands.
class GetCoinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject& player = world_.CreateObject("Player");
    player.SetTag("Player");
    player.AddComponent<engine::Rigidbody>();
    trigger_ = &player.AddComponent<engine::Collider>();
    trigger_->isTrigger = true;
    image_ = &world_.CreateObject("CoinImage");
    // Hidden at first, so finding it active later can only be the work of a touch.
    image_->SetActive(false);
    player.AddComponent<get_coins>().Coin_Image = image_;
    world_.Frame();
  }
  engine::Collider& Coin(const std::string& name, const char* tag = "coin") {
    engine::GameObject& coin = world_.CreateObject(name);
    coin.SetTag(tag);
    return coin.AddComponent<engine::Collider>();
  }
  int Score() { return world_.Prefs().GetInt("Score", 0); }

  engine::World world_;
  engine::Collider* trigger_ = nullptr;
  engine::GameObject* image_ = nullptr;
};

TEST_F(GetCoinsTest, ThreeCoinsInTwoSecondsPaySixtyInThreeSteps) {
  // A balance other than zero shows that coins are added to it and do not replace it.
  world_.Prefs().SetInt("Score", 7);
  std::vector<double> touched;
  for (int i = 0; i < 3; ++i) {
    world_.SetOverlap(Coin("Coin" + std::to_string(i)), *trigger_, true);
    world_.Frame();  // the enter comes with the next physics step
    touched.push_back(world_.GetTime());
    EXPECT_TRUE(image_->IsActiveSelf());
    EXPECT_FALSE(world_.Find("Coin" + std::to_string(i))) << "the coin is taken";
    // Half a second is shorter than the two-second wait, so all three payments are pending at once
    // and each must keep its own time.
    testing::RunUntil(world_, touched.back(), 0.5);
  }
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    testing::RunUntil(world_, touched[i], 2 - 1.0 / 60);
    // For i = 1 the score is still 27 one frame early and 47 on time.
    EXPECT_EQ(Score(), 7 + 20 * i);
    testing::RunUntil(world_, touched[i], 2);
    EXPECT_EQ(Score(), 7 + 20 * (i + 1));
    EXPECT_FALSE(image_->IsActiveSelf()) << "the first routine to end hides the picture";
  }
}

TEST_F(GetCoinsTest, OnlyCoinsPay) {
  world_.SetOverlap(Coin("Rock", "Untagged"), *trigger_, true);
  // Three seconds outlast the two-second wait, so a late payment would show here.
  testing::RunUntil(world_, world_.GetTime(), 3);
  EXPECT_EQ(Score(), 0);
  EXPECT_TRUE(world_.Find("Rock"));
  EXPECT_FALSE(image_->IsActiveSelf());
}

TEST_F(GetCoinsTest, ACoinAtTheTopOfTheBalanceDoesNotWrapIt) {
  // Five below the top, a payment of 20 would overshoot by 15; the balance has to stop at the
  // limit.
  world_.Prefs().SetInt("Score", std::numeric_limits<int32_t>::max() - 5);
  world_.SetOverlap(Coin("Coin"), *trigger_, true);
  testing::RunUntil(world_, world_.GetTime(), 2.5);
  EXPECT_EQ(Score(), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace game
