// Traffic cars, buildings, blasts, keys, coins, triggers, water, rocket impacts, the cage and the
// minimap icons.

#include <gtest/gtest.h>

#include "game/enemies/Blast_Trigger.h"
#include "game/enemies/BuildingBlast.h"
#include "game/enemies/CageDestroy.h"
#include "game/enemies/Car_TaxiITSCarDestroy.h"
#include "game/enemies/Fire_Reaction.h"
#include "game/enemies/IconDestroy.h"
#include "game/enemies/IsTriggerActive.h"
#include "game/enemies/Key_Active.h"
#include "game/enemies/ObjectTrigger.h"
#include "game/enemies/RcktDstryPrtc.h"
#include "game/enemies/WaterDrown.h"
#include "game/enemies/coin_Enemy.h"
#include "game/enemies/destroy_Cube.h"
#include "game/missions/vGameController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using testing::EnemyFixture;

// Sets off attacks, pick-ups and rocket hits on mission objects through contacts made by hand,
// then reads back the kill count, the active flags and the objects that were spawned or removed.
// The traffic car carries two behaviours on one collider: Fire_Reaction blows it up and
// Car_TaxiITSCarDestroy adds to the count, each with a hit counter of its own fed by the same
// contacts. Things that remove themselves are watched through Ref, usually after a further frame,
// because a plain reference would dangle. The kill count is static; the car, blast, key and coin
// raise it, while the cage and the minimap icons wait for it to reach a value.
class TrafficCarTest : public EnemyFixture {
 protected:
  // The collider and both behaviours sit on a child, while it is the parent Taxi that disappears.
  // The closing frame lets the behaviours start before the first hit.
  void SetUp() override {
    EnemyFixture::SetUp();
    // The explosion sound is found by its Explode tag, so this object has to be in the scene
    // before the car blows up.
    world_.CreateObject("Explosions").SetTag("Explode");
    world_.Find("Explosions")->AddComponent<engine::AudioSource>();
    car_ = &world_.CreateObject("Taxi");
    car_->GetTransform().SetPosition({20, 0, 5});
    GameObject& body = world_.CreateObject("Body", car_);
    box_ = &Trigger(body);
    fire_ = &body.AddComponent<Fire_Reaction>();
    fire_->spawnCar = TemplateOf("TaxiWreck");
    engine::GameObject& blast = Prototype("Blast");
    blast.AddComponent<engine::ParticleSystem>();
    fire_->blastparticle = {&blast, "Blast"};
    fire_->Coins = TemplateOf("Coin");
    counter_ = &body.AddComponent<Car_TaxiITSCarDestroy>();
    // The levels on which a destroyed taxi counts; the tests below choose the current level to
    // fall inside or outside this list.
    counter_->car_destroy_levls = {3, 7};
    world_.Frame();
  }
  bool Present(const std::string& name) { return world_.Find(name) != nullptr; }

  GameObject* car_ = nullptr;
  engine::Collider* box_ = nullptr;
  Fire_Reaction* fire_ = nullptr;
  Car_TaxiITSCarDestroy* counter_ = nullptr;
};

// The first attack only raises the counters from 0 to 1; the second finds them at 1, blows the car
// up and sets both back to 0, so a revived car needs two attacks again.
TEST_F(TrafficCarTest, TheFirstAttackOnAFreshCarDoesNothingTheSecondBlowsItUp) {
  Hit(*box_, "E_Plane");
  EXPECT_TRUE(car_->IsActiveSelf());
  EXPECT_EQ(fire_->firehitCount, 1);
  Hit(*box_, "E_Plane");
  EXPECT_FALSE(car_->IsActiveSelf());
  EXPECT_EQ(fire_->firehitCount, 0);
  EXPECT_EQ(counter_->firehitCount, 0);
}

