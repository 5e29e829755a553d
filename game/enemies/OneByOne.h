#pragma once
// Enemy waves: each kill that came from an enemy's death lets the next wave enemy in.

#include "platform/core/Behaviour.h"

namespace game {

class OneByOne : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "OneByOne";

  engine::Ref<engine::GameObject> Enemy1;
  engine::Ref<engine::GameObject> Enemy2;
  engine::Ref<engine::GameObject> Enemy3;
  engine::Ref<engine::GameObject> Enemy4;
  /// A wave enemy is out; cleared by every enemy's death. Run-wide, kept across levels.
  static bool Ok;

  void LateUpdate() override;

  static void Describe(engine::TypeBuilder<OneByOne>& t) {
    t.Field("Enemy1", &OneByOne::Enemy1)
        .Field("Enemy2", &OneByOne::Enemy2)
        .Field("Enemy3", &OneByOne::Enemy3)
        .Field("Enemy4", &OneByOne::Enemy4)
        .Static("Ok", &OneByOne::Ok);
  }
};

}  // namespace game
