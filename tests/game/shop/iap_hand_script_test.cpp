// The shop's guide hand: the second hint 0.7 s after the first is tapped, unless the gate is set.

#include "game/shop/iap_hand_script.h"

#include "platform/core/Collider.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

// Taps a stand that carries two guide hands and watches which one shows, once with the gate unset
// and once with it at 1. Each pass builds its own world, so no saved value or timer carries over.
TEST(iap_hand_script, TheSecondHandFollowsTheFirstTapAfterSevenTenths) {
  for (int gate : {0, 1}) {
    SCOPED_TRACE(gate);
    engine::World world;
    // For gate 0 nothing is written, so that pass covers the absent key.
    if (gate) world.Prefs().SetInt("BoardingAns", gate);
    engine::GameObject& stand = world.CreateObject("Pedestal");
    stand.AddComponent<engine::Collider>();
    engine::GameObject& hand1 = world.CreateObject("Hand1");
    engine::GameObject& hand2 = world.CreateObject("Hand2");
    auto& hands = stand.AddComponent<iap_hand_script>();
    hands.hand_1 = &hand1;
    hands.hand_2 = &hand2;
    world.Frame();
    EXPECT_TRUE(hand1.IsActiveSelf());
    EXPECT_FALSE(hand2.IsActiveSelf());

    const double tap = world.GetTime();
    ASSERT_TRUE(world.Tap(stand));
    // Checked without a frame in between: the tap itself hides the first hand, and only the second
    // one waits.
    EXPECT_FALSE(hand1.IsActiveSelf());
    testing::RunUntil(world, tap, 0.7 - 1.0 / 60);
    EXPECT_FALSE(hand2.IsActiveSelf());
    testing::RunUntil(world, tap, 0.7);
    EXPECT_EQ(hand2.IsActiveSelf(), gate == 0);
  }
}

}  // namespace
}  // namespace game
