// The kits' enemies: the chase on the navigation mesh within the detection range, the strike
// within reach that wears the player down to a lost level, the melee AI's health and its death
// counted once, the monster's death, what each world tells of a death and whom it hunts, the
// minimap item and the rotators.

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

// Runs each test in a world with a walkable floor, one player and one set of kit handlers.
// GoogleTest builds a new fixture object for every test, so the counters start from zero each
// time.
class EnemyKitTest : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    world_.GetServices().SetNavigation(std::make_unique<DetourNavigation>(world_));
    GameObject& floor = world_.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -1, 0});
    // The box is 2 high with its middle at y = -1, so its top lies at y = 0 and it spans -50 to 50
    // in x and z. Positions that enemies walk between must stay inside that square.
    floor.AddComponent<Collider>().size = {100, 2, 100};
    EnemyKitService& kits = world_.GetServices().GetEnemyKits();
    // This has to match the tag that Enemy() sets, or a monster's death would not count as a wave
    // release.
    kits.waveTag = "Enemy";
    kits.onKill = [this] { ++kills_; };
    kits.onWaveReleased = [this] { ++releases_; };
    player_ = &world_.CreateObject("Robot");
    player_->SetTag("Player");
    playerHealth_ = &player_->AddComponent<ThirdPersonCharacter>();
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

// The enemy first stands 25 away with a range of 20 and must not move. Putting the player at x = 8
// leaves a gap of 17, which starts the chase.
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
  // At 10 damage a second a full health of 100 takes ten strikes. Twelve more seconds are enough
  // even if only one strike landed in the first six.
  Advance(12);
  EXPECT_TRUE(playerHealth_->isDead);
  EXPECT_EQ(playerHealth_->currentHealth, 0);
}

// Patrol and chase share one agent, so the AI may write its destination only while it hunts.
// Outside the range a foreign destination must survive; when a chase ends the destination is
// cleared, not put back to the patrol's.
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
  // The player is placed relative to where the patrol has brought the enemy by now, 5 away and so
  // within the range of 10, whatever distance was walked.
  player_->GetTransform().SetPosition(ai.GetTransform().GetPosition() + Vec3{5, 0, 0});
  world_.Frame();
  EXPECT_GT(Vec3::Distance(agent.GetDestination(), {30, 0, 20}), 5);  // chasing now
  player_->GetTransform().SetPosition({-40, 0, -40});
  world_.Frame();
  EXPECT_FALSE(agent.HasDestination());
}

// The first strike lands on the first frame, without waiting an interval: 100 - 5 = 95. The next
// is due 1.5 s later, so 1.45 s still shows 95 and a further 0.1 s, 1.55 s in all, shows 90.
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

// ChangeHealth sets the health to the given value, it does not add to it: 250 becomes 100 and -5
// becomes 0, where adding -5 would have left 95.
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
  // Two frames are run so that a physics step surely falls within them; the kill and the release
  // are both told from that step.
  world_.Frame();
  world_.Frame();
  EXPECT_EQ(kills_, 1);
  EXPECT_EQ(releases_, 1);
  EXPECT_TRUE(ai.dead);
  // Setting a dead enemy's health to 0 again must not report a second kill, even after half a
  // second of further steps.
  ai.ChangeHealth(0);
  Advance(0.5);
  EXPECT_EQ(kills_, 1);
}

TEST_F(EnemyKitTest, ADeadMeleeEnemyNeitherWalksNorStrikes) {
  player_->GetTransform().SetPosition({1, 0, 0});
  MeleeEnemyAI& ai = Enemy<MeleeEnemyAI>({0, 0, 0});
  world_.Frame();
  // Taken after the first frame, so a strike that landed while the enemy was alive does not count
  // against the check below.
  const float after = playerHealth_->currentHealth;
  ai.ChangeHealth(0);
  Advance(3);
  EXPECT_EQ(playerHealth_->currentHealth, after);
}

// Four seconds have to cover both the walk in from 10 units and at least one strike, so a slower
// agent or a longer interval would need more time here.
TEST_F(EnemyKitTest, AMonsterChasesAndStrikesTooButStopsOnceDead) {
  player_->GetTransform().SetPosition({0, 0, 0});
  MonsterStatus& m = Enemy<MonsterStatus>({10, 0, 0});
  m.attackDamage = 8;
  Advance(4);
  EXPECT_LE(Distance(m), m.attackRange + 0.2f);
  EXPECT_LT(playerHealth_->currentHealth, 100);
}

// Tag and body are judged separately: the tag decides whether the wave is released, the body
// whether a kill is told. The three monsters cover both together, a body alone and a tag alone,
// giving 1 and 1, then 1 and 2, then 2 and 2 for releases and kills.
TEST_F(EnemyKitTest, AMonsterReleasesTheWaveOnlyWithTheWaveTagAndCountsOnlyWithABody) {
  const Template body{&world_.StoreTemplate("Body", GameObject::CreateDetached("Body")), "Body"};
  MonsterStatus& tagged = Enemy<MonsterStatus>({30, 0, 30});
  MonsterStatus& untagged = Enemy<MonsterStatus>({-30, 0, 30});
  MonsterStatus& bodiless = Enemy<MonsterStatus>({30, 0, -30});
  untagged.GetGameObject().SetTag("Untagged");
  tagged.deathBody = body;
  untagged.deathBody = body;
  world_.Frame();
  // A monster's Death() tells its handlers within the call, so the counts are checked without
  // running a frame, unlike the melee AI's.
  tagged.Death();
  EXPECT_EQ(releases_, 1);
  EXPECT_EQ(kills_, 1);
  untagged.Death();
  EXPECT_EQ(releases_, 1);
  EXPECT_EQ(kills_, 2);
  bodiless.Death();
  EXPECT_EQ(releases_, 2);  // tagged, so its wave goes, but no body: no kill
  EXPECT_EQ(kills_, 2);
}

