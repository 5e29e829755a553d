/*
 * One shared step steers every shot that uses it.
 */
#include "game/enemies/MoveBall.h"

#include "platform/core/Collider.h"

namespace game {

void PushAlongMarker(engine::Behaviour& self, engine::Ref<engine::GameObject>& marker, std::string_view tag,
                     int32_t speed) {
  // The found marker is stored in the caller's field, so later frames skip the search.
  if (!marker) marker = self.FindWithTag(tag);
  const engine::Transform& m = marker->GetTransform();
  self.GetTransform().SetRotation(m.GetRotation());
  // Added every frame, so the push builds up.
  self.GetGameObject().GetComponent<engine::Rigidbody>()->AddForce(m.GetForward() * static_cast<float>(speed));
}

}  // namespace game
