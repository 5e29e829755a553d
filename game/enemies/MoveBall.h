#pragma once
// What the projectile movers share: the shell faces its launcher's direction marker (found by
// tag while missing) and is pushed along the marker's forward every frame.

#include <string_view>

#include "platform/core/Behaviour.h"

namespace game {

/// One frame of a mover: finds `marker` by `tag` if it holds nothing, turns the object to it
/// and adds `speed` along its forward to the object's rigid body.
void PushAlongMarker(engine::Behaviour& self, engine::Ref<engine::GameObject>& marker, std::string_view tag,
                     int32_t speed);

}  // namespace game
