#include "game/missions/BonusMissionCoinsTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/enemies/KillCounter.h"
#include "game/missions/LevelManager.h"
#include "game/missions/vGameController.h"

namespace game {

void BonusMissionCoinsTimer::Update() {
  if (timevalue > 0) {
    timevalue -= DeltaTime();
  } else {
    // Once the time is up this runs every frame; every write in it holds already after the first.
    timevalue = 0;
    MCPanel->SetActive(true);
    MinMap->SetActive(true);
    KillCounter::kill = 0;
    // The same mark every frame: each store write reaches the disk, so it is made once.
    if (!levelMarked_) LevelManager::LevelCompleted(Prefs());
    levelMarked_ = true;
    // The level is over: a death behind the panel must not end it a second time as a loss.
    vGameController::Check_MFailed = true;
    for (GameObject* hidden :
         {&*PlayerCanvas, &*PlayerJoystick, &*CarCanvas, &*BikeCanvas, &*helicopterCanvas, &*Healthshowing}) {
      hidden->SetActive(false);
    }
  }

  const float t = std::max(timevalue, 0.0f);
  const int minutes = static_cast<int>(std::floor(t / 60));
  const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
  timertext->text = text;
}

void BonusMissionCoinsTimer::Describe(engine::TypeBuilder<BonusMissionCoinsTimer>& t) {
  using C = BonusMissionCoinsTimer;
  t.Field("timevalue", &C::timevalue)
      .Field("timertext", &C::timertext)
      .Field("MCPanel", &C::MCPanel)
      .Field("PlayerCanvas", &C::PlayerCanvas)
      .Field("PlayerJoystick", &C::PlayerJoystick)
      .Field("CarCanvas", &C::CarCanvas)
      .Field("helicopterCanvas", &C::helicopterCanvas)
      .Field("BikeCanvas", &C::BikeCanvas)
      .Field("Healthshowing", &C::Healthshowing)
      .Field("MinMap", &C::MinMap);
}

}  // namespace game
