#pragma once
// A rocket's impact on the scenery: the effect shows at a fixed height, wherever it hit.

#include "game/enemies/EnemyTags.h"
#include "platform/core/Behaviour.h"

namespace game {

class RcktDstryPrtc : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "RcktDstryPrtc";

  engine::Template Particel;

  void OnTriggerEnter(engine::Collider& other) override {
    if (!Tagged(other, "ENV")) return;
    const engine::Vec3 p = GetTransform().GetPosition();
    Destroy(Spawn(Particel, {p.x, 3.5f, p.z}, engine::Quat::Identity()), 3);
  }

  static void Describe(engine::TypeBuilder<RcktDstryPrtc>& t) { t.Field("Particel", &RcktDstryPrtc::Particel); }
};

}  // namespace game
