// Enemy hit boxes and deaths: what each attack costs, and every death counted exactly once.

#include <gtest/gtest.h>

#include "game/enemies/CarHealth_dec.h"
#include "game/enemies/Dec_health_HardEnemies.h"
#include "game/enemies/Jet_Health.h"
#include "game/enemies/Recover_Health.h"
#include "game/enemies/dec_health.h"
#include "game/enemies/parical_health.h"
#include "platform/anim/Animator.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::ParticleSystem;
using testing::EnemyFixture;

// Strikes hand-built targets with tagged colliders or particles and checks the health, flags and
// effects that remain. The four fixtures share EnemyFixture, which resets KillCounter::kill and
// OneByOne::Ok before each test because both are static and would carry over. Melee enemies are
// made inside the tests, while the monster, the car and the burning house are built in SetUp.
// Contacts are set first and act in the physics step that Hit or Particles runs. Removals show
// after a further frame, so objects such as the monster are watched through a Ref.
class EnemyHealthTest : public EnemyFixture {};

TEST_F(EnemyHealthTest, AMeleeEnemyOfOneHundredDiesOnTheSeventhHitAndCountsOnce) {
  Melee m = MakeMelee<dec_health>(100);
  // Each hit costs 15. The last would take 10 to -5, but health stops at 0.
  const float expected[] = {85, 70, 55, 40, 25, 10, 0};
  for (int hit = 0; hit < 7; ++hit) {
    EXPECT_FALSE(m.health->isDead) << "before hit " << hit + 1;
    Hit(*m.box, "E_Plane");
    EXPECT_EQ(m.health->currentHealth, expected[hit]) << "hit " << hit + 1;
  }
  EXPECT_TRUE(m.health->isDead);
  Step();  // the AI counts on its physics step
  EXPECT_EQ(KillCounter::kill, 1);
  EXPECT_TRUE(m.ai->counted);
  EXPECT_TRUE(m.ai->dead);
  Hit(*m.box, "E_Plane");
  Step();
  EXPECT_EQ(KillCounter::kill, 1);  // a dead enemy hit again counts nothing more
}

TEST_F(EnemyHealthTest, HitsCutTheHealthToAWholeNumberFirst) {
  // The fraction is dropped before the damage is taken: 37.6 becomes 37 and then 22, where plain
  // subtraction would leave 22.6.
  Melee m = MakeMelee<dec_health>(37.6f);
  Hit(*m.box, "E_Plane");
  EXPECT_EQ(m.health->currentHealth, 22);  // 37 - 15
}

TEST_F(EnemyHealthTest, SeveralCollidersOfOneEffectInOneStepEachCostButTheDeathCountsOnce) {
  Melee m = MakeMelee<dec_health>(40);
  // Colliders are charged one by one, not once per effect: 40 - 2 * 15 = 10.
  Hit(*m.box, "E_Plane", 2);
  EXPECT_EQ(m.health->currentHealth, 10);
  // Raised by hand so that the death has something to clear; it starts false, and the last check
  // would otherwise prove nothing.
  OneByOne::Ok = true;
  Hit(*m.box, "E_Plane", 5);  // five colliders at once: 10 -> 0, then 0 four times more
  EXPECT_EQ(m.health->currentHealth, 0);
  Step();
  EXPECT_EQ(KillCounter::kill, 1);
  EXPECT_FALSE(OneByOne::Ok);  // the death lets the next wave enemy in
}

TEST_F(EnemyHealthTest, OnlyAttackEffectsHurt) {
  Melee m = MakeMelee<dec_health>(100);
  // The same enemy takes all four tags in turn, so a single tag that hurt would show in the final
  // health.
  for (const char* tag : {"Player", "Weapon", "Untagged", "Rocket"}) Hit(*m.box, tag);
  EXPECT_EQ(m.health->currentHealth, 100);
}

TEST_F(EnemyHealthTest, AHardEnemyKeepsItsHealthButLosesItsFraction) {
  Melee m = MakeMelee<Dec_health_HardEnemies>(80.5f);
  Hit(*m.box, "E_Plane");
  // A hit on this enemy still writes the health back as a whole number, 80.5 to 80, but takes
  // nothing off. The thirty further contacts below confirm that it stays there.
  EXPECT_EQ(m.health->currentHealth, 80);
  for (int i = 0; i < 10; ++i) Hit(*m.box, "E_Plane", 3);
  EXPECT_EQ(m.health->currentHealth, 80);
  EXPECT_FALSE(m.health->isDead);
}

