// Melee weapons: touching a pick-up, picking it (the swap drops the old weapon where the new one
// lay), dropping at the robot's feet, and pick-ups of no weapon.

#include "game/combat/Weapon_handling.h"

#include "game/combat/Weapon_Number.h"
#include "tests/game/RealPlayScene.h"
#include "tests/game/forms/PlayFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::MeleeManager;
using engine::Ref;
using engine::Vec3;

// Builds a robot rig by hand, with five weapons as its children and a pick-up template for each,
// and drives Weapon_handling through its fields and calls. A contact set by hand plus one physics
// step makes the handler note the pick-up, and pick() then acts on what was noted, so a test lays
// a pick-up before it picks. Destruction is checked a frame after the pick, and the drop button
// after a further physics step. The last test repeats a pick in the play scene, through its real
// button.
class Weapon_handlingTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    rig_ = &Object("Robot", "Player");
    rig_->GetTransform().SetPosition({3, 0, 4});
    rigTrigger_ = &Body(*rig_);
    rigTrigger_->isTrigger = true;
    manager_ = &rig_->AddComponent<MeleeManager>();
    hands_ = &rig_->AddComponent<Weapon_handling>();
    // The handler keeps its slots as separate fields, so these arrays of pointers let one loop
    // fill them. Index n - 1 belongs to weapon n: n = 5 fills Weapon5 and Instenatiate5.
    Ref<engine::MeleeWeapon>* weapons[] = {&hands_->Weapon1, &hands_->Weapon2, &hands_->Weapon3, &hands_->Weapon4,
                                           &hands_->Weapon5};
    engine::Template* pickUps[] = {&hands_->Instenatiate1, &hands_->Instenatiate2, &hands_->Instenatiate3,
                                   &hands_->Instenatiate4, &hands_->Instenatiate5};
    for (int n = 1; n <= 5; ++n) {
      *weapons[n - 1] = &Object("Weapon" + std::to_string(n), "Weapon", rig_).AddComponent<engine::MeleeWeapon>();
      *pickUps[n - 1] = MakeTemplate("PickUp" + std::to_string(n));
    }
    hands_->Pick = &Hidden("PickButton");
    hands_->DropButton = &Hidden("DropButton");
    // The first test expects every weapon hidden straight after this frame, so the handler must
    // have its slots, buttons and manager assigned before it runs.
    Frames(1);
  }

  /// A pick-up of weapon `number` lying at `at`, the rig touching it.
  Ref<GameObject> LyingAt(int number, Vec3 at) {
    // The contact is declared through SetOverlap, so `at` need not be near the rig; it matters
    // only as the place the handler remembers.
    GameObject& o = Object("Lying" + std::to_string(number), "Weapon");
    o.GetTransform().SetPosition(at);
    o.AddComponent<Weapon_Number>().Number = number;
    engine::Collider& c = o.AddComponent<engine::Collider>();
    world_.SetOverlap(c, *rigTrigger_, true);
    // The contact is delivered in this step. The returned Ref turns false once the object is
    // destroyed, which is how the tests see that a pick-up was taken.
    StepOnce();
    return &o;
  }
  bool Shown(int n) { return First("Weapon" + std::to_string(n))->IsActiveSelf(); }
  // Weapons are numbered from 1, so a `held` of 0 matches none and expects all five hidden.
  void ExpectOnly(int held) {
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(Shown(n), n == held) << "weapon " << n;
  }

  GameObject* rig_ = nullptr;
  engine::Collider* rigTrigger_ = nullptr;
  MeleeManager* manager_ = nullptr;
  Weapon_handling* hands_ = nullptr;
};

TEST_F(Weapon_handlingTest, StartsEmptyHandedAndTouchingShowsThePickButton) {
  ExpectOnly(0);
  Ref<GameObject> lying = LyingAt(5, {7, 0, 1});
  EXPECT_TRUE(hands_->Pick->IsActiveSelf());
  EXPECT_EQ(hands_->WeaponNumber, 5);
  EXPECT_EQ(hands_->DestroyWeapon.get(), lying.get());
  // The rig stands at x = 3, so 7 can only be the pick-up's own position.
  EXPECT_NEAR(hands_->WeaponPosition.x, 7, 1e-4);
  world_.SetOverlap(*lying->FindComponent<engine::Collider>(), *rigTrigger_, false);
  StepOnce();
  EXPECT_FALSE(hands_->Pick->IsActiveSelf());
}

TEST_F(Weapon_handlingTest, AnEmptyHandedPickSpawnsNothing) {
  Ref<GameObject> lying = LyingAt(5, {7, 0, 1});
  hands_->pick();
  ExpectOnly(5);
  EXPECT_EQ(manager_->rightWeapon.get(), hands_->Weapon5.get());
  EXPECT_TRUE(hands_->holdWeapon);
  EXPECT_EQ(hands_->CurrentWeapon, 5);
  Frames(1);
  EXPECT_FALSE(lying);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Count("PickUp" + std::to_string(n)), 0);
  StepOnce();
  EXPECT_TRUE(hands_->DropButton->IsActiveSelf());
}

