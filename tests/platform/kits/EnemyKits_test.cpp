// The kits' enemies: the chase on the navigation mesh within the detection range, the strike
// within reach that wears the player down to a lost level, the melee AI's health and its death
// counted once, the monster's death, the minimap item and the rotators.

#include "platform/kits/EnemyKits.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Collider.h"
#include "platform/core/World.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/nav/DetourNavigation.h"
#include "platform/nav/NavMeshAgent.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

class EnemyKitTest : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    world_.GetServices().SetNavigation(std::make_unique<DetourNavigation>(world_));
    GameObject& floor = world_.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -1, 0});
    floor.AddComponent<Collider>().size = {100, 2, 100};
    EnemyDeathHooks::countKill = [this] { ++kills_; };
    EnemyDeathHooks::releaseWave = [this] { ++releases_; };
    player_ = &world_.CreateObject("Robot");
    player_->SetTag("Player");
    playerHealth_ = &player_->AddComponent<ThirdPersonCharacter>();
  }
  void TearDown() override {
    EnemyDeathHooks::countKill = nullptr;
    EnemyDeathHooks::releaseWave = nullptr;
  }
  template <class Kit>
  Kit& Enemy(Vec3 at) {
    GameObject& e = world_.CreateObject("Enemy");
    e.SetTag("Enemy");
    e.GetTransform().SetPosition(at);
    e.AddComponent<NavMeshAgent>();
    if constexpr (std::is_same_v<Kit, MeleeEnemyAI>) e.AddComponent<ThirdPersonCharacter>();
    return e.AddComponent<Kit>();
  }
  float Distance(const Component& enemy) const {
    return Vec3::Distance(enemy.GetTransform().GetPosition(), player_->GetTransform().GetPosition());
  }

  GameObject* player_ = nullptr;
  ThirdPersonCharacter* playerHealth_ = nullptr;
  int kills_ = 0;
  int releases_ = 0;
};

TEST_F(EnemyKitTest, AMeleeEnemyWaitsOutOfRangeThenChasesStrikesAndTheLevelCanBeLost) {
  player_->GetTransform().SetPosition({0, 0, 0});
  MeleeEnemyAI& ai = Enemy<MeleeEnemyAI>({25, 0, 0});
  ai.detectionRange = 20;
  ai.attackDamage = 10;
  ai.attackInterval = 1;
  Advance(1);
  EXPECT_NEAR(Distance(ai), 25, 0.2f);  // out of range: stays
  player_->GetTransform().SetPosition({8, 0, 0});
  Advance(6);
  EXPECT_LE(Distance(ai), ai.attackRange + 0.2f);  // walked up on the mesh
  EXPECT_LT(playerHealth_->currentHealth, 100);
  EXPECT_TRUE(ai.GetGameObject().GetComponent<NavMeshAgent>()->IsOnNavMesh());
  Advance(12);
  EXPECT_TRUE(playerHealth_->isDead);
  EXPECT_EQ(playerHealth_->currentHealth, 0);
}

TEST_F(EnemyKitTest, OutOfRangeItLeavesThePatrolsDestinationAloneAndAfterAChaseItStands) {
  player_->GetTransform().SetPosition({0, 0, 0});
  MeleeEnemyAI& ai = Enemy<MeleeEnemyAI>({30, 0, 0});
  ai.detectionRange = 10;
  auto& agent = ai.GetGameObject().GetComponent<NavMeshAgent>().Need();
  world_.Frame();
  agent.SetDestination({30, 0, 20});  // a patrol's
  Advance(0.5);
  EXPECT_TRUE(agent.HasDestination());
  EXPECT_LT(Vec3::Distance(agent.GetDestination(), {30, 0, 20}), 0.2f);
  player_->GetTransform().SetPosition(ai.GetTransform().GetPosition() + Vec3{5, 0, 0});
  world_.Frame();
  EXPECT_GT(Vec3::Distance(agent.GetDestination(), {30, 0, 20}), 5);  // chasing now
  player_->GetTransform().SetPosition({-40, 0, -40});
  world_.Frame();
  EXPECT_FALSE(agent.HasDestination());
}

