// The forms' guns: the twin guns of the car, the bike and the jet, the bike's missiles, the
// armed car's cannon and missile rack, and the robot's twin shot on foot.

#include "game/combat/CarOn.h"
#include "game/combat/PlayerGoli.h"
#include "game/combat/shoot_handling_Jet.h"
#include "game/combat/shoot_handling_bike.h"
#include "game/combat/shoot_handling_car.h"
#include "tests/game/forms/PlayFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Ref;
using engine::Template;
using engine::Vec3;

// Fires the guns of each form on bare objects and counts, places and times the copies that appear.
// A test puts a gun component on an object, fills its lists by hand, adds muzzles under that
// object and runs a frame before firing, so the component can pick its robot's entry. The robot in
// play comes from the "CurrentItemInPlay" preference, which the setup makes 3, so the copies to
// expect carry names ending in 3. Copies are told apart only by name, so each list needs its own
// prefix.
class GunsTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    world_.Prefs().SetInt("CurrentItemInPlay", 3);
  }
  /// One template per robot, named Prefix0 .. Prefix3.
  engine::List<Template> PerRobot(const std::string& prefix) {
    engine::List<Template> list;
    for (int r = 0; r < 4; ++r) list.push_back(MakeTemplate(prefix + std::to_string(r)));
    return list;
  }
  /// A fire point of the form `on`: the guns look for theirs among their own form's objects.
  GameObject& Muzzle(const std::string& name, const std::string& tag, Vec3 at, GameObject& on) {
    GameObject& o = Object(name, tag, &on);
    o.GetTransform().SetPosition(at);
    return o;
  }
  // Objects come in the order the world visits them, and those already asked to be destroyed are
  // not filtered out.
  std::vector<GameObject*> All(const std::string& name) {
    std::vector<GameObject*> out;
    world_.ForEachObject([&](GameObject& o) {
      if (o.GetName() == name) out.push_back(&o);
    });
    return out;
  }
};

