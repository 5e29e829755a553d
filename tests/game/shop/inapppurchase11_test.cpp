// The robot shop on its real scene: ownership, paging, buying, play and the time scale.

#include "game/shop/inapppurchase11.h"

#include <limits>

#include "game/shop/ShopItems.h"
#include "game/shop/animationsetting.h"
#include "platform/anim/Animator.h"
#include "platform/core/Collider.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

// Runs the shop from its scene data, with saved progress as both input and result. Open() prepares
// the balance and loads the scene; the tests then page, buy or play through the shop object or by
// pressing buttons, and compare what shows with what was stored. Time passed to Advance is
// unscaled, while the robot's show runs at the shop's 0.7 speed, so waits are longer than the
// show's own times.
class ShopTest : public testing::SceneFixture {
 protected:
  void Open(int coins = 0) {
    // Written before the load, so the shop starts with this balance. With 0 the key is left
    // untouched.
    if (coins) Prefs().SetInt("Score", coins);
    Load("Shop");
    Frames(1);
  }
  inapppurchase11& Shop() { return The<inapppurchase11>(); }
  /// The shop's own choice of what shows; the robot's intro hides the whole group a while.
  bool Button(const char* name) { return At(std::string("Canvas/Btns/") + name).IsActiveSelf(); }
  void Page(int times) {
    for (int i = 0; i < times; ++i) times > 0 ? Shop().NextItem() : Shop().PreviousItem();
  }
};

TEST_F(ShopTest, FirstLaunchOwnsRobotZeroWithPlayAndNoPreviousButton) {
  Prefs().SetInt("itemT1", 0);  // whatever it held, opening the shop owns the first robot again
  Open();
  EXPECT_EQ(Prefs().GetInt("itemT1", -1), 1);
  EXPECT_FALSE(Prefs().HasKey("itemT2"));
  EXPECT_TRUE(Shown("Robots/T1"));
  EXPECT_FALSE(Shown("Robots/T2"));
  for (const char* preview : {"Previews/Car1", "Previews/Bee1", "Previews/Bike1"})
    EXPECT_TRUE(Shown(preview)) << preview;
  EXPECT_FALSE(Shown("Previews/Car2"));
  EXPECT_TRUE(Button("select_txt"));
  EXPECT_FALSE(Button("price"));
  EXPECT_FALSE(Button("BuyButton"));
  EXPECT_FALSE(Button("Left_btn"));
  EXPECT_FLOAT_EQ(world_.GetTimeScale(), 0.7f);
  // The whole group is hidden here although select_txt above reads as active: Button() looks at
  // the object's own flag, Shown() also counts its parents.
  EXPECT_FALSE(Shown("Canvas/Btns"));
  // 1.7 / 0.7 is about 2.43 s, so 2.5 s is just enough.
  Advance(2.5);  // the robot's intro keeps the buttons hidden for 1.7 s of slowed time
  EXPECT_TRUE(Shown("Canvas/Btns/PlayButton"));
  EXPECT_TRUE(Button("Right_btn"));
  EXPECT_FALSE(Button("Left_btn"));
  EXPECT_FALSE(Shown("Canvas/ILock"));
  EXPECT_EQ(TextAt("Canvas/Coins/TotalCoins"), "0");
}

TEST_F(ShopTest, AnUnownedRobotShowsItsPriceTheLockAndBuy) {
  Open();
  Shop().NextItem();
  Advance(3);
  EXPECT_TRUE(Shown("Robots/T2"));
  EXPECT_FALSE(Shown("Robots/T1"));
  EXPECT_TRUE(Shown("Previews/Bike2"));
  EXPECT_FALSE(Shown("Previews/Bike1"));
  EXPECT_TRUE(Button("BuyButton"));
  EXPECT_FALSE(Button("PlayButton"));
  EXPECT_TRUE(Button("price"));
  EXPECT_EQ(TextAt("Canvas/Btns/price"), "500");
  EXPECT_FALSE(Button("select_txt"));
  EXPECT_TRUE(Shown("Canvas/ILock"));
  EXPECT_TRUE(Button("Left_btn"));
  EXPECT_NEAR(At("Robots/T2").GetTransform().GetEulerAngles().y, 115, 0.01);
}

TEST_F(ShopTest, PagingPastEitherEndDoesNothing) {
  Open();
  Shop().PreviousItem();
  EXPECT_EQ(Shop().currentItem, 0);
  EXPECT_TRUE(Shown("Robots/T1"));
  // From index 0 this reaches 3, the last robot; the extra NextItem below must leave it there.
  Page(3);
  EXPECT_EQ(Shop().currentItem, 3);
  Shop().NextItem();
  EXPECT_EQ(Shop().currentItem, 3);
  EXPECT_TRUE(Shown("Robots/T4"));
  EXPECT_TRUE(Shown("Previews/Car4"));
  Advance(3);
  EXPECT_FALSE(Button("Right_btn"));
  EXPECT_TRUE(Button("Left_btn"));
}

TEST_F(ShopTest, ABalanceBelowThePriceOpensTheDialogAndWritesNothing) {
  Open(499);
  Shop().NextItem();
  // Taken after paging, so a difference later could only come from Buy. Comparing all entries also
  // catches a write to an unrelated key.
  const auto before = Prefs().Entries();
  Shop().Buy();
  EXPECT_TRUE(Shown("Canvas/Buy_canvas"));
  EXPECT_EQ(Prefs().Entries(), before);
  EXPECT_TRUE(Button("BuyButton"));
  Advance(3);
  Press("Canvas/Buy_canvas/OkButton");
  EXPECT_FALSE(Shown("Canvas/Buy_canvas"));
}