TEST_F(Weapon_handlingTest, PickingAnotherWeaponDropsTheOldOneWhereTheNewOneLay) {
  LyingAt(2, {1, 0, 1});
  hands_->pick();
  // Lets the taken pick-up be destroyed before the next one is laid, so the second pick has a
  // single contact to go by.
  Frames(1);
  LyingAt(4, {-6, 0, 2});
  hands_->pick();
  ExpectOnly(4);
  EXPECT_EQ(manager_->rightWeapon.get(), hands_->Weapon4.get());
  EXPECT_EQ(hands_->CurrentWeapon, 4);
  ASSERT_EQ(Count("PickUp2"), 1);
  // Three places are kept apart here: weapon 2 first lay at (1, 1), the rig stands at (3, 4) and
  // weapon 4 lay at (-6, 2). Only the last is right for a swap.
  Vec3 at = First("PickUp2")->GetTransform().GetPosition();
  EXPECT_NEAR(at.x, -6, 1e-4);
  EXPECT_NEAR(at.z, 2, 1e-4);
}

TEST_F(Weapon_handlingTest, DroppingLeavesTheWeaponAtTheRobotsFeet) {
  LyingAt(3, {1, 0, 1});
  hands_->pick();
  StepOnce();
  ASSERT_TRUE(hands_->DropButton->IsActiveSelf());
  hands_->Drop();
  ExpectOnly(0);
  EXPECT_FALSE(hands_->holdWeapon);
  EXPECT_EQ(hands_->CurrentWeapon, 0);
  EXPECT_EQ(manager_->rightWeapon.get(), hands_->Weapon3.get());  // the kit's reference stays
  ASSERT_EQ(Count("PickUp3"), 1);
  // Unlike a swap, a drop uses the rig's position (3, 4), not the remembered place (1, 1) where
  // weapon 3 was picked.
  Vec3 at = First("PickUp3")->GetTransform().GetPosition();
  EXPECT_NEAR(at.x, 3, 1e-4);
  EXPECT_NEAR(at.z, 4, 1e-4);
  // Drop() leaves the button as it is; the next physics step hides it, so a check made in between
  // still sees it.
  EXPECT_TRUE(hands_->DropButton->IsActiveSelf());
  StepOnce();
  EXPECT_FALSE(hands_->DropButton->IsActiveSelf());
}

TEST_F(Weapon_handlingTest, APickUpOfNoWeaponIsDestroyedAndTheHeldOneStays) {
  LyingAt(1, {1, 0, 1});
  hands_->pick();
  Frames(1);
  // The numbers just below and just above the valid range of 1 to 5.
  for (int number : {0, 6}) {
    SCOPED_TRACE(number);
    Ref<GameObject> lying = LyingAt(number, {5, 0, 5});
    hands_->pick();
    Frames(1);
    EXPECT_FALSE(lying);
    ExpectOnly(1);
    EXPECT_EQ(hands_->CurrentWeapon, 1);
    EXPECT_EQ(manager_->rightWeapon.get(), hands_->Weapon1.get());
    EXPECT_EQ(Count("PickUp1"), 0);  // the held weapon is not copied to the ground
  }
}

class WeaponPickInPlay : public RealPlayScene {};

// The taken pick-up is destroyed, and a destroyed collider sends no exit: the pick button must go
// with it, and a second press, however it comes, must not drop a copy of the weapon just taken.
TEST_F(WeaponPickInPlay, APickTakesThePickUpOnceAndThePickButtonGoes) {
  Play(1);
  StartPlaying();
  Touch("Robots/Robot1", "CombatLevel/WeaponPickUp2");
  Advance(0.1);
  ASSERT_TRUE(Shown("Canvas/RobotInput/WeaponPickButton1"));
  Press("Canvas/RobotInput/WeaponPickButton1");
  Advance(0.1);
  EXPECT_FALSE(Shown("Canvas/RobotInput/WeaponPickButton1"));
  EXPECT_TRUE(Shown("Robots/Robot1/Weapon2"));
  EXPECT_EQ(CountNamed("WeaponPickUp2"), 0);
  // Calls the handler directly because the button is hidden by now.
  Component<Weapon_handling>("Robots/Robot1").pick();
  Advance(0.1);
  EXPECT_EQ(CountNamed("WeaponPickUp2"), 0);
  EXPECT_TRUE(Shown("Robots/Robot1/Weapon2"));
  EXPECT_EQ(Component<Weapon_handling>("Robots/Robot1").CurrentWeapon, 2);
}

}  // namespace
}  // namespace game
