#pragma once
// The bonus pick-up on the player: a touched bonus shows its picture and, 0.7 s later, tells the
// play controller to pay it.

#include "platform/core/Behaviour.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Routine;

class Pick_Bonus : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Pick_Bonus";

  /// A pick-up has matured; the play controller pays it and clears this.
  static bool adding;

  Ref<GameObject> BonusImage;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<Pick_Bonus>& t) {
    t.Field("BonusImage", &Pick_Bonus::BonusImage).Static("adding", &Pick_Bonus::adding);
  }

 private:
  Routine add_coins();
};

}  // namespace game
