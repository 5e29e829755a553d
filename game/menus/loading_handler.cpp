/*
 * Chooses the boot path by the saved Tutorial mark: set, the main scene loads after 3 seconds;
 * unset, the window waits for SkipButton.
 */
#include "game/menus/loading_handler.h"

#include <string>

#include "game/state/SaveKeys.h"
#include "game/state/SceneNames.h"

namespace game {

void loading_handler::Start() {
  if (Read(Prefs(), keys::Tutorial) != 0) {
    StartRoutine(LoadMainScene());
  } else {
    TutorialWindow->SetActive(true);  // it stays until the player skips it
  }
}

engine::Routine loading_handler::LoadMainScene() {
  co_await engine::Wait(3.0);
  GetWorld().LoadScene(std::string(scenes::MainScene));
}

void loading_handler::SkipButton() {
  // Saved before the scene change, so the next boot takes the timed path instead of the tutorial.
  Write(Prefs(), keys::Tutorial, 1);
  GetWorld().LoadScene(std::string(scenes::MainScene));
}

void loading_handler::Describe(engine::TypeBuilder<loading_handler>& t) {
  t.Field("TutorialWindow", &loading_handler::TutorialWindow).Operation("SkipButton", &loading_handler::SkipButton);
}

}  // namespace game
