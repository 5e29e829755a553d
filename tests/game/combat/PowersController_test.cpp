// The pick-up power buttons: their press counters, and the pick-ups and the snow zone that
// reveal and hide them.

#include "game/combat/PowersController.h"

#include "game/combat/FireBallPower.h"
#include "game/combat/FireFlamePower.h"
#include "game/combat/LightPower.h"
#include "game/combat/Snow_Power.h"
#include "tests/game/forms/PlayFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;

// Drives the press counters and the pick-ups that reveal the same buttons. SetUp gives the
// controller three inactive buttons and a sound for each. The pick-up tests hand the controller's
// own button reference to the pick-up component, so a touch changes the very object the controller
// holds. The counter test calls the controller directly, while the others set an overlap or queue
// a collision and need a physics step before anything can change.
class PowersControllerTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    counters_ = &Object("Powers").AddComponent<PowersController>();
    counters_->FireButton = &Hidden("FireButton");
    counters_->FireBallButton = &Hidden("FireBallButton");
    counters_->MegicSpellButton = &Hidden("MegicSpellButton");
    counters_->Sound_Fire = &Sound("Sound_Fire");
    counters_->Sound_FireBall = &Sound("Sound_FireBall");
    counters_->Sound_Spell = &Sound("Sound_Spell");
  }
  PowersController* counters_ = nullptr;
};