TEST_F(EnemyHealthTest, AHitBoxWithNoMeleeAIAboveItIsASceneFaultNotACrash) {
  GameObject& e = world_.CreateObject("Stray");
  engine::Collider& box = Trigger(e);
  // This hit box has neither a melee AI nor a parent. The step must return normally and no kill
  // may be counted.
  e.AddComponent<dec_health>();
  world_.Frame();
  Hit(box, "E_Plane");  // logged at the callback boundary
  EXPECT_EQ(KillCounter::kill, 0);
}

// A monster with its hit box on its own object, and named templates for the body, puff and coin it
// leaves. The tests count those names to see what a death has spawned.
class MonsterTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    monster_ = &world_.CreateObject("Monster");
    monster_->SetTag("Enemy");
    status_ = &monster_->AddComponent<engine::MonsterStatus>();
    status_->health = 50;
    status_->deathBody = TemplateOf("Corpse");
    status_->deathEffect = TemplateOf("Puff");
    status_->coin = TemplateOf("Coin");
    anim_ = &monster_->AddComponent<engine::Animator>();
    box_ = &Trigger(*monster_);
    monster_->AddComponent<parical_health>();
    // Off the origin, so a spawned object left at its default place would fail the position
    // checks.
    monster_->GetTransform().SetPosition({4, 0, 9});
    world_.Frame();
  }
  int Count(const std::string& name) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    world_.ForEachObject([&](GameObject& o) { n += o.GetName() == name; });
    return n;
  }

  GameObject* monster_ = nullptr;
  engine::MonsterStatus* status_ = nullptr;
  engine::Animator* anim_ = nullptr;
  engine::Collider* box_ = nullptr;
};

TEST_F(MonsterTest, FiftyHealthDiesOnceOnTheThirdHit) {
  OneByOne::Ok = true;
  // Each hit costs 20 here, so 50 goes to 30, then 10, and the third hit kills.
  Hit(*box_, "E_Plane");
  EXPECT_EQ(status_->health, 30);
  Hit(*box_, "E_Plane");
  EXPECT_EQ(status_->health, 10);
  EXPECT_EQ(KillCounter::kill, 0);
  EXPECT_EQ(anim_->CurrentState(), "KB_Hit_m_LowLeft_Weak");
  // Taken before the fatal step, since the monster is gone a frame after it.
  engine::Ref<GameObject> monster = monster_;
  // Both contacts arrive before the monster is removed, so the second finds it already dead and
  // must not count or spawn again.
  Hit(*box_, "E_Plane", 2);  // the third and a fourth in the same step
  EXPECT_EQ(KillCounter::kill, 1);
  EXPECT_FALSE(OneByOne::Ok);
  world_.Frame();
  EXPECT_FALSE(monster);  // removed
  EXPECT_EQ(Count("Corpse"), 1);
  EXPECT_EQ(Count("Puff"), 1);
  EXPECT_EQ(Count("Coin"), 1);
}

TEST_F(MonsterTest, ItsBodyEffectAndCoinStandWhereItDiedAndGoOnTime) {
  status_->Death();
  world_.Frame();
  GameObject* puff = world_.Find("Puff");
  GameObject* coin = world_.Find("Coin");
  ASSERT_NE(puff, nullptr);
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(puff->GetTransform().GetPosition(), (engine::Vec3{4, 1.5f, 9}));
  EXPECT_EQ(coin->GetTransform().GetPosition(), (engine::Vec3{4, 1, 9}));
  EXPECT_EQ(world_.Find("Corpse")->GetTransform().GetPosition(), (engine::Vec3{4, 0, 9}));
  // The puff lives 3 s: it is there at 2.9 s and gone at 3.1 s.
  Advance(2.9);
  EXPECT_EQ(Count("Puff"), 1);
  Advance(0.2);
  EXPECT_EQ(Count("Puff"), 0);
  // 2.9 + 0.2 + 16.7 = 19.8 s, just inside the coin's 20 s, and the next advance passes it. The
  // body has no such limit and remains.
  Advance(16.7);
  EXPECT_EQ(Count("Coin"), 1);
  Advance(0.3);
  EXPECT_EQ(Count("Coin"), 0);
  EXPECT_EQ(Count("Corpse"), 1);
}

