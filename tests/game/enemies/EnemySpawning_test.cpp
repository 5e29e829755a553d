// Patrols, projectile movers, the aim point, spawners, waves, the kill zone and the enemy marker.

#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/BigEnemyActivation.h"
#include "game/enemies/Instentiate_Enemy.h"
#include "game/enemies/Jeep_Move_Ball.h"
#include "game/enemies/OneByOne.h"
#include "game/enemies/Patrolligpoints.h"
#include "game/enemies/Player_trigger.h"
#include "game/enemies/Tank_Move_Ball_Jet.h"
#include "game/enemies/dec_health.h"
#include "game/enemies/enemy_trig.h"
#include "game/enemies/story_can_enem_contr.h"
#include "game/enemies/target_player.h"
#include "game/forms/Transformation.h"
#include "game/missions/LevelManager.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;
using testing::EnemyFixture;

// Checks enemy behaviours in small worlds built by hand: objects are created, their components
// filled in, frames or physics steps run, and the resulting transforms, forces, active flags and
// counts read back. The local fixtures build the recurring casts: a walker with an agent and a
// rotator, a row of sleeping wave enemies, a zone that kills, and a robot with its marker and
// guns. Contacts are set by hand and take effect when physics steps, so an overlap has to be
// declared before the step that is meant to report it. The kill count, wave flag, level mode and
// vehicle number are static, so they belong to no single object or world.
class PatrolTest : public EnemyFixture {
 protected:
  // Builds the walker and sets the patrol's fields after the component is added but before a frame
  // has run, so a test calls this first and then lets the world move.
  Patrolligpoints& Patrol(std::initializer_list<Vec3> points, bool sequenced) {
    GameObject& walker = world_.CreateObject("Walker");
    agent_ = &walker.AddComponent<engine::NavMeshAgent>();
    // High against the speed of 5, so the walker is up to speed almost at once and its travel time
    // follows from the distances.
    agent_->acceleration = 100;
    // The rotator sits two levels below the walker, so the patrol has to look deeper than its
    // direct children to stop it.
    wheel_ = &world_.CreateObject("Wheel", &world_.CreateObject("Body", &walker)).AddComponent<engine::ObjectRotator>();
    auto& p = walker.AddComponent<Patrolligpoints>();
    for (Vec3 at : points) {
      GameObject& w = world_.CreateObject("Point");
      w.GetTransform().SetPosition(at);
      p.waypoints.push_back(&w);
    }
    p.sequenced = sequenced;
    p.StoppingDistance = 2;
    p.speed = 5;
    return p;
  }
  Vec3 At() const { return agent_->GetGameObject().GetTransform().GetPosition(); }

  engine::NavMeshAgent* agent_ = nullptr;
  engine::ObjectRotator* wheel_ = nullptr;
};

