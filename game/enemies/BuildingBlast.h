#pragma once
// A building a rocket knocks out for 4 s: unseen and passable, then whole again.

#include "platform/core/Behaviour.h"
#include "platform/core/Visuals.h"

namespace game {

class BuildingBlast : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "BuildingBlast";

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<BuildingBlast>&) {}

 private:
  engine::Routine ComeBack(engine::Ref<engine::Shape> look, engine::Ref<engine::Collider> body);
};

}  // namespace game
