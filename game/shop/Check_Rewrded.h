#pragma once
// A text anywhere that shows the coin balance, as fresh as the last frame.

#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace game {

class Check_Rewrded : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Check_Rewrded";

  engine::Ref<engine::Text> Reward_Text;

  void LateUpdate() override;

  static void Describe(engine::TypeBuilder<Check_Rewrded>& t) { t.Field("Reward_Text", &Check_Rewrded::Reward_Text); }
};

}  // namespace game
