#pragma once
// A minimap icon that tracks a scene object. The icon goes blank once the target is cleared or
// destroyed: the handle then reads as empty.

#include "platform/core/Behaviour.h"

namespace engine {

class MinimapItem : public Behaviour {
 public:
  static constexpr const char* kTypeName = "MinimapItem";

  Ref<GameObject> target;

  static void Describe(TypeBuilder<MinimapItem>& t) { t.Field("target", &MinimapItem::target); }
};

}  // namespace engine
