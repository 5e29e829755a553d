/*
 * Wave enemy n appears when the kill count is n and Ok is clear.
 */
#include "game/enemies/OneByOne.h"

#include "game/enemies/KillCounter.h"

namespace game {

bool OneByOne::Ok = false;

void OneByOne::LateUpdate() {
  const engine::Ref<engine::GameObject>* enemies[] = {&Enemy1, &Enemy2, &Enemy3, &Enemy4};
  for (int n = 1; n <= 4; ++n) {
    if (KillCounter::kill == n && !Ok) {
      (*enemies[n - 1])->SetActive(true);
      // Holds back further waves until a death clears it.
      Ok = true;
    }
  }
}

}  // namespace game
