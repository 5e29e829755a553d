#pragma once
// Swaps one object for another when the robot walks in, then goes.

#include "platform/core/Behaviour.h"

namespace game {

class ObjectTrigger : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "ObjectTrigger";

  engine::Ref<engine::GameObject> OffThing;
  engine::Ref<engine::GameObject> OnThings;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<ObjectTrigger>& t) {
    t.Field("OffThing", &ObjectTrigger::OffThing).Field("OnThings", &ObjectTrigger::OnThings);
  }

 private:
  engine::Routine RemoveSelf();
};

}  // namespace game