// The index wraps to 0 on reaching the last point, in the same move that stops the agent. A halted
// patrol therefore reads as number 0 although it stands at point 2.
TEST_F(PatrolTest, ASequencedPatrolHaltsAtItsLastPointAndStopsItsRotators) {
  Patrolligpoints& p = Patrol({{0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, true);
  world_.Frame();
  EXPECT_EQ(agent_->GetDestination(), (Vec3{0, 0, 10}));
  EXPECT_EQ(agent_->speed, 5);
  std::vector<int> visited{p.number};
  // The legs add up to about 30 units, some six seconds at speed 5. The frame cap ends the loop if
  // the patrol never halts, and the checks below then fail.
  for (int frame = 0; frame < 600 && !agent_->isStopped; ++frame) {
    world_.Frame();
    if (p.number != visited.back()) {
      EXPECT_TRUE(wheel_->IsEnabled() || agent_->isStopped);  // the wheels turn until the end
      visited.push_back(p.number);
    }
  }
  // The closing 0 is the wrapped index after point 2, not a second visit to the first point.
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_TRUE(agent_->isStopped);
  EXPECT_FALSE(wheel_->IsEnabled());
  // Three seconds at speed 5 would carry a moving walker up to 15 units, so a drift under 0.5
  // means it really stands. The 2.5 below is the stopping distance of 2 plus some slack.
  const Vec3 halted = At();
  Advance(3);
  EXPECT_LT(Vec3::Distance(At(), halted), 0.5f);  // never sent on to the first point
  EXPECT_LT(Vec3::Distance(At(), {10, 0, 0}), 2.5f);
}

// In random mode arriving is no halt: the agent is left unstopped, and with a single point the
// next choice can only be index 0 again.
TEST_F(PatrolTest, ARandomPatrolOfOnePointStandsThere) {
  Patrolligpoints& p = Patrol({{0, 0, 3}}, false);
  Advance(3);
  EXPECT_EQ(p.number, 0);
  EXPECT_FALSE(agent_->isStopped);
  EXPECT_LT(Vec3::Distance(At(), {0, 0, 3}), 2.0f);
}

// The point is 30 units off and half a second at speed 5 covers 2.5 at most, so the halt comes
// from Stop and not from arriving.
TEST_F(PatrolTest, StopHaltsItAndClearingStopDoesNotStartItAgain) {
  Patrolligpoints& p = Patrol({{0, 0, 30}}, true);
  Advance(0.5);
  p.Stop = true;
  world_.Frame();
  EXPECT_TRUE(agent_->isStopped);
  p.Stop = false;
  Advance(1);
  EXPECT_TRUE(agent_->isStopped);
}

// An empty list must not be indexed on the first frame; the agent is simply given no destination.
TEST_F(PatrolTest, ASequencedPatrolWithNoPointsStands) {
  Patrol({}, true);
  world_.Frame();
  EXPECT_FALSE(agent_->HasDestination());
}

TEST_F(EnemyFixture, AShellFacesItsMarkerAndIsPushedAlongItEveryFrame) {
  GameObject& launcher = world_.CreateObject("Launcher");
  launcher.SetTag("tank_direction_jet");
  launcher.GetTransform().SetRotation(engine::Quat::Euler(0, 90, 0));
  GameObject& shell = world_.CreateObject("Shell");
  auto& body = shell.AddComponent<engine::Rigidbody>();
  auto& mover = shell.AddComponent<Tank_Move_Ball_Jet>();
  world_.Frame();
  EXPECT_EQ(mover.tank_location.get(), &launcher);
  EXPECT_LT(engine::Quat::Angle(shell.GetTransform().GetRotation(), launcher.GetTransform().GetRotation()), 0.1f);
  // Taking the forces empties the queue. Exactly one entry here means one push per frame, and the
  // later at(0) reads the push of the second frame instead of this one.
  auto forces = body.TakePendingForces();
  ASSERT_EQ(forces.size(), 1u);
  EXPECT_LT(Vec3::Distance(forces[0].force, launcher.GetTransform().GetForward() * 80), 0.001f);
  // With no rotation forward is +z, so the next push has to be {0, 0, 80}. A direction remembered
  // from the first frame would still carry the 90 degree turn.
  launcher.GetTransform().SetRotation(engine::Quat::Euler(0, 0, 0));  // the launcher turns: so does the shell
  world_.Frame();
  EXPECT_LT(Vec3::Distance(body.TakePendingForces().at(0).force, Vec3{0, 0, 80}), 0.001f);
}

// The marker lookup fails inside the frame, yet Frame returns normally and the shot has been given
// no force.
TEST_F(EnemyFixture, AShotWithNoMarkerInTheSceneIsASceneFault) {
  GameObject& shot = world_.CreateObject("Shot");
  shot.AddComponent<engine::Rigidbody>();
  shot.AddComponent<Jeep_Move_Ball>();
  world_.Frame();  // logged, and the frame goes on
  EXPECT_TRUE(shot.GetComponent<engine::Rigidbody>()->TakePendingForces().empty());
}

TEST_F(EnemyFixture, TheAimPointSitsOnTheCameraOfTheFormInPlay) {
  GameObject& aim = world_.CreateObject("Aim");
  auto& t = aim.AddComponent<target_player>();
  GameObject* cameras[4];
  const char* names[] = {"RobotCamera", "Car_cam", "JetCamera", "BikeCamera"};
  for (int i = 0; i < 4; ++i) {
    cameras[i] = &world_.CreateObject(names[i]);
    // A different x for each camera makes a wrong pick show up in the position check, and the
    // height of 1 keeps camera 0 apart from an aim point that never left the origin.
    cameras[i]->GetTransform().SetPosition({static_cast<float>(i), 1, 0});
  }
  t.RobotCamera = cameras[0];
  t.Car_cam = cameras[1];
  t.JetCamera = cameras[2];
  t.BikeCamera = cameras[3];
  for (int form : {0, 1, 2, 3}) {
    Transformation::vehicleNumber = form;
    world_.Frame();
    EXPECT_EQ(t.Target.get(), cameras[form]) << form;
    EXPECT_EQ(aim.GetTransform().GetPosition(), cameras[form]->GetTransform().GetPosition()) << form;
  }
  Transformation::vehicleNumber = 2;
  world_.Frame();
  // No camera belongs to 7, so the target chosen for form 2 is kept. Moving that camera shows that
  // the aim point still follows it and has not just frozen in place.
  Transformation::vehicleNumber = 7;
  cameras[2]->GetTransform().SetPosition({5, 5, 5});
  world_.Frame();
  EXPECT_EQ(t.Target.get(), cameras[2]);
  EXPECT_EQ(aim.GetTransform().GetPosition(), (Vec3{5, 5, 5}));
}

// The spawner is built detached so that its template and transform are in place before it enters
// the world; Adopt alone then makes the copy, with no frame run. The copy takes the spawner's
// position but not its 45 degree turn.
TEST_F(EnemyFixture, ASpawnerPutsItsEnemyWhereItStandsAsItIsLoaded) {
  engine::Template enemy = TemplateOf("Soldier");
  auto spawner = GameObject::CreateDetached("Spawner");
  spawner->GetTransform().SetPosition({3, 0, 4});
  spawner->GetTransform().SetRotation(engine::Quat::Euler(0, 45, 0));
  spawner->AddComponent<Instentiate_Enemy>().Enemy = enemy;
  world_.Adopt(std::move(spawner));
  GameObject* copy = world_.Find("Soldier");
  ASSERT_NE(copy, nullptr);  // before any start
  EXPECT_EQ(copy->GetTransform().GetPosition(), (Vec3{3, 0, 4}));
  EXPECT_LT(engine::Quat::Angle(copy->GetTransform().GetRotation(), engine::Quat::Identity()), 0.01f);
}

TEST_F(EnemyFixture, ABigEnemyWaitsForAPlayerFormToWalkIn) {
  GameObject& big = world_.CreateObject("BigEnemy");
  GameObject& zone = world_.CreateObject("Zone");
  engine::Collider& box = Trigger(zone);
  // The zone removes itself once it has fired, so it is watched through a Ref, which reads false
  // when the object is gone.
  engine::Ref<GameObject> zoneRef = &zone;
  zone.AddComponent<BigEnemyActivation>().BigEnemy = &big;
  // The big enemy is created active; the zone puts it to sleep on this first frame.
  world_.Frame();
  EXPECT_FALSE(big.IsActiveSelf());
  Hit(box, "Enemy");
  EXPECT_FALSE(big.IsActiveSelf());
  Hit(box, "p2");
  EXPECT_TRUE(big.IsActiveSelf());
  world_.Frame();
  EXPECT_FALSE(zoneRef);
}

class WaveTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    GameObject& waves = world_.CreateObject("Waves");
    auto& w = waves.AddComponent<OneByOne>();
    engine::Ref<GameObject>* slots[] = {&w.Enemy1, &w.Enemy2, &w.Enemy3, &w.Enemy4};
    for (int i = 0; i < 4; ++i) {
      wave_[i] = &world_.CreateObject("Enemy" + std::to_string(i + 1));
      // They start inactive, so one found active later was opened by the wave.
      wave_[i]->SetActive(false);
      *slots[i] = wave_[i];
    }
  }
  // Seven hits at 15 each make 105, enough for 100 health where six would leave 10. The step lets
  // the death be counted, and the frame after it lets the wave see the new count.
  void Kill(Melee& m) {
    Hit(*m.box, "E_Plane", 7);
    Step();
    world_.Frame();
  }
  GameObject* wave_[4] = {};
};

