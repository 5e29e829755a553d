// The kits the forms rely on: health that clamps and dies once, animators that play by name,
// buttons that call what they are bound to.

#include <gtest/gtest.h>

#include "platform/PlatformTypes.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/kits/ChooseByPreference.h"
#include "platform/kits/FollowCameras.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/ui/Widgets.h"

namespace engine {
namespace {

// Small checks of separate components, each in a world of its own, so no state passes from one
// test to the next. Most set up an object, call an operation or run some frames, and read the
// component's public state. Where a binding names its operation as text, the platform types are
// registered first so that the name can be found.
TEST(ThirdPersonCharacter, SetHealthClampsAndRaisesDeathOnce) {
  World world;
  auto& c = world.CreateObject("Robot").AddComponent<ThirdPersonCharacter>();
  c.maxHealth = 80;
  int deaths = 0;
  c.AddDeathListener([&](ThirdPersonCharacter&) { ++deaths; });
  // The steps run in order on one character: 120 is cut to the maximum of 80, -5 becomes 0 and is
  // the first death, and a second 0 changes nothing. Setting 10 brings it back to life, which is
  // why the last 0 counts as another death.
  struct Step {
    float set, health;
    bool dead;
    int deaths;
  } steps[] = {{120, 80, false, 0}, {37.5f, 37.5f, false, 0}, {-5, 0, true, 1},
               {0, 0, true, 1},     {10, 10, false, 1},       {0, 0, true, 2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.set);
    c.SetHealth(s.set);
    EXPECT_FLOAT_EQ(c.currentHealth, s.health);
    EXPECT_EQ(c.isDead, s.dead);
    EXPECT_EQ(deaths, s.deaths);
  }
}

TEST(ThirdPersonCharacter, DeathCallsTheSceneBindings) {
  RegisterPlatformTypes();
  World world;
  GameObject& robot = world.CreateObject("Robot");
  auto& c = robot.AddComponent<ThirdPersonCharacter>();
  GameObject& panel = world.CreateObject("FailPanel");
  auto& anim = panel.AddComponent<Animator>();
  // A binding holds its target, the operation as component and method, and the one argument passed
  // to it.
  c.onDead.push_back(Binding{Ref<GameObject>(&panel), "Animator.Play", Value("Fail")});
  c.SetHealth(0);
  EXPECT_EQ(anim.CurrentState(), "Fail");
}

TEST(Animator, PlaysAKnownStateFromItsStart) {
  World world;
  auto& a = world.CreateObject("Figure").AddComponent<Animator>();
  a.states = {"RobotToCar.", "CarToRobot"};
  a.Play("RobotToCar.");
  world.Frame();
  world.Frame();
  // Two default frames of 1/60 s each have gone by since Play.
  EXPECT_NEAR(a.StateTime(), 2.0 / 60, 1e-6);
  a.Play("RobotToCar.");  // again: from the start
  EXPECT_EQ(a.StateTime(), 0);
  // A restart of the state already playing counts as a play of its own.
  EXPECT_EQ(a.PlayCount(), 2);
  LogCapture log;
  a.Play("Dance");
  // An unknown name is only reported; the state that was playing stays.
  EXPECT_EQ(a.CurrentState(), "RobotToCar.");
  EXPECT_TRUE(log.Contains("Figure (Animator): no animation state \"Dance\"", LogLevel::Warning));
}

TEST(Button, ClickCallsBoundOperationsAndReportsBrokenOnes) {
  RegisterPlatformTypes();
  World world;
  GameObject& target = world.CreateObject("Target");
  auto& health = target.AddComponent<ThirdPersonCharacter>();
  GameObject& b = world.CreateObject("Button");
  auto& button = b.AddComponent<Button>();
  // The bound value is a double, and the call turns it into the float that SetHealth takes.
  button.onClick.push_back(Binding{Ref<GameObject>(&target), "ThirdPersonCharacter.SetHealth", Value(42.0)});
  EXPECT_TRUE(button.IsClickable());
  EXPECT_TRUE(button.Click());
  EXPECT_FLOAT_EQ(health.currentHealth, 42);

  LogCapture log;
  button.onClick.push_back(Binding{Ref<GameObject>(&target), "Explode", Value()});
  // The first binding still works, but one broken binding is enough for Click to return false.
  EXPECT_FALSE(button.Click());
  EXPECT_TRUE(log.Contains("Target has no operation Explode", LogLevel::Error));

  b.SetActive(false);
  EXPECT_FALSE(button.IsClickable());
}

TEST(FollowCamera, EasesBehindItsTargetOnceItHasOne) {
  World world;
  GameObject& car = world.CreateObject("Car");
  car.GetTransform().SetPosition({0, 0, 50});
  GameObject& cam = world.CreateObject("CarCamera");
  auto& follow = cam.AddComponent<CarFollowCamera>();
  world.Frame();
  EXPECT_EQ(cam.GetTransform().GetPosition(), Vec3{});  // no target: it stays
  follow.target = &car;
  // Ten seconds, long enough for the easing to settle within the tolerance.
  for (int i = 0; i < 600; ++i) world.Frame();
  Vec3 p = cam.GetTransform().GetPosition();
  // The car faces +z, so behind it means a smaller z.
  EXPECT_NEAR(p.z, 50 - follow.distance, 1e-2);
  EXPECT_NEAR(p.y, follow.height, 1e-2);
}

TEST(BikeFollowCamera, StartsOnTheBikeOfTheRobotInPlay) {
  World world;
  // The preference counts from 0, so 1 picks the second bike. It is set before the first frame, in
  // which the camera chooses.
  world.Prefs().SetInt("CurrentItemInPlay", 1);
  GameObject& a = world.CreateObject("Bike1");
  GameObject& b = world.CreateObject("Bike2");
  auto& cam = world.CreateObject("BikeCamera").AddComponent<BikeFollowCamera>();
  cam.bikes = {Ref<GameObject>(&a), Ref<GameObject>(&b)};
  world.Frame();
  EXPECT_EQ(cam.target.get(), &b);
}

TEST(ChooseByPreference, ShowsOnlyTheChosenObject) {
  World world;
  world.Prefs().SetInt("Pick", 2);
  std::vector<GameObject*> robots;
  // Built outside the world so that the key and the list are complete before the component starts.
  // Adopt then applies the choice at once: no frame runs before the checks.
  auto owner = GameObject::CreateDetached("Chooser");
  auto& choose = owner->AddComponent<ChooseByPreference>();
  choose.key = "Pick";
  for (int i = 0; i < 3; ++i) {
    robots.push_back(&world.CreateObject("R" + std::to_string(i)));
    choose.objects.push_back(Ref<GameObject>(robots.back()));
  }
  world.Adopt(std::move(owner));
  EXPECT_FALSE(robots[0]->IsActiveSelf());
  EXPECT_FALSE(robots[1]->IsActiveSelf());
  EXPECT_TRUE(robots[2]->IsActiveSelf());
}

}  // namespace
}  // namespace engine