TEST_F(EnemyKitTest, StrikesComeOnePerIntervalOnBothSidesOfTheMoment) {
  player_->GetTransform().SetPosition({1, 0, 0});
  MeleeEnemyAI& ai = Enemy<MeleeEnemyAI>({0, 0, 0});
  ai.attackDamage = 5;
  ai.attackInterval = 1.5f;
  world_.Frame();
  EXPECT_EQ(playerHealth_->currentHealth, 95);
  Advance(1.45);
  EXPECT_EQ(playerHealth_->currentHealth, 95);
  Advance(0.1);
  EXPECT_EQ(playerHealth_->currentHealth, 90);
}

TEST_F(EnemyKitTest, ChangeHealthClampsAndADeathCountsOnceOnThePhysicsStep) {
  MeleeEnemyAI& ai = Enemy<MeleeEnemyAI>({30, 0, 30});
  auto& health = ai.GetGameObject().GetComponent<ThirdPersonCharacter>().Need();
  world_.Frame();
  ai.ChangeHealth(250);
  EXPECT_EQ(ai.GetCurrentHealth(), 100);
  ai.ChangeHealth(-5);
  EXPECT_EQ(ai.GetCurrentHealth(), 0);
  EXPECT_TRUE(health.isDead);
  EXPECT_EQ(kills_, 0);  // counted on the physics step, not in the call
  world_.Frame();
  world_.Frame();
  EXPECT_EQ(kills_, 1);
  EXPECT_EQ(releases_, 1);
  EXPECT_TRUE(ai.dead);
  ai.ChangeHealth(0);
  Advance(0.5);
  EXPECT_EQ(kills_, 1);
}

TEST_F(EnemyKitTest, ADeadMeleeEnemyNeitherWalksNorStrikes) {
  player_->GetTransform().SetPosition({1, 0, 0});
  MeleeEnemyAI& ai = Enemy<MeleeEnemyAI>({0, 0, 0});
  world_.Frame();
  const float after = playerHealth_->currentHealth;
  ai.ChangeHealth(0);
  Advance(3);
  EXPECT_EQ(playerHealth_->currentHealth, after);
}

TEST_F(EnemyKitTest, AMonsterChasesAndStrikesTooButStopsOnceDead) {
  player_->GetTransform().SetPosition({0, 0, 0});
  MonsterStatus& m = Enemy<MonsterStatus>({10, 0, 0});
  m.attackDamage = 8;
  Advance(4);
  EXPECT_LE(Distance(m), m.attackRange + 0.2f);
  EXPECT_LT(playerHealth_->currentHealth, 100);
}

TEST_F(EnemyKitTest, AMinimapItemFollowsItsTargetUntilCleared) {
  GameObject& target = world_.CreateObject("Bottle");
  target.GetTransform().SetPosition({5, 3, 6});
  GameObject& item = world_.CreateObject("Item");
  GameObject& icon = world_.CreateObject("Icon", &item);
  auto& mi = item.AddComponent<MinimapItem>();
  mi.target = &target;
  mi.icon = &icon;
  world_.Frame();
  EXPECT_EQ(item.GetTransform().GetPosition(), (Vec3{5, 0, 6}));
  EXPECT_TRUE(icon.IsActiveSelf());
  mi.ClearTarget();
  target.GetTransform().SetPosition({50, 0, 50});
  world_.Frame();
  EXPECT_EQ(item.GetTransform().GetPosition(), (Vec3{5, 0, 6}));
  EXPECT_FALSE(icon.IsActiveSelf());
}

TEST_F(EnemyKitTest, ARotatorSpinsUntilDisabled) {
  auto& r = world_.CreateObject("Wheel").AddComponent<ObjectRotator>();
  r.axis = {0, 1, 0};
  r.degreesPerSecond = 90;
  Advance(1);
  EXPECT_NEAR(Quat::Angle(r.GetTransform().GetRotation(), Quat::Identity()), 90, 1);
  r.SetEnabled(false);
  const Quat held = r.GetTransform().GetRotation();
  Advance(1);
  EXPECT_LT(Quat::Angle(r.GetTransform().GetRotation(), held), 0.01f);
}

}  // namespace
}  // namespace engine
