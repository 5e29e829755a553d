/*
 * LateUpdate polls the character that Start looked up, and the first death it sees starts the
 * coroutine that spawns bonus_thing.
 */
#include "game/missions/Bonus_for_Player.h"

namespace game {

bool Bonus_for_Player::onkz = false;

void Bonus_for_Player::Start() {
  onkz = false;
  E_control = GetGameObject().FindComponentInParent<engine::ThirdPersonCharacter>();
}

void Bonus_for_Player::LateUpdate() {
  if (!E_control) throw engine::SceneDataError("no enemy character on this object or its parents");
  if (E_control->currentHealth <= 0 && !onkz) {
    StartRoutine(give_bonus());
    // Raised at once, not after the wait, or the frames in between would start more drops.
    onkz = true;
  }
}

Routine Bonus_for_Player::give_bonus() {
  co_await engine::Wait(2.0);
  const engine::Transform& at = GetTransform();
  Spawn(bonus_thing, at.GetPosition() + engine::Vec3{0, 0.5f, 0}, at.GetRotation());
}

}  // namespace game