// The counter goes up on a contact whatever its tag, but only an attack sets off the explosion.
// The untagged touch thus uses up the harmless first hit.
TEST_F(TrafficCarTest, ACarThatTouchedAnythingBlowsUpOnItsFirstAttack) {
  Hit(*box_, "Untagged");
  EXPECT_TRUE(car_->IsActiveSelf());
  Hit(*box_, "E_Plane");
  EXPECT_FALSE(car_->IsActiveSelf());
}

TEST_F(TrafficCarTest, ItsWreckStandsFiveSecondsItsBlastTwoAndItsCoinDropsAbove) {
  world_.Prefs().SetInt("CurrentLevel", 7);
  // Two hits, because the first on a fresh car does nothing.
  Hit(*box_, "E_Plane", 2);
  world_.Frame();
  ASSERT_TRUE(Present("TaxiWreck"));
  EXPECT_EQ(world_.Find("TaxiWreck")->GetTransform().GetPosition(), (Vec3{20, 0, 5}));
  EXPECT_EQ(world_.Find("Coin")->GetTransform().GetPosition(), (Vec3{20, 1, 5}));
  EXPECT_TRUE(world_.Find("Blast")->GetComponent<engine::ParticleSystem>()->isPlaying);
  EXPECT_EQ(world_.FindWithTag("Explode")->GetComponent<engine::AudioSource>()->PlayCount(), 1);
  // The waits add up from the explosion: the blast is there at 1.9 seconds and gone at 2.1, the
  // wreck is there at 4.9 and gone at 5.1. The coin has no time limit within this span.
  Advance(1.9);
  EXPECT_TRUE(Present("Blast"));
  Advance(0.2);
  EXPECT_FALSE(Present("Blast"));
  Advance(2.8);
  EXPECT_TRUE(Present("TaxiWreck"));
  Advance(0.2);
  EXPECT_FALSE(Present("TaxiWreck"));
  EXPECT_TRUE(Present("Coin"));
}

TEST_F(TrafficCarTest, ATaxiCountsOnTheLevelsListedOnlyButExplodesOnAll) {
  struct Case {
    int level;
    int kills;
  } cases[] = {{7, 1}, {3, 1}, {5, 0}, {0, 0}};
  // One car serves every case. Exploding only deactivates it and resets its counters, so switching
  // it on again gives a fresh one. The level is looked up when the car is destroyed, which is why
  // changing the stored value between rounds is enough.
  for (const Case& c : cases) {
    KillCounter::kill = 0;
    world_.Prefs().SetInt("CurrentLevel", c.level);
    car_->SetActive(true);
    Hit(*box_, "E_Plane", 2);
    EXPECT_EQ(KillCounter::kill, c.kills) << "level " << c.level;
    EXPECT_FALSE(car_->IsActiveSelf()) << "level " << c.level;
  }
}

// The whole list is walked and each match adds a kill, so {4, 4} on level 4 gives 2.
TEST_F(TrafficCarTest, ALevelListedTwiceCountsTwice) {
  counter_->car_destroy_levls = {4, 4};
  world_.Prefs().SetInt("CurrentLevel", 4);
  Hit(*box_, "E_Plane", 2);
  EXPECT_EQ(KillCounter::kill, 2);
}

TEST_F(EnemyFixture, ARocketTakesABuildingAwayForFourSeconds) {
  GameObject& building = world_.CreateObject("Building");
  engine::Collider& sensor = Trigger(building);
  sensor.shape = engine::ColliderShape::Sphere;  // the rocket's sensor, not the walls
  // What can be seen and what is solid sit on a child, apart from the sensor. The blast has to
  // switch off both parts here and bring both back.
  GameObject& walls = world_.CreateObject("Walls", &building);
  auto& look = walls.AddComponent<engine::Shape>();
  auto& solid = walls.AddComponent<engine::Collider>();
  building.AddComponent<BuildingBlast>();
  world_.Frame();
  // The capture has to exist before the hit whose message it is to hold.
  engine::LogCapture log;
  Hit(sensor, "Untagged");
  EXPECT_TRUE(look.IsEnabled());
  Hit(sensor, "Rocket");
  EXPECT_FALSE(look.IsEnabled());
  EXPECT_FALSE(solid.IsEnabled());
  EXPECT_TRUE(log.Contains("Rocket Hit Building"));
  // Still open at 3.9 seconds and restored by 4.05, which brackets the four seconds.
  Advance(3.9);
  EXPECT_FALSE(solid.IsEnabled());
  Advance(0.15);
  EXPECT_TRUE(look.IsEnabled());
  EXPECT_TRUE(solid.IsEnabled());
}

