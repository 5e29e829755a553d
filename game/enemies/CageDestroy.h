#pragma once
// The caged character, freed once the level's kills are all made.

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

namespace game {

class CageDestroy : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "CageDestroy";

  engine::Ref<engine::GameObject> Cage;
  engine::Ref<engine::GameObject> anim;

  void LateUpdate() override;

  static void Describe(engine::TypeBuilder<CageDestroy>& t) {
    t.Field("Cage", &CageDestroy::Cage).Field("anim", &CageDestroy::anim);
  }
};

}  // namespace game