TEST_F(MonsterTest, WithoutADeathBodyItGoesUncountedAndAnUntaggedOneLeavesTheWaveAlone) {
  // Two conditions are tested together: with no body template the death is neither counted nor
  // paid with a coin, and without the "Enemy" tag it leaves the wave flag raised.
  status_->deathBody = {};
  monster_->SetTag("Untagged");
  OneByOne::Ok = true;
  status_->Death();
  world_.Frame();
  EXPECT_EQ(KillCounter::kill, 0);
  EXPECT_TRUE(OneByOne::Ok);
  EXPECT_EQ(Count("Coin"), 0);
}

TEST_F(MonsterTest, ADeathRunTwiceCountsOnce) {
  status_->Death();
  // Called again before a frame can remove the monster, so the death itself has to remember that
  // it has run.
  status_->Death();
  world_.Frame();
  EXPECT_EQ(KillCounter::kill, 1);
  EXPECT_EQ(Count("Corpse"), 1);
}

// A car with a wreck and a finish point that start inactive, an intact model, and three particle
// effects stopped so that a later isPlaying can only come from the damage.
class CarHealthTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    GameObject& car = world_.CreateObject("Jeep");
    box_ = &Trigger(car);
    health_ = &car.AddComponent<CarHealth_dec>();
    health_->Current_Health = 7;  // overwritten at start
    wreck_ = &world_.CreateObject("Wreck");
    wreck_->SetActive(false);
    intact_ = &world_.CreateObject("Intact");
    finish_ = &world_.CreateObject("Finish");
    finish_->SetActive(false);
    health_->On_Object = wreck_;
    health_->Off_Object = intact_;
    health_->Finish_Point = finish_;
    health_->Smoke_Particle = &Effect("Smoke");
    health_->Fire_Particle = &Effect("Fire");
    health_->Blast_particles = &Effect("Blast");
    world_.Frame();
  }
  ParticleSystem& Effect(const std::string& name) {
    auto& p = world_.CreateObject(name).AddComponent<ParticleSystem>();
    p.Stop();  // it played as it was added
    return p;
  }

  engine::Collider* box_ = nullptr;
  CarHealth_dec* health_ = nullptr;
  GameObject* wreck_ = nullptr;
  // A Ref, unlike the other members, because the explosion destroys the intact model while the
  // wreck and the finish point are merely switched on.
  engine::Ref<GameObject> intact_;
  GameObject* finish_ = nullptr;
};

TEST_F(CarHealthTest, SmokesThenBurnsAtTwentyFourAndExplodesAtTwentyFiveThenIgnoresBlows) {
  EXPECT_EQ(health_->Current_Health, 100);
  // Each blow costs 4. Smoke depends on the health before the blow: the fifth starts at 84 and
  // gives none, the sixth starts at 80 and does.
  for (int hit = 1; hit <= 5; ++hit) Hit(*box_, "Weapon");
  EXPECT_FALSE(health_->Smoke_Particle->isPlaying);  // old 96..84: no smoke yet
  Hit(*box_, "Weapon");                              // 6th: old 80
  EXPECT_TRUE(health_->Smoke_Particle->isPlaying);
  for (int hit = 7; hit <= 20; ++hit) Hit(*box_, "Weapon");
  EXPECT_FALSE(health_->Fire_Particle->isPlaying);  // 20th leaves 20
  // Fire goes by the health left after the blow: 20 is not low enough, 16 is.
  Hit(*box_, "Weapon");                             // 21st leaves 16
  EXPECT_TRUE(health_->Fire_Particle->isPlaying);
  for (int hit = 22; hit <= 24; ++hit) Hit(*box_, "Weapon");
  EXPECT_EQ(health_->Current_Health, 4);
  EXPECT_TRUE(health_->Fire_Particle->isPlaying);
  EXPECT_FALSE(wreck_->IsActiveSelf());
  Hit(*box_, "Weapon");  // 25th
  EXPECT_EQ(health_->Current_Health, 0);
  EXPECT_TRUE(health_->Blast_particles->isPlaying);
  EXPECT_TRUE(wreck_->IsActiveSelf());
  EXPECT_TRUE(finish_->IsActiveSelf());
  EXPECT_FALSE(health_->Smoke_Particle->isPlaying);
  EXPECT_FALSE(health_->Fire_Particle->isPlaying);
  // With its collider off the wreck takes no more contacts, so the extra blow below changes
  // nothing.
  EXPECT_FALSE(box_->IsEnabled());
  world_.Frame();
  EXPECT_FALSE(intact_);
  Hit(*box_, "Weapon");
  EXPECT_EQ(health_->Current_Health, 0);
  EXPECT_EQ(KillCounter::kill, 0);  // the mission goes on through the finish point
}

