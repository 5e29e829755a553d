#pragma once
// A probe for particle hits: it logs each one.

#include "platform/base/Log.h"
#include "platform/core/Behaviour.h"

namespace game {

class destroy_Cube : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "destroy_Cube";

  void OnParticleHit(engine::GameObject&) override { engine::Log::Info("Particle Hit"); }

  static void Describe(engine::TypeBuilder<destroy_Cube>&) {}
};

}  // namespace game
