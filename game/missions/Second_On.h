#pragma once
// A second enemy that comes once the first target is gone: its minimap icon, on this object,
// tracks nothing any more.

#include "platform/core/Behaviour.h"

namespace game {

using engine::GameObject;
using engine::Ref;

class Second_On : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Second_On";

  Ref<GameObject> Second_Enemy;
  bool hogya = false;  // Second_Enemy has been activated

  void LateUpdate() override;

  static void Describe(engine::TypeBuilder<Second_On>& t) {
    t.Field("Second_Enemy", &Second_On::Second_Enemy).Field("hogya", &Second_On::hogya);
  }
};

}  // namespace game
