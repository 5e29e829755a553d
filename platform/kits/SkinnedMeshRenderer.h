#pragma once
// A character or vehicle model drawn with one material; the game swaps the material to dress
// the model for the robot in play.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace engine {

class SkinnedMeshRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "SkinnedMeshRenderer";
  MeshRef mesh;
  MaterialRef material;

  static void Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Field("mesh", &SkinnedMeshRenderer::mesh).Field("material", &SkinnedMeshRenderer::material);
  }
};

}  // namespace engine
