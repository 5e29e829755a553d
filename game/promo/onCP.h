#pragma once
// The play scene's promotion button: shown only once the menu's catalogue is in.

#include "platform/core/Behaviour.h"

namespace game {

class onCP : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "onCP";

  engine::Ref<engine::GameObject> CPromo;

  void Start() override;

  static void Describe(engine::TypeBuilder<onCP>& t);
};

}  // namespace game