class PickUpTest : public EnemyFixture {};

// An enemy's contact is ignored. For a player form the removal of site and wall may not be
// finished when the second collider's contact arrives, so the site itself must refuse to count
// twice.
TEST_F(PickUpTest, AMissionBlastCountsOnceAndGoesWithWhatItRemoves) {
  GameObject& site = world_.CreateObject("BlastSite");
  engine::Collider& box = Trigger(site);
  auto& b = site.AddComponent<Blast_Trigger>();
  GameObject& wall = world_.CreateObject("Wall");
  GameObject& rubble = world_.CreateObject("Rubble");
  rubble.SetActive(false);
  b.Off_Object = &wall;
  b.On_Object = &rubble;
  b.Blast_particles = &world_.CreateObject("Fx1").AddComponent<engine::ParticleSystem>();
  b.Blast_particle1 = &world_.CreateObject("Fx2").AddComponent<engine::ParticleSystem>();
  // The sound plays from an object of its own, so its play count can be read after the site has
  // gone.
  engine::AudioSource& boom = world_.CreateObject("Boom").AddComponent<engine::AudioSource>();
  b.blast = &boom;
  Ref<GameObject> siteRef = &site, wallRef = &wall;
  world_.Frame();
  Hit(box, "Enemy");
  EXPECT_EQ(KillCounter::kill, 0);
  Hit(box, "Player1", 2);  // the car's two colliders in one step
  EXPECT_EQ(KillCounter::kill, 1);
  EXPECT_TRUE(rubble.IsActiveSelf());
  EXPECT_EQ(boom.PlayCount(), 1);  // the site itself may be gone already
  world_.Frame();
  EXPECT_FALSE(siteRef);
  EXPECT_FALSE(wallRef);
}

TEST_F(PickUpTest, AKeyCountsOnceForTwoCollidersInOneStep) {
  // These tags stand for the player's forms, and a key accepts all three, unlike the coin below.
  for (const char* tag : {"Player", "Player1", "p2"}) {
    KillCounter::kill = 0;
    GameObject& key = world_.CreateObject("Key");
    engine::Collider& box = Trigger(key);
    // The component may be gone right after the hit. The Ref lets the check ask whether it still
    // exists before reading its flag.
    Ref<Key_Active> k = &key.AddComponent<Key_Active>();
    Ref<GameObject> ref = &key;
    world_.Frame();
    Hit(box, tag, 2);
    EXPECT_EQ(KillCounter::kill, 1) << tag;
    EXPECT_TRUE(!k || k->lag_gya) << "taken, if it is still there";
    world_.Frame();
    EXPECT_FALSE(ref);
  }
}

// The two tags tried first would take a key but leave the coin lying. Two robot colliders in one
// step then still give a single kill.
TEST_F(PickUpTest, ACoinIsTheRobotsAloneAndCountsOnce) {
  GameObject& coin = world_.CreateObject("Coin");
  engine::Collider& box = Trigger(coin);
  coin.AddComponent<coin_Enemy>();
  Ref<GameObject> ref = &coin;
  world_.Frame();
  Hit(box, "Player1");
  Hit(box, "p2");
  EXPECT_TRUE(ref);
  EXPECT_EQ(KillCounter::kill, 0);
  Hit(box, "Player", 2);
  EXPECT_EQ(KillCounter::kill, 1);
  world_.Frame();
  EXPECT_FALSE(ref);
}

