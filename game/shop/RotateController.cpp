/*
 * Turns the object by the pointer's horizontal movement between fixed steps while it is held.
 */
#include "game/shop/RotateController.h"

namespace game {

void RotateController::FixedUpdate() {
  const engine::InputService& input = GetWorld().GetServices().GetInput();
  const bool down = input.IsPointerDown();
  const engine::Vec2 at = input.GetPointerPosition();
  float turn = 0;
  // The first step of a press only records the position, so the object doesn't jump.
  if (down && !wasDown_) {
    startPos = at;
  } else if (down) {
    // Moving from x 100 to 112 gives 12.
    turn = at.x - startPos.x;
    startPos = at;
  } else if (wasDown_) {
    startPos = {0, 0};
  }
  wasDown_ = down;
  engine::Transform& t = GetTransform();
  t.SetRotation(engine::Quat::AngleAxis(turn, engine::Vec3::Up()) * t.GetRotation());
}

}  // namespace game
