#pragma once
// A traffic car's blast: the car goes, its wreck stands 5 s in its place, a coin drops.

#include "platform/core/Behaviour.h"

namespace game {

class Fire_Reaction : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Fire_Reaction";

  engine::Template spawnCar;
  engine::Template blastparticle;
  engine::Ref<engine::GameObject> dumyforCar;
  int32_t firehitCount = 0;
  engine::Ref<engine::GameObject> parent_1;
  engine::Ref<engine::GameObject> Bomb;
  engine::Template Coins;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  /// Takes the wreck away; called 5 s after the blast.
  void DestroyThings();

  static void Describe(engine::TypeBuilder<Fire_Reaction>& t) {
    t.Field("spawnCar", &Fire_Reaction::spawnCar)
        .Field("blastparticle", &Fire_Reaction::blastparticle)
        .Field("dumyforCar", &Fire_Reaction::dumyforCar)
        .Field("firehitCount", &Fire_Reaction::firehitCount)
        .Field("parent_1", &Fire_Reaction::parent_1)
        .Field("Bomb", &Fire_Reaction::Bomb)
        .Field("Coins", &Fire_Reaction::Coins)
        .Operation("DestroyThings", &Fire_Reaction::DestroyThings);
  }
};

}  // namespace game
