// A melee weapon in the robot's hand in the play scene, on real physics: each strike with it
// takes its damage from the melee enemy it lands on, where the bare fist takes nothing.

#include <gtest/gtest.h>

#include "game/missions/LevelManager.h"
#include "platform/kits/EnemyKits.h"
#include "platform/kits/MeleeManager.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/nav/NavMeshAgent.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

class MeleeInPlay : public RealPlayScene {
 protected:
  /// A melee enemy standing just in front of the robot, held still so only the strikes count.
  engine::ThirdPersonCharacter& EnemyInReach() {
    engine::Transform& robot = At("Robots/Robot1").GetTransform();
    GameObject& enemy = Place("Enemies/MeleeEnemy", robot.GetPosition() + robot.GetForward() * 1.3f);
    enemy.GetComponent<engine::MeleeEnemyAI>()->SetEnabled(false);
    enemy.GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
    return enemy.GetComponent<engine::ThirdPersonCharacter>().Need();
  }
  void Strike() {
    Press("Canvas/RobotInput/player_punch_btn");
    Advance(0.6);  // the strike and its cooldown
  }
};

TEST_F(MeleeInPlay, EachStrikeWithTheHeldWeaponTakesItsDamage) {
  LevelManager::levelMode = 1;  // the punch button's mode
  Play(1);
  StartPlaying();
  Touch("Robots/Robot1", "CombatLevel/WeaponPickUp2");
  Advance(0.1);
  Press("Canvas/RobotInput/WeaponPickButton1");
  Advance(0.1);
  ASSERT_TRUE(Shown("Robots/Robot1/Weapon2"));
  const float damage = Component<engine::MeleeWeapon>("Robots/Robot1/Weapon2").damage;
  ASSERT_GT(damage, 0);

  engine::ThirdPersonCharacter& enemy = EnemyInReach();
  Advance(0.1);
  EXPECT_FLOAT_EQ(enemy.currentHealth, 100);  // in reach, no strike yet
  Strike();
  EXPECT_FLOAT_EQ(enemy.currentHealth, 100 - damage);
  Strike();
  EXPECT_FLOAT_EQ(enemy.currentHealth, 100 - 2 * damage);

  // Dropped, the weapon strikes no more: the fist is back, and it takes nothing.
  Press("Canvas/RobotInput/WeaponDropButton1");
  Advance(0.1);
  Strike();
  EXPECT_FLOAT_EQ(enemy.currentHealth, 100 - 2 * damage);
}

}  // namespace
}  // namespace game
