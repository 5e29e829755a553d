#pragma once
// The tags enemies and targets react to.

#include <string_view>

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"

namespace game {

inline constexpr std::string_view kAttackTag = "E_Plane";
inline constexpr std::string_view kWeaponTag = "Weapon";

inline bool Tagged(const engine::Collider& c, std::string_view tag) { return c.GetGameObject().CompareTag(tag); }

/// The robot on foot ("Player") or one of its other forms ("Player1", "p2").
inline bool IsPlayerForm(const engine::Collider& c) {
  const engine::GameObject& o = c.GetGameObject();
  return o.CompareTag("Player") || o.CompareTag("Player1") || o.CompareTag("p2");
}

}  // namespace game
