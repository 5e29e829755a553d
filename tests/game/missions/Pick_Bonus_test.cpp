// The bonus pick-up: a "Bonus" touched shows its picture and matures 0.7 s later.

#include "game/missions/Pick_Bonus.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/GameTypes.h"
#include "platform/core/Collider.h"
#include "platform/core/World.h"
#include "tests/support/WorldFixture.h"

namespace game {
namespace {

using engine::GameObject;

// Runs the pick-up component on a hand-built robot and judges it by the picture and the static
// adding flag. SetUp makes the robot a kinematic trigger and hides the picture; Thing then sets
// down a tagged object that already overlaps it, so the next frame's physics step delivers the
// contact. Since adding is static, a value left by one test reaches the next, and each test runs a
// first frame to let the component's start clear it.
class Pick_BonusTest : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    player_ = &world_.CreateObject("Robot");
    playerCollider_ = &player_->AddComponent<engine::Collider>();
    playerCollider_->isTrigger = true;
    player_->AddComponent<engine::Rigidbody>().isKinematic = true;
    image_ = &world_.CreateObject("BonusImage");
    image_->SetActive(false);
    pick_ = &player_->AddComponent<Pick_Bonus>();
    pick_->BonusImage = image_;
  }

  GameObject& Thing(const std::string& tag) {
    GameObject& thing = world_.CreateObject(tag + "Thing");
    thing.SetTag(tag);
    engine::Collider& c = thing.AddComponent<engine::Collider>();
    world_.SetOverlap(c, *playerCollider_, true);
    return thing;
  }

  GameObject* player_ = nullptr;
  engine::Collider* playerCollider_ = nullptr;
  GameObject* image_ = nullptr;
  Pick_Bonus* pick_ = nullptr;
};

TEST_F(Pick_BonusTest, ABonusTouchedMaturesAfterSevenTenthsOfASecond) {
  Pick_Bonus::adding = true;
  world_.Frame();
  EXPECT_FALSE(Pick_Bonus::adding);  // cleared when the pick-up starts

  // The Ref tests false once its object is destroyed, where a plain pointer would dangle.
  engine::Ref<GameObject> bonus = &Thing("Bonus");
  world_.Frame();  // the contact reaches the trigger with the physics step, the bonus goes
  EXPECT_FALSE(bonus);
  EXPECT_TRUE(image_->IsActiveSelf());
  Advance(0.68);
  EXPECT_FALSE(Pick_Bonus::adding);
  Advance(0.02);
  EXPECT_TRUE(Pick_Bonus::adding);
  EXPECT_TRUE(image_->IsActiveSelf());
  Advance(0.5);
  EXPECT_FALSE(image_->IsActiveSelf());
}

TEST_F(Pick_BonusTest, OtherThingsAreNotPickedUp) {
  world_.Frame();
  engine::Ref<GameObject> coin = &Thing("Coin");
  // A whole second outlasts the 0.7 s delay, so a coin wrongly taken would have shown by now.
  Advance(1);
  EXPECT_TRUE(coin);
  EXPECT_FALSE(image_->IsActiveSelf());
  EXPECT_FALSE(Pick_Bonus::adding);
}

}  // namespace
}  // namespace game
