/*
 * A rocket's entry disables the building's first shape and first box collider, and a routine
 * enables the same two after the wait. Either may be missing, so each use is checked.
 */
#include "game/enemies/BuildingBlast.h"

#include "game/enemies/EnemyTags.h"
#include "platform/base/Log.h"

namespace game {

namespace {
// Depth first: the object's own boxes, then each child's subtree in turn; null when there is none.
engine::Collider* FirstBox(const engine::GameObject& o) {
  for (engine::Collider* c : o.GetComponents<engine::Collider>()) {
    if (c->shape == engine::ColliderShape::Box) return c;
  }
  for (const auto& child : o.Children()) {
    if (engine::Collider* c = FirstBox(*child)) return c;
  }
  return nullptr;
}
}  // namespace

void BuildingBlast::OnTriggerEnter(engine::Collider& other) {
  if (!Tagged(other, "Rocket")) return;
  engine::Ref<engine::Shape> look = GetGameObject().FindComponentInChildren<engine::Shape>(true);
  engine::Ref<engine::Collider> body = FirstBox(GetGameObject());
  if (look) look->SetEnabled(false);
  if (body) body->SetEnabled(false);
  engine::Log::Info("Rocket Hit Building");
  StartRoutine(ComeBack(look, body));
}

// Takes the parts found at the hit, so exactly those come back.
engine::Routine BuildingBlast::ComeBack(engine::Ref<engine::Shape> look, engine::Ref<engine::Collider> body) {
  co_await engine::Wait(4);
  if (look) look->SetEnabled(true);
  if (body) body->SetEnabled(true);
}

}  // namespace game
