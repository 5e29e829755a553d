#pragma once
// A gift panel offered at intervals in a menu scene while the device is online; accepting it
// pays 50 coins.

#include "platform/core/Behaviour.h"

namespace game {

class gift_reward : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "gift_reward";
  static constexpr int kGiftValue = 50;
  static constexpr double kShownFor = 6.0;

  engine::Ref<engine::GameObject> gift_panel;
  float gift_time = 0;  // from the start of a cycle to the offer

  void Start() override;
  void accept_gift();
  void reject_gift();

  static void Describe(engine::TypeBuilder<gift_reward>& t);

 private:
  engine::Routine giftdelay();
};

}  // namespace game
