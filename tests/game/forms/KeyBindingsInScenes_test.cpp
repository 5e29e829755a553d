// The key bindings against the scenes they are pressed in: every button a key stands for is an
// object some scene of the build holds, with something to call, and every held button is one a
// widget of the scenes reads. A renamed object would leave its key doing nothing.

#include <map>
#include <set>

#include "platform/input/KeyBindings.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

class KeyBindingsInScenes : public testing::SceneFixture {};

TEST_F(KeyBindingsInScenes, EveryButtonAKeyClicksIsInAScene) {
  // What the scenes of the build hold, hidden objects too: pick-ups and forms show them later.
  std::map<std::string, std::set<std::string>> buttons;  // name: the scenes
  std::set<std::string> held, axes;
  for (const char* scene : {"Boot", "Main_Scene", "Shop", "LevelSelection", "GamePlay", "Settings"}) {
    Load(scene);
    world_.ForEachObject([&](engine::GameObject& o) {
      if (auto* b = o.FindComponent<engine::Button>(); b && !b->onClick.empty()) buttons[o.GetName()].insert(scene);
      if (auto* h = o.FindComponent<engine::HoldButton>()) held.insert(h->button);
      if (auto* j = o.FindComponent<engine::Joystick>()) axes.insert(j->axis);
    });
  }
  const engine::KeyBindings bindings = engine::KeyBindings::Defaults();
  for (const engine::InputAction& a : bindings.Actions()) {
    SCOPED_TRACE(a.name);
    switch (a.kind) {
      case engine::InputActionKind::Click:
        for (const std::string& target : a.targets) {
          EXPECT_TRUE(buttons.count(target)) << target << " is no button with something to call in any scene";
        }
        break;
      case engine::InputActionKind::Hold: EXPECT_TRUE(held.count(a.button)) << a.button; break;
      case engine::InputActionKind::Axis: EXPECT_TRUE(axes.count(a.axis)) << a.axis; break;
      case engine::InputActionKind::Window: break;
    }
  }
  // The play scene's buttons that do something each have a key.
  std::set<std::string> bound;
  for (const engine::InputAction& a : bindings.Actions()) bound.insert(a.targets.begin(), a.targets.end());
  for (const char* onScreen : {"GoliButton", "PlayerRocketButton", "MissileButton", "BikeMissileButton",
                               "CannonButton", "SnowButton", "PickCarButton", "WeaponPickButton1",
                               "WeaponDropButton1", "PowerButton0", "PowerButton7", "JetRocketButton",
                               "BikeGunButton", "FireBallPickButton", "ResumeButton", "DriveButton", "player_fire_btn"}) {
    EXPECT_TRUE(bound.count(onScreen)) << onScreen << " has no key";
  }
}

}  // namespace
}  // namespace game
