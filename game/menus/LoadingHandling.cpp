/*
 * Tests the bar on each fixed step with "at least", so a fill jumping from 0.93 to 0.97 still
 * loads.
 */
#include "game/menus/LoadingHandling.h"

namespace game {

void LoadingHandling::FixedUpdate() {
  if (loading_img->fillAmount >= kReadyFill) GetWorld().LoadScene(next_sceneName);
}

void LoadingHandling::Describe(engine::TypeBuilder<LoadingHandling>& t) {
  t.Field("next_sceneName", &LoadingHandling::next_sceneName).Field("loading_img", &LoadingHandling::loading_img);
}

}  // namespace game
