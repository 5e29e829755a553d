#pragma once
// The pointing hand that guides a first-time player through the shop.

#include "platform/core/Behaviour.h"

namespace game {

class iap_hand_script : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "iap_hand_script";

  engine::Ref<engine::GameObject> hand_1;
  engine::Ref<engine::GameObject> hand_2;

  void Start() override;
  void OnTap() override;

  static void Describe(engine::TypeBuilder<iap_hand_script>& t) {
    t.Field("hand_1", &iap_hand_script::hand_1).Field("hand_2", &iap_hand_script::hand_2);
  }

 private:
  engine::Routine HandFalse();
};

}  // namespace game
