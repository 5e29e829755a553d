#pragma once
// A shot, missile or thrown effect that flies straight along its forward from the moment it is
// spawned, and removes itself after its lifetime when it has one.

#include "platform/core/Behaviour.h"
#include "platform/core/Collider.h"

namespace engine {

class Projectile : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Projectile";
  float speed = 30;    // metres per second
  float lifetime = 0;  // seconds; 0: whoever spawned it removes it

  void OnCreated() override {
    if (Rigidbody* body = GetGameObject().FindComponent<Rigidbody>())
      body->velocity = GetTransform().GetForward() * speed;
    if (lifetime > 0) Destroy(GetGameObject(), lifetime);
  }

  static void Describe(TypeBuilder<Projectile>& t) {
    t.Field("speed", &Projectile::speed).Field("lifetime", &Projectile::lifetime);
  }
};

}  // namespace engine