TEST_F(PickUpTest, AWakeUpTriggerFiresOnceForTheRobot) {
  GameObject& zone = world_.CreateObject("Wake");
  engine::Collider& box = Trigger(zone);
  GameObject& enemies = world_.CreateObject("Sleepers");
  enemies.SetActive(false);
  zone.AddComponent<IsTriggerActive>().TriggerEnemy = &enemies;
  world_.Frame();
  Hit(box, "Player1");
  EXPECT_FALSE(enemies.IsActiveSelf());
  Hit(box, "Player");
  EXPECT_TRUE(enemies.IsActiveSelf());
  // Firing once rests on this: with its collider off the zone reports no more contacts.
  EXPECT_FALSE(box.IsEnabled());
}

TEST_F(PickUpTest, AnObjectSwapRemovesItselfTwoSecondsLater) {
  GameObject& zone = world_.CreateObject("Swap");
  engine::Collider& box = Trigger(zone);
  GameObject& off = world_.CreateObject("Old");
  GameObject& on = world_.CreateObject("New");
  on.SetActive(false);
  auto& swap = zone.AddComponent<ObjectTrigger>();
  swap.OffThing = &off;
  swap.OnThings = &on;
  // The Ref is to the behaviour and not to its object, because the object outlives it.
  Ref<ObjectTrigger> ref = &swap;
  Ref<GameObject> offRef = &off;
  world_.Frame();
  Hit(box, "Player");
  world_.Frame();
  EXPECT_FALSE(offRef);
  EXPECT_TRUE(on.IsActiveSelf());
  EXPECT_FALSE(box.IsEnabled());
  // The swap itself is immediate; just the behaviour's own removal waits. It is there at 1.9
  // seconds and gone by 2.05.
  Advance(1.9);
  EXPECT_TRUE(ref);
  Advance(0.15);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(zone.IsActiveSelf());  // only the behaviour goes
}

TEST_F(PickUpTest, WaterTakesTheRobotsColliderAndNoOtherFormsOrTheEnemies) {
  GameObject& water = world_.CreateObject("Water");
  engine::Collider& box = Trigger(water);
  water.AddComponent<WaterDrown>();
  world_.Frame();
  // Both forms touch the water before a single step, so the two contacts are judged in the same
  // step and differ in nothing but the tag.
  Ref<engine::Collider> car = &Touch(box, "Player1");
  Ref<engine::Collider> robot = &Touch(box, "Player");
  Step();
  world_.Frame();
  EXPECT_FALSE(robot);
  EXPECT_TRUE(car);
}

// The impact keeps the rocket's x and z, but its height is fixed at 3.5 wherever the rocket was:
// from {7, 20, -2} it lands at {7, 3.5, -2}. A player's touch makes none; the ENV tag does, within
// the hit itself.
TEST_F(PickUpTest, ARocketsImpactShowsAtThreeAndAHalfAndGoesAfterThreeSeconds) {
  GameObject& rocket = world_.CreateObject("Rocket");
  rocket.GetTransform().SetPosition({7, 20, -2});  // on a roof 20 up
  engine::Collider& box = Trigger(rocket);
  rocket.AddComponent<RcktDstryPrtc>().Particel = TemplateOf("Impact");
  world_.Frame();
  Hit(box, "Player");
  EXPECT_EQ(world_.Find("Impact"), nullptr);
  Hit(box, "ENV");
  GameObject* impact = world_.Find("Impact");
  ASSERT_NE(impact, nullptr);
  EXPECT_EQ(impact->GetTransform().GetPosition(), (Vec3{7, 3.5f, -2}));
  Advance(2.9);
  EXPECT_NE(world_.Find("Impact"), nullptr);
  Advance(0.2);
  EXPECT_EQ(world_.Find("Impact"), nullptr);
}

TEST_F(PickUpTest, TheParticleProbeLogsEachHit) {
  GameObject& cube = world_.CreateObject("Cube");
  cube.AddComponent<destroy_Cube>();
  GameObject& spray = world_.CreateObject("Spray");
  world_.Frame();
  engine::LogCapture log;
  // Particle hits wait in a queue until the next physics step delivers them.
  world_.QueueParticleHit(spray, cube);
  Step();
  EXPECT_TRUE(log.Contains("Particle Hit"));
}

