#include "platform/kits/ThirdPersonCharacter.h"

#include <algorithm>

#include "platform/ui/Bindings.h"

namespace engine {

void ThirdPersonCharacter::SetHealth(float value) {
  currentHealth = std::clamp(value, 0.0f, std::max(maxHealth, 0.0f));
  if (currentHealth > 0) {
    isDead = false;
    return;
  }
  if (isDead) return;  // the death is raised once
  isDead = true;
  for (const Binding& b : onDead) CallBinding(b);
  auto listeners = deathListeners_;  // a listener may add listeners
  for (auto& listener : listeners) listener(*this);
}

}  // namespace engine
