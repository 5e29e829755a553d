/*
 * On a player form's entry it swaps Off_Object for On_Object, plays the effects and sound, adds to
 * the shared KillCounter::kill and requests its own destruction, which also marks the blast as
 * already counted.
 */
#pragma once
// A mission blast set off by the player reaching it: one kill.

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/ParticleSystem.h"

namespace game {

class Blast_Trigger : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Blast_Trigger";

  // Destroyed for good by the blast, not just hidden.
  engine::Ref<engine::GameObject> Off_Object;
  // Switched on before Off_Object's destruction is requested.
  engine::Ref<engine::GameObject> On_Object;
  engine::Ref<engine::ParticleSystem> Blast_particles;
  engine::Ref<engine::ParticleSystem> Blast_particle1;
  engine::Ref<engine::AudioSource> blast;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<Blast_Trigger>& t) {
    t.Field("Off_Object", &Blast_Trigger::Off_Object)
        .Field("On_Object", &Blast_Trigger::On_Object)
        .Field("Blast_particles", &Blast_Trigger::Blast_particles)
        .Field("Blast_particle1", &Blast_Trigger::Blast_particle1)
        .Field("blast", &Blast_Trigger::blast);
  }
};

}  // namespace game
