#pragma once
// The body of the buttons that hide an object after their third press. The game names three of
// them (click, click1, click2) so that a scene can hold several; they share this one.

#include "platform/core/Behaviour.h"

namespace game {

class SelfHidingButton : public engine::Behaviour {
 public:
  static constexpr int kPressesToHide = 3;

  int Lalala = 0;  // presses so far
  engine::Ref<engine::GameObject> Button;

  void clickshlick();

 protected:
  template <class T>
  static void DescribeShared(engine::TypeBuilder<T>& t) {
    t.Field("Lalala", &SelfHidingButton::Lalala)
        .Field("Button", &SelfHidingButton::Button)
        .Operation("clickshlick", &SelfHidingButton::clickshlick);
  }
};

}  // namespace game