// The total count picks which enemy wakes. The first death makes it 1 and wakes Enemy1, the car
// makes it 2 while the wave is shut, and the second death makes it 3 and wakes Enemy3, so Enemy2
// is passed over for good.
TEST_F(WaveTest, AMissionCarBetweenTwoDeathsSkipsTheSecondWaveEnemy) {
  Melee first = MakeMelee<dec_health>(100, "Guard1");
  Melee second = MakeMelee<dec_health>(100, "Guard2");
  world_.Frame();
  for (GameObject* e : wave_) EXPECT_FALSE(e->IsActiveSelf());
  Kill(first);
  EXPECT_EQ(KillCounter::kill, 1);
  EXPECT_TRUE(wave_[0]->IsActiveSelf());
  EXPECT_TRUE(OneByOne::Ok);
  // Raising the count directly leaves the wave flag set, since no guard's death has cleared it.
  KillCounter::kill += 1;  // a mission car: counted, but the wave stays shut
  Advance(0.5);
  EXPECT_FALSE(wave_[1]->IsActiveSelf());
  Kill(second);
  EXPECT_EQ(KillCounter::kill, 3);
  EXPECT_TRUE(wave_[2]->IsActiveSelf());
  EXPECT_FALSE(wave_[1]->IsActiveSelf());
  EXPECT_FALSE(wave_[3]->IsActiveSelf());
}

