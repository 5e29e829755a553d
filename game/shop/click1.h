#pragma once
// A button that hides its object after the third press (see SelfHidingButton).

#include "game/shop/SelfHidingButton.h"

namespace game {

class click1 : public SelfHidingButton {
 public:
  static constexpr const char* kTypeName = "click1";
  static void Describe(engine::TypeBuilder<click1>& t) { DescribeShared(t); }
};

}  // namespace game
