#pragma once
// The third-person character's health, as the player forms and the enemies carry it.

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"

namespace engine {

class ThirdPersonCharacter : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ThirdPersonCharacter";

  float maxHealth = 100;
  float currentHealth = 100;
  bool isDead = false;
  /// Scene-set calls made when the character dies.
  List<Binding> onDead;

  /// Sets the health, clamped to 0..maxHealth. Reaching 0 marks the character dead and raises
  /// its death once; a later value above 0 brings it back.
  void SetHealth(float value);
  /// Adds (or, negative, takes) health through SetHealth.
  void ChangeHealth(float delta) { SetHealth(currentHealth + delta); }
  /// Called on every death, after the scene-set calls. Lives as long as the character.
  void AddDeathListener(std::function<void(ThirdPersonCharacter&)> listener) {
    deathListeners_.push_back(std::move(listener));
  }

  static void Describe(TypeBuilder<ThirdPersonCharacter>& t) {
    t.Field("maxHealth", &ThirdPersonCharacter::maxHealth)
        .Field("currentHealth", &ThirdPersonCharacter::currentHealth)
        .Field("isDead", &ThirdPersonCharacter::isDead)
        .Field("onDead", &ThirdPersonCharacter::onDead)
        .Operation("SetHealth", &ThirdPersonCharacter::SetHealth)
        .Operation("ChangeHealth", &ThirdPersonCharacter::ChangeHealth);
  }

 private:
  std::vector<std::function<void(ThirdPersonCharacter&)>> deathListeners_;
};

}  // namespace engine
