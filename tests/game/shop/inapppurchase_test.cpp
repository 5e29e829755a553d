// The shop variant with bike previews: its loading panel, "EQUIPPED", per-robot animations, and
// a time scale and level-selection intent it leaves alone.

#include "game/shop/inapppurchase.h"

#include "platform/anim/Animator.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

// Builds a three-robot shop by hand and follows it through opening, paging, buying and play. SetUp
// wires the objects, gives the time scale and LevelAns unusual values, and runs one frame so the
// shop opens on robot 0. The tests call the shop's methods directly and read the panels, texts and
// saved keys, checking at the end that the two unusual values are still there.
class BikeShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto object = [&](const std::string& name, bool active) -> engine::GameObject& {
      engine::GameObject& o = world_.CreateObject(name);
      o.SetActive(active);
      return o;
    };
    shop_ = &world_.CreateObject("Shop").AddComponent<inapppurchase>();
    // Robot, bike and animation share an index, as do the prices below. Robots and bikes start
    // hidden, so whatever shows later was switched on by the shop.
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& robot = object("T" + std::to_string(i + 1), false);
      robot.AddComponent<engine::Animator>();
      shop_->items.push_back(engine::Ref<engine::GameObject>(&robot));
      shop_->bikes.push_back(engine::Ref<engine::GameObject>(&object("Bike" + std::to_string(i + 1), false)));
      shop_->Animations.push_back("Show" + std::to_string(i + 1));
    }
    shop_->Prices = {0, 300, 900};
    shop_->price = &object("Price", true).AddComponent<engine::Text>();
    shop_->TotalCoins = &object("TotalCoins", true).AddComponent<engine::Text>();
    shop_->BuyButton = &object("BuyButton", true);
    shop_->PlayButton = &object("PlayButton", true);
    shop_->Buy_canvas = &object("Buy_canvas", false);
    shop_->LoadingPanel = &object("LoadingPanel", false);
    shop_->SceneName = "LoadingLevelManager";
    world_.SetTimeScale(0.5f);  // whatever it is, this shop leaves it
    // A marker: Play must leave this 2 in place, so a reset to 0 would be noticed.
    world_.Prefs().SetInt("LevelAns", 2);
    world_.Frame();
    // Taken after the opening frame, so the loading panel's three seconds count from here.
    start_ = world_.GetTime();
  }
  engine::Animator& AnimatorOf(int i) { return *shop_->items[i]->GetComponent<engine::Animator>(); }

  engine::World world_;
  inapppurchase* shop_ = nullptr;
  double start_ = 0;
};

TEST_F(BikeShopTest, StartsEquippedBehindALoadingPanelForThreeSeconds) {
  EXPECT_TRUE(shop_->LoadingPanel->IsActiveSelf());
  EXPECT_TRUE(shop_->items[0]->IsActiveSelf());
  EXPECT_TRUE(shop_->bikes[0]->IsActiveSelf());
  EXPECT_EQ(shop_->price->text, "EQUIPPED");
  EXPECT_FALSE(shop_->BuyButton->IsActiveSelf());
  EXPECT_EQ(world_.Prefs().GetInt("itemT1", 0), 1);
  // Show1 is entry 0 of Animations: opening the shop already plays the first robot's own
  // animation, without any paging.
  EXPECT_EQ(AnimatorOf(0).CurrentState(), "Show1");
  // Still up one frame before three seconds and gone on time, which fixes the length to a single
  // frame.
  testing::RunUntil(world_, start_, 3 - 1.0 / 60);
  EXPECT_TRUE(shop_->LoadingPanel->IsActiveSelf());
  testing::RunUntil(world_, start_, 3);
  EXPECT_FALSE(shop_->LoadingPanel->IsActiveSelf());
  EXPECT_FLOAT_EQ(world_.GetTimeScale(), 0.5f);
}

TEST_F(BikeShopTest, PagingPlaysEachRobotsAnimationAndShowsItsPrice) {
  world_.Prefs().SetInt("Score", 250);
  // The coin text follows the stored balance with the next frame.
  world_.Frame();
  EXPECT_EQ(shop_->TotalCoins->text, "250");
  // Already at the first robot, so the index stays 0 and does not go round to the last one.
  shop_->PreviousItem();
  EXPECT_EQ(shop_->currentItem, 0);
  shop_->NextItem();
  EXPECT_FALSE(shop_->items[0]->IsActiveSelf());
  EXPECT_FALSE(shop_->bikes[0]->IsActiveSelf());
  EXPECT_TRUE(shop_->bikes[1]->IsActiveSelf());
  EXPECT_EQ(AnimatorOf(1).CurrentState(), "Show2");
  EXPECT_EQ(shop_->price->text, "300");
  EXPECT_TRUE(shop_->BuyButton->IsActiveSelf());
  EXPECT_FALSE(shop_->PlayButton->IsActiveSelf());

  shop_->Buy();  // 250 against 300
  EXPECT_TRUE(shop_->Buy_canvas->IsActiveSelf());
  EXPECT_EQ(world_.Prefs().GetInt("Score", 0), 250);
  // A refused purchase leaves the key absent; it does not even store a 0.
  EXPECT_FALSE(world_.Prefs().HasKey("itemT2"));
  shop_->HideBuy();
  EXPECT_FALSE(shop_->Buy_canvas->IsActiveSelf());

  // Exactly the price: the same robot is still shown, so this second try succeeds and leaves 0.
  world_.Prefs().SetInt("Score", 300);
  shop_->Buy();
  EXPECT_EQ(world_.Prefs().GetInt("Score", -1), 0);
  EXPECT_EQ(shop_->price->text, "EQUIPPED");
  EXPECT_TRUE(shop_->PlayButton->IsActiveSelf());

  // The first call goes from 1 to 2 and the second finds the end of the list, so the index stays
  // 2.
  shop_->NextItem();
  shop_->NextItem();
  EXPECT_EQ(shop_->currentItem, 2);
  shop_->Play();  // robot 2 is not owned: the one bought last plays
  // Robot 1 was bought above, while robot 2 on show was not, so 1 is stored.
  EXPECT_EQ(world_.Prefs().GetInt("CurrentItemInPlay", -1), 1);
  EXPECT_EQ(world_.Prefs().GetInt("LevelAns", -1), 2) << "this shop writes no level-selection intent";
  EXPECT_FLOAT_EQ(world_.GetTimeScale(), 0.5f);
}

}  // namespace
}  // namespace game