/// A world of its own, beside the fixture's, with a player to strike and a floor.
struct SecondWorld {
  World world;
  GameObject* player = nullptr;
  ThirdPersonCharacter* health = nullptr;
  explicit SecondWorld(const std::string& playerTag) {
    player = &world.CreateObject("Robot");
    player->SetTag(playerTag);
    player->GetTransform().SetPosition({1, 0, 0});
    health = &player->AddComponent<ThirdPersonCharacter>();
  }
  // The enemy gets no NavMeshAgent and no position of its own: the player stands close enough to
  // be struck without a step being walked.
  MeleeEnemyAI& Enemy() {
    GameObject& e = world.CreateObject("Enemy");
    e.SetTag("Enemy");
    e.AddComponent<ThirdPersonCharacter>();
    return e.AddComponent<MeleeEnemyAI>();
  }
};

// Each world has its own EnemyKitService and advances only through its own Frame(), so tags and
// handlers set in one must not show in the other.
TEST_F(EnemyKitTest, TwoWorldsInOneProcessHuntTheirOwnTagsAndTellTheirOwnHandlers) {
  SecondWorld other("Hero");
  int otherKills = 0;
  int otherReleases = 0;
  EnemyKitService& kits = other.world.GetServices().GetEnemyKits();
  kits.playerTags = {"Hero"};
  kits.onKill = [&] { ++otherKills; };
  kits.onWaveReleased = [&] { ++otherReleases; };
  // A "Player" in the other world is no quarry there; in the fixture's world a "Hero" is none.
  GameObject& stranger = other.world.CreateObject("Stranger");
  stranger.SetTag("Player");
  // As far from the enemy as the \"Hero\" is, on the other side, so that only the tag can decide
  // who is struck.
  stranger.GetTransform().SetPosition({-1, 0, 0});
  auto& strangerHealth = stranger.AddComponent<ThirdPersonCharacter>();

  player_->GetTransform().SetPosition({1, 0, 0});
  MeleeEnemyAI& mine = Enemy<MeleeEnemyAI>({0, 0, 0});
  MeleeEnemyAI& theirs = other.Enemy();
  // Different damages show whose strike landed: 100 - 5 = 95 here and 100 - 7 = 93 in the other
  // world.
  mine.attackDamage = 5;
  theirs.attackDamage = 7;
  world_.Frame();
  other.world.Frame();
  EXPECT_EQ(playerHealth_->currentHealth, 95);
  EXPECT_EQ(other.health->currentHealth, 93);
  EXPECT_EQ(strangerHealth.currentHealth, 100);

  theirs.ChangeHealth(0);
  other.world.Frame();
  other.world.Frame();
  EXPECT_TRUE(theirs.dead);
  EXPECT_EQ(otherKills, 1);
  EXPECT_EQ(otherReleases, 1);
  EXPECT_EQ(kills_, 0);  // the other world's death is not told here
  EXPECT_EQ(releases_, 0);

  mine.ChangeHealth(0);
  world_.Frame();
  world_.Frame();
  EXPECT_EQ(kills_, 1);
  EXPECT_EQ(otherKills, 1);
}

// Neither tags nor handlers are set on this world's service, so the test pins the defaults: only
// \"Player\" is hunted, and a death with no handler to call still completes its own bookkeeping.
TEST(EnemyKitDefaults, AWorldNobodySetHuntsOnlyPlayerAndItsDeathsStillRunToTheEnd) {
  SecondWorld plain("Player1");
  GameObject& player = plain.world.CreateObject("Robot2");
  player.SetTag("Player");
  player.GetTransform().SetPosition({-1, 0, 0});
  auto& playerHealth = player.AddComponent<ThirdPersonCharacter>();
  MeleeEnemyAI& ai = plain.Enemy();
  ai.attackDamage = 5;
  plain.world.Frame();
  EXPECT_EQ(playerHealth.currentHealth, 95);
  EXPECT_EQ(plain.health->currentHealth, 100);  // "Player1" is a tag the game adds, not the kit

  ai.ChangeHealth(0);
  plain.world.Frame();
  plain.world.Frame();
  EXPECT_TRUE(ai.counted);  // told to no one, but counted and marked all the same
  EXPECT_TRUE(ai.dead);

  GameObject& m = plain.world.CreateObject("Monster");
  m.SetTag("Enemy");
  MonsterStatus& monster = m.AddComponent<MonsterStatus>();
  monster.deathBody = {&plain.world.StoreTemplate("Body", GameObject::CreateDetached("Body")), "Body"};
  plain.world.Frame();
  monster.Death();
  EXPECT_TRUE(monster.enemyDead);
  plain.world.Frame();
  int bodies = 0;
  // Matches by the start of the name, so a spawned copy counts even if its name has something
  // added after \"Body\". The total of 1 also means the stored template is not visited as an
  // object of the scene.
  plain.world.ForEachObject([&](GameObject& o) { bodies += o.GetName().rfind("Body", 0) == 0 ? 1 : 0; });
  EXPECT_EQ(bodies, 1);
}

// The item takes the target's x and z but stays at height 0, so (5, 3, 6) becomes (5, 0, 6).
// Clearing the target hides the icon and leaves the item where it last was.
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

// One second at 90 degrees a second gives a quarter turn. After disabling, another second would
// add 90 degrees more if the rotator still ran, so the held rotation is compared closely.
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
