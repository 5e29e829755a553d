// A shop robot's show: the intro, then each attack with its animation, effect and sound, the
// collider off while an attack plays and on in the pauses; a replay clears the live effects.

#include "game/shop/animationsetting.h"

#include "platform/anim/Animator.h"
#include "platform/core/Collider.h"
#include "tests/game/shop/ShopFixture.h"

namespace game {
namespace {

using testing::RunUntil;

// Plays one robot's show on a simulated clock and checks what can be seen or heard at chosen
// moments. SetUp builds the robot with three attacks, runs one frame so the show begins, and keeps
// that time in start_. The tests then move the world with RunUntil to offsets from start_ and read
// the animator, the collider, the buttons and the effects, while Sounds() tells how many attacks
// have fired.
class AnimationSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Template effect = testing::EffectTemplate(world_);
    robot_ = &world_.CreateObject("T1");
    collider_ = &robot_->AddComponent<engine::Collider>();
    animator_ = &robot_->AddComponent<engine::Animator>();
    buttons_ = &world_.CreateObject("Btns");
    engine::GameObject& muzzle = world_.CreateObject("Muzzle", robot_);
    muzzle.GetTransform().SetLocalPosition({0, 1, 2});
    show_ = &robot_->AddComponent<animationsetting>();
    show_->A1 = "Intro";
    show_->Btns = buttons_;
    show_->Player1 = robot_;
    // The lists run in parallel: entry i of each one belongs to attack i, so they must keep the
    // same length. The delay of 1 s is what puts each effect one second after its attack begins.
    for (int i = 0; i < 3; ++i) {
      show_->special_attack_particle.push_back(effect);
      show_->particle_location.push_back(engine::Ref<engine::GameObject>(&muzzle));
      auto& sound = world_.CreateObject("Sound" + std::to_string(i), robot_).AddComponent<engine::AudioSource>();
      show_->particle_sounds.push_back(engine::Ref<engine::AudioSource>(&sound));
      show_->special_attack_animation_name.push_back("Attack" + std::to_string(i + 1));
      show_->particle_delay.push_back(1.0f);
    }
    world_.Frame();  // the start
    // Read after the first frame, because the show begins in it and every checkpoint below counts
    // from here.
    start_ = world_.GetTime();
  }
  // Sums over all sources, so a total of i means i attacks have sounded; a skipped or doubled
  // sound shifts it.
  int Sounds() {
    int n = 0;
    for (const auto& s : show_->particle_sounds) n += s->PlayCount();
    return n;
  }

  engine::World world_;
  engine::GameObject* robot_ = nullptr;
  engine::GameObject* buttons_ = nullptr;
  engine::Collider* collider_ = nullptr;
  engine::Animator* animator_ = nullptr;
  animationsetting* show_ = nullptr;
  double start_ = 0;
};

TEST_F(AnimationSettingTest, ThreeAttacksOfOneSecondTakeElevenSecondsAfterTheIntro) {
  EXPECT_EQ(animator_->CurrentState(), "Intro");
  EXPECT_FALSE(buttons_->IsActiveSelf());
  EXPECT_FALSE(collider_->IsEnabled());
  // One frame before the edge and then the edge itself: the pair pins the change to a single frame
  // of 1/60 s.
  RunUntil(world_, start_, 1.7 - 1.0 / 60);
  EXPECT_FALSE(buttons_->IsActiveSelf());
  RunUntil(world_, start_, 1.7);
  EXPECT_TRUE(buttons_->IsActiveSelf());
  EXPECT_TRUE(show_->animation_check);

  // Attack i starts at 1.7 + 0.5 + 3.5 i; its effect comes 1 s later; the pause lasts 2.5 s.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // For i = 2 this is 2.2 + 7 = 9.2, so the effect is due at 10.2 and the pause ends at 12.7.
    const double attack = 2.2 + 3.5 * i;
    RunUntil(world_, start_, attack + 1 - 1.0 / 60);
    EXPECT_EQ(animator_->CurrentState(), "Attack" + std::to_string(i + 1));
    EXPECT_FALSE(collider_->IsEnabled()) << "off while the attack plays";
    EXPECT_EQ(Sounds(), i);
    RunUntil(world_, start_, attack + 1);
    EXPECT_TRUE(collider_->IsEnabled()) << "on during the pause";
    EXPECT_EQ(Sounds(), i + 1);
    ASSERT_GE(testing::Effects(world_), 1);
    // Effects come 3.5 s apart and live 2 s, so the one found here belongs to this attack. Its z
    // of 2 comes from the muzzle's local position (0, 1, 2) under the robot.
    const engine::Vec3 at = world_.FindAllWithTag("Explode").back()->GetTransform().GetPosition();
    EXPECT_NEAR(at.z, 2, 1e-4);
    RunUntil(world_, start_, attack + 3.5 - 2.0 / 60);
    EXPECT_TRUE(collider_->IsEnabled());
  }
  // 1.7 + 11 = 12.7 s: the show is over and does not come back by itself.
  RunUntil(world_, start_, 30);
  EXPECT_EQ(Sounds(), 3);
  EXPECT_TRUE(collider_->IsEnabled());
  EXPECT_EQ(testing::Effects(world_), 0) << "each effect goes 2 s after it came";
}

TEST_F(AnimationSettingTest, AReplayRemovesTheLiveEffectsFirst) {
  // The first effect is due at 1.7 + 0.5 + 1 = 3.2 and lives until 5.2, so it would still be there
  // without the clearing.
  RunUntil(world_, start_, 3.3);  // the first effect is out
  ASSERT_EQ(testing::Effects(world_), 1);
  show_->Destroy_particles();
  show_->animationPlay();
  world_.Frame();
  EXPECT_EQ(testing::Effects(world_), 0);
  EXPECT_FALSE(collider_->IsEnabled());
  // The replay was asked for before the last frame, so that frame's 1/60 s is taken off again. The
  // replay has no 1.7 s intro: its first effect is due after 0.5 + 1 s.
  const double replay = world_.GetTime() - 1.0 / 60;
  RunUntil(world_, replay, 0.5 + 1);
  EXPECT_EQ(testing::Effects(world_), 1) << "the replay's first attack is out";
}

}  // namespace
}  // namespace game
