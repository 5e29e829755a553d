#pragma once
// The tags enemies and targets react to.

#include <string>
#include <string_view>

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"

namespace game {

inline constexpr std::string_view kAttackTag = "E_Plane";
inline constexpr std::string_view kWeaponTag = "Weapon";

/// A collider's tag: its object's, or, on an untagged part (a form's body), the tag of the object
/// whose rigid body it rides on.
inline const std::string& TagOf(const engine::Collider& c) {
  const engine::GameObject* o = &c.GetGameObject();
  if (o->CompareTag("Untagged")) {
    for (const engine::GameObject* up = o; up; up = up->GetParent()) {
      if (up->FindComponent<engine::Rigidbody>()) return up->GetTag();
    }
  }
  return o->GetTag();
}

inline bool Tagged(const engine::Collider& c, std::string_view tag) { return TagOf(c) == tag; }

/// The robot on foot ("Player") or one of its other forms ("Player1", "p2").
inline bool IsPlayerForm(const engine::Collider& c) {
  const std::string& tag = TagOf(c);
  return tag == "Player" || tag == "Player1" || tag == "p2";
}

}  // namespace game
