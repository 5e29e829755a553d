#pragma once
// A button that hides its object after the third press (see SelfHidingButton).

#include "game/shop/SelfHidingButton.h"

namespace game {

class click : public SelfHidingButton {
 public:
  static constexpr const char* kTypeName = "click";
  static void Describe(engine::TypeBuilder<click>& t) { DescribeShared(t); }
};

}  // namespace game
