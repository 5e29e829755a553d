// Every form's guns in the play scene, on real physics: each shot leaves the form in play from
// its own muzzle and flies the way that form faces, whichever way it is turned.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/forms/Transformation.h"
#include "platform/kits/Projectile.h"
#include "tests/game/RealPlayScene.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

class GunsInPlay : public RealPlayScene {
 protected:
  std::set<uint64_t> Ids(const std::string& name) {
    std::set<uint64_t> ids;
    world_.ForEachObject([&](GameObject& o) {
      if (o.GetName() == name) ids.insert(o.GetId());
    });
    return ids;
  }
  /// The objects of this name that were not there before.
  std::vector<GameObject*> NewSince(const std::string& name, const std::set<uint64_t>& before) {
    std::vector<GameObject*> fresh;
    world_.ForEachObject([&](GameObject& o) {
      if (o.GetName() == name && !before.count(o.GetId()) && !o.IsDestroyRequested()) fresh.push_back(&o);
    });
    return fresh;
  }
};

struct Weapon {
  const char* button;
  const char* shot;                  // the template name its copies carry
  std::vector<const char*> muzzles;  // under the form, in the order the shots are spawned
};

struct Form {
  const char* name;
  const char* switchButton;  // none for the robot on foot
  double switchTime;
  int number;
  const char* object;
  std::vector<Weapon> weapons;
};

TEST_F(GunsInPlay, EveryShotLeavesTheFormInPlayAndFliesTheWayItFaces) {
  const std::vector<Form> forms = {
      {"robot", nullptr, 0, 0, "Robots/Robot1",
       {{"Canvas/RobotInput/GoliButton", "Shot1", {"GoliLocation1", "GoliLocation2"}}}},
      {"car", "Canvas/RobotInput/CarButton", 1.6, 1, "Vehicles/Car1",
       {{"Canvas/CarFireButton", "Bullet1", {"Muzzle1", "Muzzle2"}},
        {"Canvas/CarInput/CannonButton", "Shell1", {"Muzzle1", "Muzzle2"}},
        {"Canvas/CarInput/MissileButton", "Missile", {"Launcher"}}}},
      {"bike", "Canvas/RobotInput/BikeButton", 1.4, 3, "Vehicles/Bike1",
       {{"Canvas/BikeInput/BikeGunButton", "Bullet1", {"Muzzle1", "Muzzle2"}},
        {"Canvas/BikeInput/BikeMissileButton", "BikeMissile1", {"Launcher1", "Launcher2"}}}},
      {"Bee", "Canvas/RobotInput/BeeButton", 1.2, 2, "Vehicles/Bee",
       {{"Canvas/BeeFireButton", "Bullet1", {"Muzzle1", "Muzzle2"}}}},
  };
  struct Heading {
    const char* name;
    float yaw;
    Vec3 direction;
  } headings[] = {{"+x", 90, {1, 0, 0}}, {"-x", -90, {-1, 0, 0}}, {"+z", 0, {0, 0, 1}}};

  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    Transformation::vehicleNumber = 0;
    Play(1);
    StartPlaying();
    if (form.switchButton) {
      Press(form.switchButton);
      Advance(form.switchTime);
    }
    ASSERT_EQ(Transformation::vehicleNumber, form.number);
    GameObject& body = At(form.object);
    for (const Weapon& weapon : form.weapons) {
      SCOPED_TRACE(weapon.button);
      for (const Heading& heading : headings) {
        SCOPED_TRACE(heading.name);
        body.GetTransform().SetRotation(Quat::Euler({0, heading.yaw, 0}));
        std::vector<Vec3> from;
        for (const char* muzzle : weapon.muzzles) {
          from.push_back(At(std::string(form.object) + "/" + muzzle).GetTransform().GetPosition());
        }
        const std::set<uint64_t> before = Ids(weapon.shot);
        Press(weapon.button);
        std::vector<GameObject*> shots = NewSince(weapon.shot, before);
        ASSERT_EQ(shots.size(), weapon.muzzles.size());
        std::vector<Vec3> expected;
        for (std::size_t i = 0; i < shots.size(); ++i) {
          const float speed = shots[i]->GetComponent<engine::Projectile>()->speed;
          expected.push_back(from[i] + heading.direction * (speed * 0.5f));
        }
        engine::Ref<GameObject> first = shots[0];
        engine::Ref<GameObject> last = shots.back();
        Advance(0.5);
        ASSERT_TRUE(first && last) << "a shot went before its half second";
        EXPECT_LT(Vec3::Distance(first->GetTransform().GetPosition(), expected.front()), 1.0f);
        EXPECT_LT(Vec3::Distance(last->GetTransform().GetPosition(), expected.back()), 1.0f);
        Advance(4);  // every shot of this press is gone, the missiles included
      }
    }
  }
}

}  // namespace
}  // namespace game
