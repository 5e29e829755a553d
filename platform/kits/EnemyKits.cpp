/*
 * Finds the nearest player by tag, walks enemies to it and lets them strike, then reports their
 * deaths to the world's EnemyKitService. Both enemy kinds run the same chase from Update, each
 * with its own EnemyCombat holding the strike timer and the chase flag. The melee enemy reads its
 * death from the ThirdPersonCharacter beside it and counts it in FixedUpdate, while a monster dies
 * when Death is called. The minimap item and the rotator stand apart and only move their own
 * transforms.
 */
#include "platform/kits/EnemyKits.h"

#include <cmath>

#include "platform/core/Collider.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/nav/NavMeshAgent.h"

namespace engine {

namespace {
const EnemyKitService& Kits(const Behaviour& self) { return self.GetWorld().GetServices().GetEnemyKits(); }

/// The nearest active player form within `range`, or none.
GameObject* NearestPlayer(const Behaviour& self, float range, float& distance) {
  const Vec3 at = self.GetTransform().GetPosition();
  GameObject* best = nullptr;
  // Doubles as the best distance so far, so the range limit and the search share one test. With
  // range 20 and players at 12 and 7, it narrows to 12, then 7; a player at exactly 20 still
  // counts.
  distance = range;
  for (const std::string& tag : Kits(self).playerTags) {
    for (GameObject* p : self.GetWorld().FindAllWithTag(tag)) {
      const float d = Vec3::Distance(at, p->GetTransform().GetPosition());
      if (d <= distance) {
        distance = d;
        best = p;
      }
    }
  }
  return best;
}
}  // namespace

void EnemyCombat::Step(Behaviour& self, NavMeshAgent* agent, float range, float reach, float damage, float interval) {
  float distance = 0;
  GameObject* player = NearestPlayer(self, range, distance);
  if (!player) {
    // Lost: stand where the chase ended. An agent it never chased with is left to its patrol.
    if (agent && chasing) agent->ResetPath();
    chasing = false;
    return;
  }
  if (agent) {
    chasing = true;
    if (distance > reach) {
      // Undoes the Stop of an earlier frame spent within reach, before the new destination is set.
      agent->Resume();
      agent->SetDestination(player->GetTransform().GetPosition());
    } else {
      agent->Stop();  // close enough: stand and strike
    }
  }
  // nextStrike starts at 0, so the first strike needs no wait. After a strike at 10 s with an
  // interval of 1.2, the next lands at 11.2 s or later.
  if (distance > reach || self.Time() < nextStrike) return;
  auto* health = player->FindComponentInParent<ThirdPersonCharacter>();
  // Leaves before nextStrike moves, so a target that can't be hurt costs no interval.
  if (!health || health->isDead) return;
  health->ChangeHealth(-damage);
  nextStrike = self.Time() + interval;
}

// --- Melee enemy ------------------------------------------------------------------------------

ThirdPersonCharacter& MeleeEnemyAI::Character() const {
  return GetGameObject().GetComponent<ThirdPersonCharacter>().Need();
}

float MeleeEnemyAI::GetCurrentHealth() const { return Character().currentHealth; }

void MeleeEnemyAI::ChangeHealth(int value) { Character().SetHealth(static_cast<float>(value)); }

void MeleeEnemyAI::Start() { Character(); }  // a melee enemy without health is a scene-data fault

void MeleeEnemyAI::Update() {
  auto* agent = GetGameObject().FindComponent<NavMeshAgent>();
  if (Character().isDead) {
    if (agent) agent->Stop();
    return;
  }
  combat_.Step(*this, agent, detectionRange, attackRange, attackDamage, attackInterval);
}

void MeleeEnemyAI::FixedUpdate() {
  const ThirdPersonCharacter& c = Character();
  if (c.currentHealth > 0 || !c.isDead || counted) return;
  // Nothing here clears this again, so later steps return early and the kill is told once.
  counted = true;
  const EnemyKitService& kits = Kits(*this);
  kits.CountKill();
  kits.ReleaseWave();
  dead = true;
}

// --- Monster ----------------------------------------------------------------------------------

void MonsterStatus::Update() {
  if (enemyDead) return;
  combat_.Step(*this, GetGameObject().FindComponent<NavMeshAgent>(), detectionRange, attackRange, attackDamage,
               attackInterval);
}

void MonsterStatus::Death() {
  GameObject& self = GetGameObject();
  const EnemyKitService& kits = Kits(*this);
  if (!kits.waveTag.empty() && self.CompareTag(kits.waveTag)) kits.ReleaseWave();
  Destroy(self);
  if (!deathBody || enemyDead) return;
  const Vec3 at = GetTransform().GetPosition();
  Spawn(deathBody, at, GetTransform().GetRotation());
  if (deathEffect) Destroy(Spawn(deathEffect, at + Vec3{0, 1.5f, 0}, Quat::Identity()), 3);
  if (coin) Destroy(Spawn(coin, at + Vec3{0, 1, 0}, Quat::Identity()), 20);
  kits.CountKill();
  enemyDead = true;
}

// --- Minimap and rotators ---------------------------------------------------------------------

void MinimapItem::LateUpdate() {
  if (icon) icon->SetActive(static_cast<bool>(target));
  if (!target) return;
  const Vec3 p = target->GetTransform().GetPosition();
  // Keeps the item's own height and follows the target only in x and z.
  GetTransform().SetPosition({p.x, GetTransform().GetPosition().y, p.z});
}

void ObjectRotator::Update() {
  Transform& t = GetTransform();
  // Multiplying on the right turns about the object's own axis. At 360 degrees per second, a 0.02
  // s frame adds 7.2 degrees.
  t.SetLocalRotation(t.GetLocalRotation() * Quat::AngleAxis(degreesPerSecond * DeltaTime(), axis));
}

}  // namespace engine
