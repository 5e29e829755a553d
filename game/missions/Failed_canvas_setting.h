/*
 * One coroutine, started with the object, switches on five scene objects in a fixed order with
 * waits between them.
 */
#pragma once
// The mission-failed panel shows itself part by part: the result, the score, then its three
// buttons.

#include "platform/core/Behaviour.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Routine;

class Failed_canvas_setting : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Failed_canvas_setting";

  Ref<GameObject> Result;
  Ref<GameObject> score;
  Ref<GameObject> B1;
  Ref<GameObject> B2;
  Ref<GameObject> B3;

  void Start() override { StartRoutine(LetsGo()); }

  static void Describe(engine::TypeBuilder<Failed_canvas_setting>& t) {
    t.Field("Result", &Failed_canvas_setting::Result)
        .Field("score", &Failed_canvas_setting::score)
        .Field("B1", &Failed_canvas_setting::B1)
        .Field("B2", &Failed_canvas_setting::B2)
        .Field("B3", &Failed_canvas_setting::B3);
  }

 private:
  // The waits add up from Start: Result appears at 2.3 s, score at 3.8, B1 at 5.3, B2 at 6.8 and
  // B3 at 7.8. Nothing here switches the five off first, so they must be inactive in the scene for
  // the reveal to show.
  Routine LetsGo() {
    co_await engine::Wait(2.3);
    Result->SetActive(true);
    co_await engine::Wait(1.5);
    score->SetActive(true);
    co_await engine::Wait(1.5);
    B1->SetActive(true);
    co_await engine::Wait(1.5);
    B2->SetActive(true);
    co_await engine::Wait(1.0);
    B3->SetActive(true);
  }
};

}  // namespace game
