/*
 * Start moves the tagged player to the start point and copies this layout's enemy total into the
 * static count. FixedUpdate only refills an empty player reference; it doesn't move the player
 * again.
 */
#include "game/forms/level_setting.h"

namespace game {

int32_t level_setting::enemies_count = 1;

void level_setting::Start() {
  GamePlayer = FindWithTag("Player");
  GamePlayer->GetTransform().SetPositionAndRotation(Position->GetTransform().GetPosition(),
                                                    Position->GetTransform().GetRotation());
  enemies_count = enemies;
}

void level_setting::FixedUpdate() {
  if (!GamePlayer) GamePlayer = FindWithTag("Player");
}

void level_setting::Describe(engine::TypeBuilder<level_setting>& t) {
  t.Field("enemies", &level_setting::enemies)
      .Field("GamePlayer", &level_setting::GamePlayer)
      .Field("Position", &level_setting::Position)
      .Static("enemies_count", &level_setting::enemies_count);
}

}  // namespace game
