// The gift: offered every gift_time + 6 s while the device is online, up for 6 s, 50 coins.

#include "game/shop/gift_reward.h"

#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

// Follows the gift panel through its repeating cycle under a network state the tests choose. SetUp
// starts the cycle with one frame and notes the time, and At() moves the world to an offset from
// it. Accepting or rejecting closes the panel early, but the next offer keeps its place in the
// cycle.
class GiftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The services take ownership; reach_ only points at the object, so a test can switch the
    // network in mid-run.
    reach_ = &world_.GetServices().SetReachability(std::make_unique<engine::HeadlessReachability>());
    panel_ = &world_.CreateObject("gift_panel");
    panel_->SetActive(false);
    gift_ = &world_.CreateObject("Menu").AddComponent<gift_reward>();
    gift_->gift_panel = panel_;
    // A wait of 10 s plus 6 s on show gives a cycle of 16 s, with offers at 10, 26 and 42.
    gift_->gift_time = 10;
    world_.Frame();
    start_ = world_.GetTime();
  }
  void At(double t) { testing::RunUntil(world_, start_, t); }

  engine::World world_;
  engine::HeadlessReachability* reach_ = nullptr;
  engine::GameObject* panel_ = nullptr;
  gift_reward* gift_ = nullptr;
  double start_ = 0;
};

TEST_F(GiftTest, OfferedEverySixteenSecondsForSixSecondsWhileOnline) {
  reach_->SetReachability(engine::Reachability::ViaLocalNetwork);
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    const double offer = 10 + 16 * cycle;
    At(offer - 1.0 / 60);
    EXPECT_FALSE(panel_->IsActiveSelf());
    At(offer);
    EXPECT_TRUE(panel_->IsActiveSelf());
    At(offer + 6 - 1.0 / 60);
    EXPECT_TRUE(panel_->IsActiveSelf());
    At(offer + 6);
    EXPECT_FALSE(panel_->IsActiveSelf());
  }
}

TEST_F(GiftTest, AcceptedInTwoCyclesPaysOneHundredAndTheCycleGoesOn) {
  reach_->SetReachability(engine::Reachability::ViaCarrier);
  At(10);
  gift_->accept_gift();
  EXPECT_FALSE(panel_->IsActiveSelf());
  EXPECT_EQ(world_.Prefs().GetInt("Score", 0), 50);
  At(26);
  ASSERT_TRUE(panel_->IsActiveSelf()) << "the next offer comes 16 s after the last began";
  gift_->accept_gift();
  EXPECT_EQ(world_.Prefs().GetInt("Score", 0), 100);
  At(42);
  gift_->reject_gift();
  EXPECT_FALSE(panel_->IsActiveSelf());
  EXPECT_EQ(world_.Prefs().GetInt("Score", 0), 100);
}

TEST_F(GiftTest, NoPanelWithoutNetworkAndTheNextCycleAfterItReturns) {
  // No network has been set yet, so this first offer is skipped.
  At(10);
  EXPECT_FALSE(panel_->IsActiveSelf());
  // The network returns at 20, after the skipped offer's time from 10 to 16. The panel must wait
  // for 26 and not pop up at once.
  At(20);
  reach_->SetReachability(engine::Reachability::ViaLocalNetwork);
  At(26 - 1.0 / 60);
  EXPECT_FALSE(panel_->IsActiveSelf());
  At(26);
  EXPECT_TRUE(panel_->IsActiveSelf());
  EXPECT_EQ(world_.Prefs().GetInt("Score", 0), 0);
}

}  // namespace
}  // namespace game