TEST_F(ShopTest, ABalanceEqualToThePriceBuysAndLeavesZero) {
  Open(500);
  Shop().NextItem();
  // Paging starts the new robot's intro, which hides the button group again; the press has to wait
  // until it is back.
  Advance(3);
  Press("Canvas/Btns/BuyButton");
  EXPECT_EQ(Prefs().GetInt("Score", -1), 0);
  EXPECT_EQ(Prefs().GetInt("itemT2", 0), 1);
  EXPECT_FALSE(Shown("Canvas/Buy_canvas"));
  EXPECT_TRUE(Button("PlayButton"));
  EXPECT_FALSE(Button("BuyButton"));
  EXPECT_TRUE(Button("select_txt"));
  EXPECT_FALSE(Button("price"));
  // Holds the index of the robot bought, which Play falls back on when the robot shown is not
  // owned.
  EXPECT_EQ(Shop().BuyItem, 1);
  // The buttons change within the purchase, but the coin text is read after a frame.
  Frames(1);
  EXPECT_EQ(TextAt("Canvas/Coins/TotalCoins"), "0");
  EXPECT_FALSE(Shown("Canvas/ILock"));
}

TEST_F(ShopTest, PlayTakesTheShownOwnedRobotElseTheOneBoughtLast) {
  // The numbers are robot indices counted from 0, and a buy of -1 means no purchase. inPlay is the
  // index Play must store.
  struct Case {
    const char* what;
    int coins, buy, show, inPlay;
  } cases[] = {
      {"owned robot shown", 0, -1, 0, 0},
      {"nothing bought, unowned shown", 0, -1, 3, 0},
      {"robot 2 bought, unowned robot 3 shown", 1500, 2, 3, 2},
      {"robot 2 bought and shown", 1500, 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh store for each case; otherwise a robot bought in one would still be owned in the
    // next.
    world_.SetPrefs(std::make_unique<engine::MemoryPrefStore>());
    Open(c.coins);
    if (c.buy >= 0) {
      Page(c.buy);
      Shop().Buy();
      // Index 2 is the object T3, hence this key.
      ASSERT_EQ(Prefs().GetInt("itemT3", 0), 1);
    }
    while (Shop().currentItem < c.show) Shop().NextItem();
    while (Shop().currentItem > c.show) Shop().PreviousItem();
    // A value other than 0, so that the reset by Play can be seen.
    Prefs().SetInt("LevelAns", 2);
    Shop().Play();
    EXPECT_EQ(Prefs().GetInt("CurrentItemInPlay", -1), c.inPlay);
    EXPECT_EQ(Prefs().GetInt("LevelAns", -1), 0);
    EXPECT_FLOAT_EQ(world_.GetTimeScale(), 1);
    // Play stores its values and restores the speed at once, but the new scene is there only after
    // a frame.
    Frames(1);
    EXPECT_EQ(world_.GetSceneName(), "LoadingLevelManager");
  }
}

TEST_F(ShopTest, BackLeadsToTheMenuAtFullSpeed) {
  Open();
  Advance(3);
  Press("Canvas/BackButton");
  EXPECT_FLOAT_EQ(world_.GetTimeScale(), 1);
  Frames(1);
  EXPECT_EQ(world_.GetSceneName(), "LoadingMainMenu");
}

TEST_F(ShopTest, PagingBackClearsTheLiveEffectsAndReplaysTheShow) {
  Open();
  // The effect is due after 3.2 / 0.7, about 4.57 s. At 5 s the show has run 3.5 s, well before
  // the effect ends at 5.2 s of show time.
  Advance(5);  // robot 0's first attack effect is out (1.7 + 0.5 + 1 s of slowed time)
  ASSERT_FALSE(world_.FindAllWithTag("Explode").empty());
  Shop().NextItem();
  engine::Animator& robot = *At("Robots/T1").GetComponent<engine::Animator>();
  // The first show has already reached Attack1, so the state name alone would not prove a replay;
  // the play count has to grow too.
  const int plays = robot.PlayCount();
  Shop().PreviousItem();
  Frames(1);
  EXPECT_TRUE(world_.FindAllWithTag("Explode").empty()) << "the effects still alive go before the replay";
  EXPECT_FALSE(At("Robots/T1").GetComponent<engine::Collider>()->IsEnabled());
  // Half a second of slowed time is about 0.71 s here, with a small margin added.
  Advance(0.5 / 0.7 + 0.05);
  EXPECT_EQ(robot.CurrentState(), "Attack1");
  EXPECT_GT(robot.PlayCount(), plays);
}

// Checks the purchase rule alone, without a scene. A price is subtracted, so -50 turns 100 into
// 150, and the sum stops at the int32 limit: the lowest price cannot even be negated within int32,
// yet must end at the maximum. A refused purchase leaves the balance as it was and the robot
// unowned.
TEST(ShopItems, PricesOfZeroOrLessAreGiftsThatNeverWrap) {
  struct Case {
    int32_t balance, price, after;
    bool bought;
  } cases[] = {
      {499, 500, 499, false},
      {500, 500, 0, true},
      {0, 0, 0, true},
      {100, -50, 150, true},
      {std::numeric_limits<int32_t>::max() - 10, -50, std::numeric_limits<int32_t>::max(), true},
      {5, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    engine::MemoryPrefStore store;
    store.SetInt("Score", c.balance);
    // Only the object's name matters here: T2 gives the key itemT2.
    auto robot = engine::GameObject::CreateDetached("T2");
    EXPECT_EQ(shop::TryBuy(store, *robot, c.price), c.bought);
    EXPECT_EQ(store.GetInt("Score"), c.after);
    EXPECT_EQ(store.GetInt("itemT2"), c.bought ? 1 : 0);
  }
}

}  // namespace
}  // namespace game