// A count of 1 would wake Enemy1, as in the test above, but the flag is static and already set, so
// the frame leaves the wave shut.
TEST_F(WaveTest, TheWaveFlagOutlivesTheLevelAndHoldsTheNextOneShut) {
  OneByOne::Ok = true;  // left set by the last level
  KillCounter::kill = 1;
  world_.Frame();
  EXPECT_FALSE(wave_[0]->IsActiveSelf());
}

class KillZoneTest : public EnemyFixture {
 protected:
  void SetUp() override {
    EnemyFixture::SetUp();
    GameObject& zone = world_.CreateObject("KillZone");
    zone_ = &Trigger(zone);
    zone.AddComponent<enemy_trig>();
  }
  // The level mode is static and would otherwise carry over into the next test.
  void TearDown() override { LevelManager::levelMode = 1; }
  engine::Collider* zone_ = nullptr;
};

TEST_F(KillZoneTest, AMeleeEnemyDiesInItOnMeleeLevelsAndIsCounted) {
  LevelManager::levelMode = 1;
  Melee m = MakeMelee<dec_health>(100);
  engine::Collider& body = m.object->AddComponent<engine::Collider>();
  world_.SetOverlap(body, *zone_, true);
  // The first step reports the contact that kills; the second is there because a melee death is
  // counted one physics step later.
  Step();
  Step();
  EXPECT_TRUE(m.health->isDead);
  EXPECT_EQ(KillCounter::kill, 1);
}

// Survivors are left standing in the zone while the mode changes. The monster from mode 1 is still
// inside when mode 2 comes, and the final count of 1 shows that the change of mode does not take
// it afterwards.
TEST_F(KillZoneTest, AMonsterDiesInItOnlyOnMonsterLevels) {
  for (int mode : {1, 2, 0}) {
    LevelManager::levelMode = mode;
    GameObject& monster = world_.CreateObject("Monster");
    monster.SetTag("Enemy");
    auto& status = monster.AddComponent<engine::MonsterStatus>();
    status.deathBody = TemplateOf("Corpse");
    engine::Ref<GameObject> ref = &monster;
    world_.SetOverlap(monster.AddComponent<engine::Collider>(), *zone_, true);
    Step();
    world_.Frame();
    EXPECT_EQ(!ref, mode == 2) << "mode " << mode;
  }
  EXPECT_EQ(KillCounter::kill, 1);
}