// The watcher compares the kill count with LevelEnemies as frames pass: 4 of 5 changes nothing, 5
// of 5 hides the cage and plays the prisoner's state. It sits on an object of its own, so hiding
// the cage does not switch it off.
TEST_F(EnemyFixture, TheCageOpensAtTheFifthKillOfFive) {
  vGameController::LevelEnemies = 5;
  GameObject& cage = world_.CreateObject("Cage");
  GameObject& prisoner = world_.CreateObject("Prisoner");
  auto& anim = prisoner.AddComponent<engine::Animator>();
  auto& c = world_.CreateObject("CageWatch").AddComponent<CageDestroy>();
  c.Cage = &cage;
  c.anim = &prisoner;
  KillCounter::kill = 4;
  world_.Frame();
  EXPECT_TRUE(cage.IsActiveSelf());
  EXPECT_NE(anim.CurrentState(), "mixamo_com2");
  KillCounter::kill = 5;
  world_.Frame();
  EXPECT_FALSE(cage.IsActiveSelf());
  EXPECT_EQ(anim.CurrentState(), "mixamo_com2");
}

TEST_F(EnemyFixture, MinimapIconsLetGoOfTheirTargetsOnceAtTheirKillCount) {
  auto& icons = world_.CreateObject("Icons").AddComponent<IconDestroy>();
  // The count at which the icons let go: at 1 they still hold their target, at 2 they drop it.
  icons.IconOff = 2;
  engine::MinimapItem* items[3];
  Ref<GameObject>* slots[] = {&icons.Bottle1, &icons.Bottle2, &icons.Health};
  GameObject& target = world_.CreateObject("Target");
  target.GetTransform().SetPosition({12, 0, 4});
  for (int i = 0; i < 3; ++i) {
    GameObject& o = world_.CreateObject("Item" + std::to_string(i));
    items[i] = &o.AddComponent<engine::MinimapItem>();
    items[i]->target = &target;
    *slots[i] = &o;
  }
  KillCounter::kill = 1;
  Step();
  for (auto* item : items) EXPECT_TRUE(item->target);
  EXPECT_EQ(items[0]->GetTransform().GetPosition().x, 12);  // the icon follows its target
  KillCounter::kill = 2;
  Step();
  for (auto* item : items) EXPECT_FALSE(item->target);
  // This flag is set once the icons have been released, so the release is not repeated.
  EXPECT_TRUE(icons.on_time);
}

TEST_F(PickUpTest, AnUntaggedPartOfAFormCountsAsTheFormItRidesOn) {
  GameObject& robot = world_.CreateObject("Robot");
  robot.SetTag("Player");
  robot.AddComponent<engine::Rigidbody>();
  GameObject& body = world_.CreateObject("Body", &robot);
  engine::Collider& bodyCollider = body.AddComponent<engine::Collider>();
  GameObject& key = world_.CreateObject("Key");
  engine::Collider& box = Trigger(key);
  key.AddComponent<Key_Active>();
  world_.Frame();
  // The overlap is set on the body's own collider, since the point is that this collider has no
  // tag. The contact takes the tag of the object that carries the rigidbody above it, here Player.
  world_.SetOverlap(bodyCollider, box, true);
  Step();
  EXPECT_EQ(KillCounter::kill, 1);

  GameObject& crate = world_.CreateObject("Crate");  // untagged, on no body: stays untagged
  GameObject& key2 = world_.CreateObject("Key2");
  engine::Collider& box2 = Trigger(key2);
  key2.AddComponent<Key_Active>();
  world_.Frame();
  // The crate has no rigidbody to lend it a tag, so the second key stays untaken and the count
  // remains at 1.
  world_.SetOverlap(crate.AddComponent<engine::Collider>(), box2, true);
  Step();
  EXPECT_EQ(KillCounter::kill, 1);
}

}  // namespace
}  // namespace game
