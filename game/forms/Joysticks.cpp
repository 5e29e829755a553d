/*
 * Switches the images of both tagged joysticks, stopping with an error at the first one not found.
 */
#include "game/forms/Joysticks.h"

#include <string>

#include "platform/base/Errors.h"
#include "platform/ui/Widgets.h"

namespace game {

void SetJoystickImagesIn(const engine::World& world, bool enabled) {
  for (const char* tag : {"JoyStick1", "JoyStick2"}) {
    engine::GameObject* joystick = world.FindWithTag(tag);
    if (!joystick) throw engine::SceneDataError(std::string("no active object tagged ") + tag);
    // Only the image is switched; the object stays active for later lookups.
    joystick->GetComponent<engine::Image>()->SetEnabled(enabled);
  }
}

}  // namespace game
