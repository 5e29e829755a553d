#pragma once
// A vehicle the robot's weapons wear down: 4 health a blow, smoke, then fire, then the blast
// that leaves its wreck and opens the next mission point.

#include "platform/core/Behaviour.h"
#include "platform/physics/ParticleSystem.h"

namespace game {

class CarHealth_dec : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "CarHealth_dec";

  int32_t Current_Health = 100;
  engine::Ref<engine::GameObject> On_Object;
  engine::Ref<engine::GameObject> Off_Object;
  engine::Ref<engine::GameObject> Finish_Point;
  engine::Ref<engine::ParticleSystem> Smoke_Particle;
  engine::Ref<engine::ParticleSystem> Fire_Particle;
  engine::Ref<engine::ParticleSystem> Blast_particles;

  void Start() override { Current_Health = 100; }
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<CarHealth_dec>& t) {
    t.Field("Current_Health", &CarHealth_dec::Current_Health)
        .Field("On_Object", &CarHealth_dec::On_Object)
        .Field("Off_Object", &CarHealth_dec::Off_Object)
        .Field("Finish_Point", &CarHealth_dec::Finish_Point)
        .Field("Smoke_Particle", &CarHealth_dec::Smoke_Particle)
        .Field("Fire_Particle", &CarHealth_dec::Fire_Particle)
        .Field("Blast_particles", &CarHealth_dec::Blast_particles);
  }
};

}  // namespace game