TEST_F(CarHealthTest, AttackEffectsDoNotWearIt) {
  // The tags work the other way round from the melee enemies: "Weapon" wears the car down and
  // "E_Plane" does not.
  Hit(*box_, "E_Plane", 3);
  EXPECT_EQ(health_->Current_Health, 100);
}

// A burning house put out by counting particle hits. The three fires play from the moment they are
// added, so only the snow has to be stopped by hand.
class JetHealthTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    target_ = &world_.CreateObject("BurningHouse");
    health_ = &target_->AddComponent<Jet_Health>();
    for (auto* f : {&health_->Smoke_Particle, &health_->Fire_Particle, &health_->Fire_Particle1}) {
      *f = &world_.CreateObject("Fire").AddComponent<ParticleSystem>();
    }
    auto& snow = world_.CreateObject("Snow").AddComponent<ParticleSystem>();
    snow.Stop();
    health_->Snow_Particles = &snow;
    health_->Position = &world_.CreateObject("PutOut");
    health_->Position->SetActive(false);
    health_->Snow_Position = &world_.CreateObject("Burning");
    water_ = &world_.CreateObject("Water");
    // A score that is not zero shows that the reward is added to what was there and does not
    // replace it.
    world_.Prefs().SetInt("Score", 1000);
    world_.Frame();
  }
  void Particles(int n) {
    // Each queued hit counts as one particle, so the numbers passed in add up over the test.
    for (int i = 0; i < n; ++i) world_.QueueParticleHit(*water_, *target_);
    Step();
  }

  GameObject* target_ = nullptr;
  Jet_Health* health_ = nullptr;
  GameObject* water_ = nullptr;
};

TEST_F(JetHealthTest, FiresGoOutInTurnAndTheTwoHundredAndFortiethParticlePaysOnce) {
  // The running total is 79, 80, 150, 238, 239, 240, 241. The fires go out at 80 and 150, the
  // smoke at 239, and the 200 points come at 240, one particle after the last flame effect has
  // stopped.
  Particles(79);
  EXPECT_TRUE(health_->Fire_Particle->isPlaying);
  Particles(1);
  EXPECT_FALSE(health_->Fire_Particle->isPlaying);
  EXPECT_TRUE(health_->Fire_Particle1->isPlaying);
  Particles(70);  // 150
  EXPECT_FALSE(health_->Fire_Particle1->isPlaying);
  Particles(88);  // 238
  EXPECT_TRUE(health_->Smoke_Particle->isPlaying);
  Particles(1);  // 239
  EXPECT_FALSE(health_->Smoke_Particle->isPlaying);
  EXPECT_EQ(world_.Prefs().GetInt("Score", 0), 1000);
  Particles(1);  // 240
  EXPECT_EQ(world_.Prefs().GetInt("Score", 0), 1200);
  EXPECT_TRUE(health_->Snow_Particles->isPlaying);
  EXPECT_TRUE(health_->Position->IsActiveSelf());
  EXPECT_FALSE(health_->Snow_Position->IsActiveSelf());
  // Particle 241 is past the mark, so the reward must depend on reaching 240 and not on being at
  // or above it each time.
  Particles(1);
  EXPECT_EQ(world_.Prefs().GetInt("Score", 0), 1200);
}

TEST_F(EnemyHealthTest, AHealthPickUpGoesOnlyWhenAPlayerFormTouchesIt) {
  struct Case {
    const char* tag;
    bool taken;
  } cases[] = {{"Player", true}, {"Player1", true}, {"p2", true}, {"Enemy", false}, {"E_Plane", false}};
  for (const Case& c : cases) {
    GameObject& pick = world_.CreateObject("Health");
    engine::Collider& box = Trigger(pick);
    pick.AddComponent<Recover_Health>();
    // Each case has its own pick-up and its own Ref, so one that is refused and stays in the world
    // cannot affect the next result.
    engine::Ref<GameObject> ref = &pick;
    Hit(box, c.tag);
    world_.Frame();
    EXPECT_EQ(!ref, c.taken) << c.tag;
  }
}

}  // namespace
}  // namespace game
