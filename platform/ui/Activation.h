#pragma once
// A panel's own show and hide, for buttons to bind: a close button on a hint or a dialog that no
// behaviour of the game closes ({"target": "Hud/Hint", "call": "Activation.Hide"}).

#include "platform/core/Behaviour.h"

namespace engine {

class Activation : public Component {
 public:
  static constexpr const char* kTypeName = "Activation";

  /// Shows this component's object (its own active flag).
  void Show() { GetGameObject().SetActive(true); }
  /// Hides this component's object.
  void Hide() { GetGameObject().SetActive(false); }

  static void Describe(TypeBuilder<Activation>& t) {
    t.Operation("Show", &Activation::Show).Operation("Hide", &Activation::Hide);
  }
};

}  // namespace engine
