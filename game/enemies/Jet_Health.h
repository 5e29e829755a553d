#pragma once
// A burning target put out by particles (the Bee's water): its fires go out one by one, and the
// 240th particle puts it out and pays 200 coins.

#include "platform/core/Behaviour.h"
#include "platform/physics/ParticleSystem.h"

namespace game {

class Jet_Health : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Jet_Health";

  int32_t Current_Health = 240;
  int32_t particleCount = 0;
  engine::Ref<engine::ParticleSystem> Smoke_Particle;
  engine::Ref<engine::ParticleSystem> Fire_Particle;
  engine::Ref<engine::ParticleSystem> Fire_Particle1;
  engine::Ref<engine::ParticleSystem> Snow_Particles;
  engine::Ref<engine::GameObject> Position;
  engine::Ref<engine::GameObject> Snow_Position;

  void Start() override { Current_Health = 240; }
  void OnParticleHit(engine::GameObject& particles) override;

  static void Describe(engine::TypeBuilder<Jet_Health>& t) {
    t.Field("Current_Health", &Jet_Health::Current_Health)
        .Field("particleCount", &Jet_Health::particleCount)
        .Field("Smoke_Particle", &Jet_Health::Smoke_Particle)
        .Field("Fire_Particle", &Jet_Health::Fire_Particle)
        .Field("Fire_Particle1", &Jet_Health::Fire_Particle1)
        .Field("Snow_Particles", &Jet_Health::Snow_Particles)
        .Field("Position", &Jet_Health::Position)
        .Field("Snow_Position", &Jet_Health::Snow_Position);
  }
};

}  // namespace game
