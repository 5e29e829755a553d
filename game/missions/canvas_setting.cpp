/*
 * Reveals the end-of-level panel on a timer, so that result, stars, score and buttons appear one
 * after another. On a won level vGameController has already set its static MissionComplete and
 * starsNumber before it opens the panel.
 */
#include "game/missions/canvas_setting.h"

#include "game/missions/vGameController.h"
#include "game/state/LevelFacts.h"
#include "game/state/SaveKeys.h"

namespace game {

void canvas_setting::Start() {
  const int32_t level = Read(Prefs(), keys::CurrentLevel);
  if (LevelFacts::IsTimed(level)) TimerImage->SetActive(true);
  StartRoutine(LetsGo());
}

// With three stars the score appears after 6.8 s (2.3 + 1.0 + 1.0 + 1.0 + 1.5) and B3 4 s later.
// Without a completion the score comes at 3.8 s.
Routine canvas_setting::LetsGo() {
  co_await engine::Wait(2.3);
  Result->SetActive(true);
  if (!vGameController::MissionComplete) {
    // No completion ran (the bonus countdown shows this panel): no stars to give.
    co_await engine::Wait(1.5);
  } else {
    co_await engine::Wait(1.0);
    switch (vGameController::starsNumber) {
      case 1: Star1->SetActive(true); break;
      case 2:
        Star1->SetActive(true);
        co_await engine::Wait(1.5);
        Star2->SetActive(true);
        break;
      case 3:
        Star1->SetActive(true);
        co_await engine::Wait(1.0);
        Star2->SetActive(true);
        co_await engine::Wait(1.0);
        Star3->SetActive(true);
        break;
      default: break;
    }
    // The flag is static and the controller's Start does not reset it. Left true, it would make a
    // later panel without a completion show old stars.
    vGameController::MissionComplete = false;
    co_await engine::Wait(1.5);
  }
  score->SetActive(true);
  co_await engine::Wait(1.5);
  B1->SetActive(true);
  co_await engine::Wait(1.5);
  B2->SetActive(true);
  co_await engine::Wait(1.0);
  B3->SetActive(true);
}

void canvas_setting::Describe(engine::TypeBuilder<canvas_setting>& t) {
  t.Field("Result", &canvas_setting::Result)
      .Field("score", &canvas_setting::score)
      .Field("B1", &canvas_setting::B1)
      .Field("B2", &canvas_setting::B2)
      .Field("B3", &canvas_setting::B3)
      .Field("Star1", &canvas_setting::Star1)
      .Field("Star2", &canvas_setting::Star2)
      .Field("Star3", &canvas_setting::Star3)
      .Field("TimerImage", &canvas_setting::TimerImage);
}

}  // namespace game