TEST_F(GunsTest, TwinGunsFireTheRobotsBulletFromEachMuzzleFoundAndLastOneAndAHalfSeconds) {
  struct Case {
    std::string tag1, tag2;
    std::function<TwinGuns&(GameObject&)> add;
    std::function<void(TwinGuns&)> fire;
  } cases[] = {
      {"Shoot1", "Shoot2", [](GameObject& o) -> TwinGuns& { return o.AddComponent<shoot_handling_car>(); },
       [](TwinGuns& g) { static_cast<shoot_handling_car&>(g).Shoot(); }},
      {"Shoot3", "Shoot4", [](GameObject& o) -> TwinGuns& { return o.AddComponent<shoot_handling_Jet>(); },
       [](TwinGuns& g) { static_cast<shoot_handling_Jet&>(g).Shoot(); }},
      {"Shoot1", "Shoot2", [](GameObject& o) -> TwinGuns& { return o.AddComponent<shoot_handling_bike>(); },
       [](TwinGuns& g) { static_cast<shoot_handling_bike&>(g).bikeShoot(); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag1);
    // A prefix for each case, Bullet0_ to Bullet2_, keeps one gun's bullets out of the next one's
    // counts.
    std::string prefix = "Bullet" + std::to_string(n++) + "_";
    GameObject& form = Object("Form" + prefix);
    TwinGuns& guns = c.add(form);
    // The bike's guns also look up their bike by robot index, so every entry points to this one
    // form.
    if (auto* bike = dynamic_cast<shoot_handling_bike*>(&guns)) {
      for (int r = 0; r < 4; ++r) bike->bikestransformer.push_back(&form);
    }
    guns.particle_Prefabs = PerRobot(prefix);
    guns.shoot_sound = &Sound("Sound" + prefix);
    Ref<GameObject> first = &Muzzle("First" + prefix, c.tag1, {1, 0, 0}, form);
    Frames(1);
    // Only the first muzzle is found: one bullet, one sound.
    c.fire(guns);
    EXPECT_EQ(Count(prefix + "3"), 1);
    EXPECT_EQ(Count(prefix + "0"), 0);
    EXPECT_EQ(guns.shoot_sound->PlayCount(), 1);

    // This muzzle arrives after the guns have already fired, and the next press must still use it.
    // That press adds two bullets and two sounds to the first one's, giving 3 of each.
    Ref<GameObject> second = &Muzzle("Second" + prefix, c.tag2, {-1, 0, 0}, form);
    Frames(1);
    c.fire(guns);
    EXPECT_EQ(Count(prefix + "3"), 3);
    EXPECT_EQ(guns.shoot_sound->PlayCount(), 3);
    Advance(1.47);
    EXPECT_EQ(Count(prefix + "3"), 3);
    Advance(0.02);  // 1.5 s after the first press
    EXPECT_EQ(Count(prefix + "3"), 2);
    // The second press came one frame after the first, so its pair outlives the first bullet by
    // that frame.
    Frames(1);
    EXPECT_EQ(Count(prefix + "3"), 0);
    // The car and the bike search for the same tags, so this case's muzzles and form go before the
    // next case starts.
    world_.Destroy(*first);
    world_.Destroy(*second);
    world_.Destroy(form);
    Frames(1);
  }
}

TEST_F(GunsTest, BikeMissilesFlyInPairsTurnedAsTheBikeAndAreLeftToTheirTemplate) {
  GameObject& bikeRig = Object("BikeRig");
  auto& bike = bikeRig.AddComponent<shoot_handling_bike>();
  GameObject* bikes[4];
  for (int r = 0; r < 4; ++r) bike.bikestransformer.push_back(bikes[r] = &Object("Bike" + std::to_string(r)));
  // Only robot 3's bike is turned, so a missile that took its rotation from another bike would
  // fail the angle check.
  bikes[3]->GetTransform().SetRotation(Quat::Euler({0, 70, 0}));
  bike.bike_Missile_Particle = PerRobot("BikeMissile");
  bike.bike_missile_button = &Button("BikeMissileButton");
  Muzzle("Launcher1", "bike_missile1", {2, 1, 0}, bikeRig);
  Muzzle("Launcher2", "bike_missile2", {-2, 1, 0}, bikeRig);
  Frames(1);
  EXPECT_EQ(bike.bike.get(), bikes[3]);
  // Four presses with no frame between them, two launchers each, give the 8 missiles expected
  // below.
  for (int press = 1; press <= 4; ++press) bike.bikemissileshoot();
  std::vector<GameObject*> missiles = All("BikeMissile3");
  ASSERT_EQ(missiles.size(), 8u);
  // The first two missiles belong to the first press: launcher 1 stands at x = 2 and launcher 2 at
  // x = -2. This relies on the world visiting copies in the order they were spawned.
  EXPECT_NEAR(missiles[0]->GetTransform().GetPosition().x, 2, 1e-4);
  EXPECT_NEAR(missiles[1]->GetTransform().GetPosition().x, -2, 1e-4);
  EXPECT_LT(Quat::Angle(missiles[0]->GetTransform().GetRotation(), bikes[3]->GetTransform().GetRotation()), 0.1f);
  EXPECT_EQ(bike.bike_missile_button->FindComponent<engine::Animator>()->CurrentState(), "ClockWise_anim");
  // The gun sets no lifetime on these missiles, and the plain test template has none either, so
  // all 8 remain after 30 seconds.
  Advance(30);
  EXPECT_EQ(Count("BikeMissile3"), 8);
}

TEST_F(GunsTest, TheArmedCarFiresShellsAndThreeMissilesCountedDown) {
  GameObject& armed = Object("ArmedCar");
  armed.GetTransform().SetRotation(Quat::Euler({0, -30, 0}));
  auto& car = armed.AddComponent<CarOn>();
  // All four gun sets start hidden; the first frame must show only the one at index 3.
  for (int r = 0; r < 4; ++r) car.Jet.push_back(&Hidden("Guns" + std::to_string(r)));
  car.Shoot_prefabs = PerRobot("Shell");
  car.fire_sound = &Sound("Cannon");
  car.Mizzile_prefab = MakeTemplate("Missile");
  car.Mizzilebutton = &Button("MissileButton");
  car.counting = &Object("Counter").AddComponent<engine::Text>();
  Muzzle("Cannon1", "Shoot1", {1, 0, 0}, armed);
  Muzzle("Cannon2", "Shoot2", {-1, 0, 0}, armed);
  Muzzle("Rack", "Shoot3", {0, 2, 0}, armed);
  Frames(1);
  EXPECT_TRUE(car.Jet[3]->IsActiveSelf());
  EXPECT_FALSE(car.Jet[0]->IsActiveSelf());
  EXPECT_EQ(car.Shoot_prefab.name, "Shell3");
  EXPECT_EQ(car.counting->text, "3");

  car.tank_shooting();
  EXPECT_EQ(Count("Shell3"), 2);
  // One sound for the pair of shells, where the twin guns play one for each bullet.
  EXPECT_EQ(car.fire_sound->PlayCount(), 1);
  Advance(2.98);
  EXPECT_EQ(Count("Shell3"), 2);
  Advance(0.02);
  EXPECT_EQ(Count("Shell3"), 0);

  for (int press = 1; press <= 3; ++press) {
    SCOPED_TRACE(press);
    car.mizzile_shoot();
    Frames(1);
    EXPECT_EQ(Count("Missile"), press);
    EXPECT_EQ(car.counting->text, std::to_string(3 - press));
    // The button stays through the first two presses and is hidden by the third, when the counter
    // reaches 0.
    EXPECT_EQ(car.Mizzilebutton->IsActiveSelf(), press < 3);
  }
  GameObject* missile = First("Missile");
  EXPECT_NEAR(missile->GetTransform().GetPosition().y, 2, 1e-4);
  EXPECT_LT(Quat::Angle(missile->GetTransform().GetRotation(), armed.GetTransform().GetRotation()), 0.1f);
  // The presses were a frame apart, so the short second step takes only the first missile past its
  // 4 seconds.
  Advance(3.9);
  EXPECT_EQ(Count("Missile"), 3);
  Advance(0.05);  // 4 s after the first
  EXPECT_EQ(Count("Missile"), 2);
}

TEST_F(GunsTest, TheRobotsTwinShotLastsOneAndAHalfSeconds) {
  GameObject& robot = Object("RobotGun");
  auto& goli = robot.AddComponent<PlayerGoli>();
  goli.ShootParticles = PerRobot("Shot");
  Muzzle("Hand1", "GoliLocation1", {0.5f, 1, 0}, robot);
  Muzzle("Hand2", "GoliLocation2", {-0.5f, 1, 0}, robot);
  Frames(1);
  goli.GoliChlao();
  EXPECT_EQ(Count("Shot3"), 2);
  Advance(1.48);
  EXPECT_EQ(Count("Shot3"), 2);
  Advance(0.02);
  EXPECT_EQ(Count("Shot3"), 0);
}

TEST_F(GunsTest, ARobotPastTheListIsLoggedAndFiresNothing) {
  // Replaces the setup's 3 before the guns' first frame. The lists hold indexes 0 to 3, so 6 is
  // out of range.
  world_.Prefs().SetInt("CurrentItemInPlay", 6);
  GameObject& owner = Object("CarGuns");
  auto& guns = owner.AddComponent<shoot_handling_car>();
  guns.particle_Prefabs = PerRobot("Bullet");
  // The error text names the list by this name, which the log check below looks for.
  guns.particle_Prefabs.SetName("particle_Prefabs");
  guns.shoot_sound = &Sound("Gun");
  Muzzle("Muzzle", "Shoot1", {}, owner);
  Frames(1);
  // Guard turns the error thrown by the shot into a log line naming the object, the component and
  // the method given here.
  world_.Guard(guns, "Shoot", [&] { guns.Shoot(); });
  Frames(1);
  EXPECT_TRUE(
      log_.Contains("CarGuns: shoot_handling_car.Shoot: index 6 is outside particle_Prefabs", engine::LogLevel::Error));
  // The three are the owner, the sound and the muzzle: no bullet was spawned, and templates are
  // not counted.
  EXPECT_EQ(world_.ObjectCount(), 3u);
}

}  // namespace
}  // namespace game
