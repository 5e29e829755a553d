#pragma once
// Dresses the bike in the material of the robot in play.

#include "platform/core/Behaviour.h"

namespace game {

class BikeTexture : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "BikeTexture";

  engine::List<engine::MaterialRef> BikeMaterials;  // indexed by the robot number
  engine::Ref<engine::GameObject> BikeMesh;         // carries the skinned mesh renderer

  void Start() override;

  static void Describe(engine::TypeBuilder<BikeTexture>& t);
};

}  // namespace game
