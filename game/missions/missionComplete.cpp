/*
 * Records the win through LevelManager first, then loads a scene by its build index written as
 * text.
 */
#include "game/missions/missionComplete.h"

#include <string>

#include "game/missions/LevelManager.h"
#include "game/state/SceneNames.h"

namespace game {

void missionComplete::LevelComplete() {
  LevelManager::LevelCompleted(Prefs());
  GetWorld().LoadScene(std::to_string(scenes::kFirstBuildIndex));
}

}  // namespace game
