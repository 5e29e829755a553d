// The main menu's showcase: the parade of characters, the self-hiding buttons, start animations.

#include "game/shop/AnimatingCharactersMainMenu.h"
#include "game/shop/click.h"
#include "game/shop/click1.h"
#include "game/shop/click2.h"
#include "game/shop/playAnimation.h"
#include "tests/game/SceneFixture.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

// Checks the main menu's showcase both in the real Main_Scene and in small worlds built in code.
// Scene tests step to exact times or press buttons by path and then read which objects are
// visible; the others call the behaviours directly. The three button types share one templated
// check because they have the same members and press count.
class ShowcaseTest : public testing::SceneFixture {
 protected:
  // Joins the indices of the visible characters in ascending order, so "23" means that only
  // characters 2 and 3 stand and "" that none do.
  std::string Standing() {
    std::string out;
    for (int i = 0; i < 9; ++i) {
      if (Shown("Showcase/Character" + std::to_string(i))) out += std::to_string(i);
    }
    return out;
  }
};

TEST_F(ShowcaseTest, TheParadeShowsEachPairInTurnAndEndsWithTheLastThree) {
  Prefs().SetInt("Name", 1);
  Load("Main_Scene");
  Frames(1);
  const double start = world_.GetTime();
  EXPECT_EQ(Standing(), "");
  struct Step {
    double at;
    const char* before;
    const char* after;
  } steps[] = {{0.5, "", "01"}, {4.0, "01", "23"}, {9.5, "23", "45"}, {16.0, "45", "678"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    // Each change is checked one frame before and at its time, which also shows that the old group
    // leaves in the frame the new one appears.
    testing::RunUntil(world_, start, s.at - 1.0 / 60);
    EXPECT_EQ(Standing(), s.before);
    testing::RunUntil(world_, start, s.at);
    EXPECT_EQ(Standing(), s.after);
  }
  // Long after the last step at 16 s the final three still stand, so the parade does not start
  // over.
  testing::RunUntil(world_, start, 40);
  EXPECT_EQ(Standing(), "678");
  EXPECT_EQ(At("Showcase/Character7").GetComponent<engine::Animator>()->CurrentState(), "Wave");
}

template <class T>
void ThreePressesHide() {
  engine::World world;
  engine::GameObject& bubble = world.CreateObject("Bubble");
  auto& button = world.CreateObject("Presser").AddComponent<T>();
  button.Button = &bubble;
  // The second round shows that the count returned to 0 on hiding and that the button can be used
  // again.
  for (int round = 0; round < 2; ++round) {
    button.clickshlick();
    button.clickshlick();
    EXPECT_TRUE(bubble.IsActiveSelf()) << T::kTypeName << " round " << round;
    EXPECT_EQ(button.Lalala, 2);
    button.clickshlick();
    EXPECT_FALSE(bubble.IsActiveSelf()) << T::kTypeName << " round " << round;
    EXPECT_EQ(button.Lalala, 0);
    bubble.SetActive(true);  // the scene shows it again: three more presses
  }
}

TEST(SelfHidingButtons, ThreePressesHideTheButtonAndTheCountStartsAgain) {
  ThreePressesHide<click>();
  ThreePressesHide<click1>();
  ThreePressesHide<click2>();
}

TEST_F(ShowcaseTest, TheMenusTipBubbleGoesAfterThreePresses) {
  Prefs().SetInt("Name", 1);
  Load("Main_Scene");
  Advance(3);
  Press("Canvas/TipBubble");
  Press("Canvas/TipBubble");
  EXPECT_TRUE(Shown("Canvas/TipBubble"));
  Press("Canvas/TipBubble");
  EXPECT_FALSE(Shown("Canvas/TipBubble"));
}

TEST(playAnimation, PlaysItsStateWhenItStarts) {
  engine::World world;
  engine::GameObject& o = world.CreateObject("Dancer");
  auto& animator = o.AddComponent<engine::Animator>();
  o.AddComponent<playAnimation>().AnimationNamed = "Wave";
  // Adding the component plays nothing yet; the state plays in the first frame, which leaves time
  // to set its name after adding.
  EXPECT_EQ(animator.PlayCount(), 0);
  world.Frame();
  EXPECT_EQ(animator.CurrentState(), "Wave");
  EXPECT_EQ(animator.PlayCount(), 1);
}

}  // namespace
}  // namespace game
