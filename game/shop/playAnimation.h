#pragma once
// An object that plays one animation state when it starts.

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

namespace game {

class playAnimation : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "playAnimation";

  std::string AnimationNamed;

  void Start() override { GetGameObject().GetComponent<engine::Animator>()->Play(AnimationNamed); }

  static void Describe(engine::TypeBuilder<playAnimation>& t) {
    t.Field("AnimationNamed", &playAnimation::AnimationNamed);
  }
};

}  // namespace game