// The Enemy tag is not enough. Without the health component that a melee level looks for, the
// object is neither removed nor counted.
TEST_F(KillZoneTest, AnEnemyWithoutTheKitOfItsLevelIsIgnored) {
  LevelManager::levelMode = 1;
  GameObject& stray = world_.CreateObject("Stray");
  stray.SetTag("Enemy");
  engine::Ref<GameObject> ref = &stray;
  world_.SetOverlap(stray.AddComponent<engine::Collider>(), *zone_, true);
  Step();
  world_.Frame();
  EXPECT_TRUE(ref);
  EXPECT_EQ(KillCounter::kill, 0);
}

class MarkerTest : public EnemyFixture {
 protected:
  // The level mode has to be set before this is called: the frame at the end is when the marker is
  // hidden and the guns are shown or hidden to suit the level.
  Player_trigger& Make() {
    GameObject& robot = world_.CreateObject("Robot");
    box_ = &Trigger(robot);
    auto& t = robot.AddComponent<Player_trigger>();
    t.focusOnTarget = &world_.CreateObject("Focus");
    t.gun1 = &world_.CreateObject("Gun1");
    t.gun2 = &world_.CreateObject("Gun2");
    world_.Frame();
    return t;
  }
  void TearDown() override { LevelManager::levelMode = 1; }
  engine::Collider* box_ = nullptr;
};

TEST_F(MarkerTest, ShownWhileAnEnemyStaysAndHiddenWhenAnythingLeaves) {
  LevelManager::levelMode = 1;
  Player_trigger& t = Make();
  EXPECT_FALSE(t.focusOnTarget->IsActiveSelf());
  EXPECT_FALSE(t.gun1->IsActiveSelf());
  EXPECT_FALSE(t.gun2->IsActiveSelf());
  // A contact is an enter on its first step and a stay from the next one on. The marker is shown
  // by a stay, hence the pairs of steps.
  engine::Collider& enemy = Touch(*box_, "Enemy");
  engine::Collider& crate = Touch(*box_, "Untagged");
  Step();  // entered
  Step();  // stays
  EXPECT_TRUE(t.focusOnTarget->IsActiveSelf());
  // The exit does not ask who left, so even the crate hides the marker for a step.
  world_.SetOverlap(crate, *box_, false);
  Step();  // the exit hides it...
  Step();  // ...and the enemy still inside shows it again
  EXPECT_TRUE(t.focusOnTarget->IsActiveSelf());
  // Now nothing is left inside to report a stay, so the marker remains hidden through the second
  // step as well.
  world_.SetOverlap(enemy, *box_, false);
  Step();
  Step();
  EXPECT_FALSE(t.focusOnTarget->IsActiveSelf());
}

// An enemy stays for the same two steps that bring the marker up on level mode 1, but here the
// marker keeps hidden.
TEST_F(MarkerTest, OnMonsterLevelsTheGunsShowAndTheMarkerNever) {
  LevelManager::levelMode = 2;
  Player_trigger& t = Make();
  EXPECT_TRUE(t.gun1->IsActiveSelf());
  EXPECT_TRUE(t.gun2->IsActiveSelf());
  Touch(*box_, "Enemy");
  Step();
  Step();
  EXPECT_FALSE(t.focusOnTarget->IsActiveSelf());
}

TEST_F(EnemyFixture, TheStoryContinuePutsTheStoryAway) {
  GameObject& story = world_.CreateObject("StoryCanvas");
  auto& s = world_.CreateObject("Continue").AddComponent<story_can_enem_contr>();
  s.story_canvas = &story;
  // Called directly and with no frame run, so the canvas has to be inactive by the time the call
  // returns.
  s.story_continue();
  EXPECT_FALSE(story.IsActiveSelf());
}

}  // namespace
}  // namespace game
