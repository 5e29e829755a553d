// The play scene's screen at the window sizes players have: every control the forms show stays
// inside the window, none covers another, and each one is what a click at its place reaches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/enemies/KillCounter.h"
#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Widgets.h"

namespace game {
namespace {

using engine::GameObject;
using engine::ScreenRect;
using engine::Vec2;

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(PlaySceneScreen, EveryControlStaysInsideUncoveredAtEveryWindowSize) {
  RegisterGameTypes();
  engine::World world;
  KillCounter::ConnectEnemyKits(world);
  engine::ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  engine::SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  library.Install(world);
  ASSERT_TRUE(world.LoadSceneNow("GamePlay"));
  world.Frame();

  const char* groups[] = {"RobotInput", "CarInput", "BeeInput", "BikeInput"};
  GameObject* canvas = world.Find("Canvas");
  ASSERT_TRUE(canvas);
  // Each form shows its own group of controls (the fire buttons and joysticks with every one).
  for (const char* shown : groups) {
    for (const char* group : groups) canvas->FindChild(group)->SetActive(std::string(group) == shown);
    canvas->FindChild("CarFireButton")->SetActive(std::string(shown) == "CarInput");
    canvas->FindChild("BeeFireButton")->SetActive(std::string(shown) == "BeeInput");
    // On foot, what standing by a pick-up, a parked car or a weapon brings out comes on top.
    GameObject* robotInput = canvas->FindChild("RobotInput");
    for (const char* button : {"WeaponPickButton1", "WeaponDropButton1", "PickCarButton", "FireBallButton", "FireButton",
                               "FireBallPickButton", "MegicSpellButton"}) {
      GameObject* b = robotInput->FindChild(button);
      ASSERT_TRUE(b) << button;
      b->SetActive(true);
    }
    // As the form switches do: the robot's sticks are put away while driving.
    const bool sticksOut = std::string(shown) == "RobotInput" || std::string(shown) == "BeeInput";
    for (const char* stick : {"JoystickLeft", "JoystickRight"}) {
      canvas->FindChild(stick)->FindComponent<engine::Image>()->SetEnabled(sticksOut);
    }
    std::vector<GameObject*> controls;
    world.ForEachObject([&](GameObject& o) {
      const engine::Image* image = o.FindComponent<engine::Image>();
      const bool hidden = image && !image->IsEnabled();
      const bool isControl = !hidden && (o.FindComponent<engine::Button>() || o.FindComponent<engine::Joystick>() ||
                                         o.FindComponent<engine::HoldButton>());
      if (isControl && o.IsActiveInHierarchy()) controls.push_back(&o);
    });
    ASSERT_GE(controls.size(), 3u) << shown;

    for (Vec2 window : {Vec2{1280, 720}, Vec2{800, 600}, Vec2{1024, 768}, Vec2{2560, 1080}, Vec2{640, 360}}) {
      const std::string where = std::string(shown) + " at " + std::to_string(static_cast<int>(window.x)) + "x" +
                                std::to_string(static_cast<int>(window.y)) + ": ";
      std::vector<ScreenRect> rects;
      for (GameObject* o : controls) {
        ScreenRect r;
        ASSERT_TRUE(engine::FindScreenRect(world, window, *o, r)) << o->GetPath() << " is on no canvas";
        EXPECT_GE(r.x, 0) << where << o->GetPath();
        EXPECT_GE(r.y, 0) << where << o->GetPath();
        EXPECT_LE(r.x + r.width, window.x) << where << o->GetPath();
        EXPECT_LE(r.y + r.height, window.y) << where << o->GetPath();
        EXPECT_GT(r.width, 20) << where << o->GetPath() << " is big enough to hit";
        GameObject* hit = engine::WidgetAt(world, window, r.Center());
        EXPECT_EQ(hit, o) << where << "a click on " << o->GetPath() << " reaches "
                          << (hit ? hit->GetPath() : std::string("nothing"));
        rects.push_back(r);
      }
      for (std::size_t a = 0; a < controls.size(); ++a) {
        for (std::size_t b = a + 1; b < controls.size(); ++b) {
          EXPECT_FALSE(Overlap(rects[a], rects[b]))
              << where << controls[a]->GetPath() << " and " << controls[b]->GetPath() << " overlap";
        }
      }
    }
  }
}

}  // namespace
}  // namespace game
