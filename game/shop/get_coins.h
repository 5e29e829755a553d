#pragma once
// Coins lying in a level: the player picks one up by touching it, and it pays 20 coins 2 s later.

#include "platform/core/Behaviour.h"

namespace game {

class get_coins : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "get_coins";
  static constexpr int kCoinValue = 20;

  engine::Ref<engine::GameObject> Coin_Image;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<get_coins>& t) { t.Field("Coin_Image", &get_coins::Coin_Image); }

 private:
  /// One per pick-up, so coins touched in quick succession each pay.
  engine::Routine delay();
};

}  // namespace game
