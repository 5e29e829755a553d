#pragma once
// The enemies of the two character kits: melee enemies (the melee controller kit's AI, health
// on a ThirdPersonCharacter) and monsters (the action-RPG kit's integer status). Both chase the
// player on the navigation mesh within a detection range and strike within reach; the game only
// places, activates and counts them, through its world's EnemyKitService (whom they hunt, what
// a death tells).

#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"

namespace engine {

class NavMeshAgent;
class ThirdPersonCharacter;

/// The chase and the strike both kits share: the nearest player form (a tag of the world's
/// EnemyKitService) within `range` is walked to; within `reach` it is struck every `interval` seconds for
/// `damage` of its ThirdPersonCharacter's health.
struct EnemyCombat {
  double nextStrike = 0;  // game time of the next strike allowed
  bool chasing = false;   // it has steered the agent since it last lost the player

  /// One frame of the chase; without an agent the enemy strikes where it stands.
  void Step(Behaviour& self, NavMeshAgent* agent, float range, float reach, float damage, float interval);
};

/// The melee controller kit's enemy AI. Its health lives on the ThirdPersonCharacter beside it.
class MeleeEnemyAI : public Behaviour {
 public:
  static constexpr const char* kTypeName = "MeleeEnemyAI";

  float detectionRange = 20;
  float attackRange = 1.8f;
  float attackDamage = 5;
  float attackInterval = 1;
  /// Counted into the kill counter: set with the count, once.
  bool counted = false;
  /// The AI's own dead mark, set when its death has been counted.
  bool dead = false;

  float GetCurrentHealth() const;
  /// Sets the health to `value`, clamped to 0..maximum; at 0 the character is marked dead.
  void ChangeHealth(int value);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  static void Describe(TypeBuilder<MeleeEnemyAI>& t) {
    t.Field("detectionRange", &MeleeEnemyAI::detectionRange)
        .Field("attackRange", &MeleeEnemyAI::attackRange)
        .Field("attackDamage", &MeleeEnemyAI::attackDamage)
        .Field("attackInterval", &MeleeEnemyAI::attackInterval)
        .Field("counted", &MeleeEnemyAI::counted)
        .Field("dead", &MeleeEnemyAI::dead)
        .Operation("ChangeHealth", &MeleeEnemyAI::ChangeHealth);
  }

 private:
  ThirdPersonCharacter& Character() const;
  EnemyCombat combat_;
};

/// The action-RPG kit's monster status: integer health the game may lower directly.
class MonsterStatus : public Behaviour {
 public:
  static constexpr const char* kTypeName = "MonsterStatus";

  int health = 50;
  float detectionRange = 20;
  float attackRange = 2;
  float attackDamage = 8;
  float attackInterval = 1.2f;
  /// The model left behind; a monster without one is not counted.
  Template deathBody;
  Template deathEffect;  // 1.5 above, gone after 3 s
  Template coin;         // 1 above, gone after 20 s
  /// Set by the first death that counted.
  bool enemyDead = false;

  /// The monster's death: releases the wave for the service's wave tag, removes the monster, and leaves its
  /// body, effect and coin and counts the kill once.
  void Death();

  void Update() override;

  static void Describe(TypeBuilder<MonsterStatus>& t) {
    t.Field("health", &MonsterStatus::health)
        .Field("detectionRange", &MonsterStatus::detectionRange)
        .Field("attackRange", &MonsterStatus::attackRange)
        .Field("attackDamage", &MonsterStatus::attackDamage)
        .Field("attackInterval", &MonsterStatus::attackInterval)
        .Field("deathBody", &MonsterStatus::deathBody)
        .Field("deathEffect", &MonsterStatus::deathEffect)
        .Field("coin", &MonsterStatus::coin)
        .Field("enemyDead", &MonsterStatus::enemyDead)
        .Operation("Death", &MonsterStatus::Death);
  }

 private:
  EnemyCombat combat_;
};

/// The minimap kit's item: its icon follows `target` until the target is cleared.
class MinimapItem : public Behaviour {
 public:
  static constexpr const char* kTypeName = "MinimapItem";
  Ref<GameObject> target;
  /// The icon object drawn on the minimap; shown while there is a target.
  Ref<GameObject> icon;

  void ClearTarget() { target = nullptr; }
  void LateUpdate() override;

  static void Describe(TypeBuilder<MinimapItem>& t) {
    t.Field("target", &MinimapItem::target)
        .Field("icon", &MinimapItem::icon)
        .Operation("ClearTarget", &MinimapItem::ClearTarget);
  }
};

/// Spins its object about a local axis (wheels, rotors); disabled, it stops.
class ObjectRotator : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ObjectRotator";
  Vec3 axis{1, 0, 0};
  float degreesPerSecond = 360;

  void Update() override;

  static void Describe(TypeBuilder<ObjectRotator>& t) {
    t.Field("axis", &ObjectRotator::axis).Field("degreesPerSecond", &ObjectRotator::degreesPerSecond);
  }
};

}  // namespace engine
