#pragma once
// A button that hides its object after the third press (see SelfHidingButton).

#include "game/shop/SelfHidingButton.h"

namespace game {

class click2 : public SelfHidingButton {
 public:
  static constexpr const char* kTypeName = "click2";
  static void Describe(engine::TypeBuilder<click2>& t) { DescribeShared(t); }
};

}  // namespace game