TEST_F(PowersControllerTest, EachButtonGoesOnThePressAfterItsLimit) {
  struct Case {
    void (*press)(PowersController&);
    std::string button, sound;
    int pressesShown;
  } cases[] = {{[](PowersController& c) { c.FireBall_Power(); }, "FireBallButton", "Sound_FireBall", 2},
               {[](PowersController& c) { c.Fire_Power(); }, "FireButton", "Sound_Fire", 2},
               {[](PowersController& c) { c.MegicSpell_Power(); }, "MegicSpellButton", "Sound_Spell", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    GameObject& button = *First(c.button);
    engine::AudioSource& sound = *First(c.sound)->FindComponent<engine::AudioSource>();
    for (int press = 1; press <= c.pressesShown; ++press) {
      c.press(*counters_);
      // The button starts hidden, so on press 1 this also shows that a press within the limit
      // switches it on.
      EXPECT_TRUE(button.IsActiveSelf()) << "press " << press;
      EXPECT_EQ(sound.PlayCount(), press);
    }
    // The press past the limit, the third for the two fire buttons and the eighth for the spell,
    // hides the button and plays nothing.
    c.press(*counters_);
    EXPECT_FALSE(button.IsActiveSelf());
    EXPECT_EQ(sound.PlayCount(), c.pressesShown);
    // A pick-up shows it again; the counter is past its limit, so the next press hides it.
    button.SetActive(true);
    c.press(*counters_);
    EXPECT_FALSE(button.IsActiveSelf());
    EXPECT_EQ(sound.PlayCount(), c.pressesShown);
  }
  // Presses past the limit are counted too: 2 + 1 + 1 = 4 for the fire buttons and 7 + 1 + 1 = 9
  // for the spell. Hiding a button does not reset its counter.
  EXPECT_EQ(counters_->fireBall, 4);
  EXPECT_EQ(counters_->fire, 4);
  EXPECT_EQ(counters_->spell, 9);
}

TEST_F(PowersControllerTest, PickUpsRevealTheirButtonsForTheFormsTheyAccept) {
  struct Case {
    const char* tag;
    bool fireBall, flame;
  } cases[] = {{"Player", true, true}, {"Player1", true, true}, {"p2", true, true}, {"Enemy", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // The cases share both buttons, so they are hidden again here; otherwise a button left on by
    // an accepted form would make the refused one fail.
    counters_->FireBallButton->SetActive(false);
    counters_->FireButton->SetActive(false);
    GameObject& form = Object(std::string("Form") + c.tag, c.tag);
    engine::Collider& body = Body(form);
    GameObject& ball = Object("FireBallPickUp");
    ball.AddComponent<FireBallPower>().FireBallButton = counters_->FireBallButton;
    GameObject& flame = Object("FlamePickUp");
    flame.AddComponent<FireFlamePower>().Btn_FireAttack = counters_->FireButton;
    // Accepted pick-ups are destroyed during the case, and these references show it by turning
    // false.
    Ref<GameObject> ballRef = &ball, flameRef = &flame;
    world_.SetOverlap(Trigger(ball), body, true);
    world_.SetOverlap(Trigger(flame), body, true);
    StepOnce();
    EXPECT_EQ(counters_->FireBallButton->IsActiveSelf(), c.fireBall);
    EXPECT_EQ(counters_->FireButton->IsActiveSelf(), c.flame);
    if (c.fireBall) {
      // The buttons appear at the touch but the pick-ups stay for another 0.2 s. The checks at
      // 0.18 and 0.22 s stand on either side of that moment.
      Advance(0.18);
      EXPECT_TRUE(ballRef);
      Advance(0.04);  // 0.2 s after the touch
      EXPECT_FALSE(ballRef);
      EXPECT_FALSE(flameRef);
    } else {
      // Five times the delay after which a taken pick-up goes, so a late removal would be seen as
      // well.
      Advance(1);
      EXPECT_TRUE(ballRef);
      EXPECT_TRUE(flameRef);
    }
    world_.Destroy(form);
    Frames(1);
  }
}

TEST_F(PowersControllerTest, TheMagicSpellIsTakenByTheRobotOnFootOnly) {
  GameObject& spell = Object("SpellPickUp");
  spell.AddComponent<LightPower>().MegicSpellButton = counters_->MegicSpellButton;
  // A solid collider, not a trigger: this pick-up answers to collisions, which are queued one by
  // one instead of being set as an overlap.
  engine::Collider& solid = spell.AddComponent<engine::Collider>();
  GameObject& car = Object("Car", "Player1");
  world_.QueueCollision(solid, Body(car));
  StepOnce();
  EXPECT_FALSE(counters_->MegicSpellButton->IsActiveSelf());
  // The refused car must leave the pick-up usable, because the robot takes the same object next.
  // When taken it is deactivated, not destroyed, so the plain reference stays valid.
  EXPECT_TRUE(spell.IsActiveSelf());
  GameObject& robot = Object("Robot", "Player");
  world_.QueueCollision(solid, Body(robot));
  StepOnce();
  EXPECT_TRUE(counters_->MegicSpellButton->IsActiveSelf());
  EXPECT_FALSE(spell.IsActiveSelf());
}

TEST_F(PowersControllerTest, LeavingTheSnowZoneBringsTheWeaponBack) {
  GameObject& snowButton = Hidden("SnowButton");
  GameObject& weapon = Object("WeaponButton");
  GameObject& zone = Object("SnowZone");
  auto& snow = zone.AddComponent<Snow_Power>();
  snow.Snow_Button = &snowButton;
  snow.Weapon = &weapon;
  engine::Collider& area = Trigger(zone);
  GameObject& robot = Object("Robot", "Player");
  engine::Collider& body = Body(robot);
  world_.SetOverlap(area, body, true);
  StepOnce();  // enter only: the zone acts on stay
  EXPECT_FALSE(snowButton.IsActiveSelf());
  // The second step with the overlap still set is the first to report a stay, and that is what
  // swaps the weapon button for the snow button.
  StepOnce();
  EXPECT_TRUE(snowButton.IsActiveSelf());
  EXPECT_FALSE(weapon.IsActiveSelf());
  world_.SetOverlap(area, body, false);
  StepOnce();
  EXPECT_FALSE(snowButton.IsActiveSelf());
  EXPECT_TRUE(weapon.IsActiveSelf());

  // A vehicle form in the zone changes nothing.
  GameObject& car = Object("Car", "Player1");
  world_.SetOverlap(area, Body(car), true);
  // Several frames, so that the car gets past its enter and a stay would have had time to act.
  Frames(5);
  EXPECT_FALSE(snowButton.IsActiveSelf());
  EXPECT_TRUE(weapon.IsActiveSelf());
}

}  // namespace
}  // namespace game
