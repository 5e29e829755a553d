// The enemy-nearby ring of the robot in the play scene, on real physics: an enemy in the robot's
// reach lights it on the levels of melee enemies, and it goes out when the enemy is gone.

#include <gtest/gtest.h>

#include "game/missions/LevelManager.h"
#include "platform/kits/EnemyKits.h"
#include "platform/nav/NavMeshAgent.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

class EnemyNearInPlay : public RealPlayScene {};

TEST_F(EnemyNearInPlay, AnEnemyInReachLightsTheRingAndItsLeavingPutsItOut) {
  LevelManager::levelMode = 1;
  Play(1);
  StartPlaying();
  EXPECT_FALSE(Shown("Robots/Robot1/FocusRing"));
  engine::Transform& robot = At("Robots/Robot1").GetTransform();
  engine::GameObject& enemy = Place("Enemies/MeleeEnemy", robot.GetPosition() + robot.GetForward() * 4.0f);
  enemy.GetComponent<engine::MeleeEnemyAI>()->SetEnabled(false);
  enemy.GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
  Advance(0.2);
  EXPECT_FALSE(Shown("Robots/Robot1/FocusRing"));  // not in reach yet
  enemy.GetTransform().SetPosition(robot.GetPosition() + robot.GetForward() * 0.9f);
  Advance(0.2);
  EXPECT_TRUE(Shown("Robots/Robot1/FocusRing"));
  enemy.GetTransform().SetPosition(robot.GetPosition() + robot.GetForward() * 4.0f);
  Advance(0.2);
  EXPECT_FALSE(Shown("Robots/Robot1/FocusRing"));
}

}  // namespace
}  // namespace game
