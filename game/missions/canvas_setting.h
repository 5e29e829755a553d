#pragma once
// The mission-complete panel shows itself part by part: the result, the stars earned one at a
// time, the score, then its three buttons.

#include "platform/core/Behaviour.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Routine;

class canvas_setting : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "canvas_setting";

  Ref<GameObject> Result;
  Ref<GameObject> score;
  Ref<GameObject> B1;
  Ref<GameObject> B2;
  Ref<GameObject> B3;
  Ref<GameObject> Star1;
  Ref<GameObject> Star2;
  Ref<GameObject> Star3;
  Ref<GameObject> TimerImage;  // the completion time, shown on the timed levels

  void Start() override;

  static void Describe(engine::TypeBuilder<canvas_setting>& t);

 private:
  Routine LetsGo();
};

}  // namespace game
