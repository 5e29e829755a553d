// Boarding a level's vehicle and the small zones around it: the driving button of a boarding
// zone, boarding itself, the enemy area that wakes once, and the bike dressed for its robot.

#include "game/forms/Vehicle_Activation.h"

#include "game/forms/BikeTexture.h"
#include "game/forms/Car_Trigger.h"
#include "game/forms/map_On.h"
#include "platform/kits/FollowCameras.h"
#include "platform/kits/SkinnedMeshRenderer.h"
#include "platform/ui/Widgets.h"
#include "tests/game/forms/PlayFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;

// Each test builds a small scene around one robot, tagged "Player" and given a body collider,
// which SetUp makes afresh. A zone takes effect through its trigger collider: SetOverlap says who
// stands in it, Frames or StepOnce lets the behaviours react, and the checks then read the active
// flags and the log. Boarding itself is started by a button press and swaps the robot, its
// controls and its camera for the vehicle's. The bike test needs no collider and works from the
// stored robot number alone.
class BoardingTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    robot_ = &Object("Robot", "Player");
    robotBody_ = &Body(*robot_);
  }
  GameObject* robot_ = nullptr;
  engine::Collider* robotBody_ = nullptr;
};

TEST_F(BoardingTest, TheZoneShowsItsOwnDrivingButtonWhileThePlayerStandsInIt) {
  GameObject* buttons[] = {&Object("Drive1", "Drive"), &Object("Drive2", "Drive2"), &Object("Drive3", "Drive3")};
  GameObject& zone = Object("Zone");
  auto& trigger = zone.AddComponent<Car_Trigger>();
  trigger.VehicleNumber = 2;
  engine::Collider& area = Trigger(zone);
  Frames(1);  // the buttons are found while shown
  // They are hidden by hand only after the lookup, so that a button seen later was shown by the
  // zone.
  for (GameObject* b : buttons) b->SetActive(false);
  EXPECT_EQ(trigger.DrivingButton1.get(), buttons[0]);
  EXPECT_EQ(trigger.DrivingButton3.get(), buttons[2]);

  world_.SetOverlap(area, *robotBody_, true);
  Frames(1);
  // VehicleNumber counts from 1 and the array from 0, so number 2 is buttons[1]; the other two
  // must stay hidden.
  EXPECT_TRUE(buttons[1]->IsActiveSelf());
  EXPECT_FALSE(buttons[0]->IsActiveSelf());
  EXPECT_FALSE(buttons[2]->IsActiveSelf());

  // Another collider leaving hides it for one step; the player still inside brings it back.
  GameObject& crate = Object("Crate");
  engine::Collider& crateBody = Body(crate);
  // The crate has to be inside for a frame first, or ending its overlap would give no exit to
  // react to.
  world_.SetOverlap(area, crateBody, true);
  Frames(1);
  world_.SetOverlap(area, crateBody, false);
  StepOnce();  // the crate's exit, after the robot's stay of the same step
  EXPECT_FALSE(buttons[1]->IsActiveSelf());
  // This step brings no exit, so the robot's stay has the last word and the button is back.
  StepOnce();
  EXPECT_TRUE(buttons[1]->IsActiveSelf());

  world_.SetOverlap(area, *robotBody_, false);
  Frames(2);
  EXPECT_FALSE(buttons[1]->IsActiveSelf());
}

TEST_F(BoardingTest, AVehicleNumberOutsideOneToThreeIsASceneDataFault) {
  GameObject& zone = Object("Zone");
  // 4 is the first number above the range. The fault ends up in the log under the object's name,
  // and the frames still run to their end.
  zone.AddComponent<Car_Trigger>().VehicleNumber = 4;
  world_.SetOverlap(Trigger(zone), *robotBody_, true);
  Frames(2);
  EXPECT_TRUE(
      log_.Contains("Zone: Car_Trigger.OnTriggerEnter: VehicleNumber 4 is not 1, 2 or 3", engine::LogLevel::Error));
}

TEST_F(BoardingTest, BoardingSwapsTheRobotForTheDrivableVehicle) {
  GameObject& canvas = Object("Canvas");
  // The sticks are not handed to the behaviour, only tagged, and just their images are expected to
  // be switched off.
  GameObject& stick1 = Object("JoystickLeft", "JoyStick1", &canvas);
  GameObject& stick2 = Object("JoystickRight", "JoyStick2", &canvas);
  auto& image1 = stick1.AddComponent<engine::Image>();
  auto& image2 = stick2.AddComponent<engine::Image>();
  GameObject& controls = Object("RobotInput", "Untagged", &canvas);
  GameObject& vehicleControls = Object("VehicleInput", "Untagged", &canvas);
  // What boarding should show starts hidden and what it should hide starts shown, so each check
  // below proves a change.
  vehicleControls.SetActive(false);
  GameObject& mainCamera = Object("RobotCamera");
  GameObject& rig = Hidden("VehicleCamera");
  auto& follow = rig.AddComponent<engine::CarFollowCamera>();
  // Boarding destroys the parked vehicle, and a Ref turns false when its object goes, where a
  // plain pointer would dangle.
  Ref<GameObject> parked = &Object("ParkedTruck");
  GameObject& truck = Hidden("Truck");
  GameObject& destination = Hidden("Destination");

  GameObject& owner = Object("Boarding");
  auto& board = owner.AddComponent<Vehicle_Activation>();
  board.StaticVehicel = parked.get();
  board.DrivingVehicle = &truck;
  board.PlayerControl = &controls;
  board.VehicleControl = &vehicleControls;
  board.VehicleCameraRig = &rig;
  board.MainCamera = &mainCamera;
  board.Destination = &destination;
  Frames(1);
  // Nobody assigned Player above; the frame just run has filled it in.
  EXPECT_EQ(board.Player.get(), robot_);

  Press(board, [&] { board.DriveButton(); });
  EXPECT_FALSE(robot_->IsActiveSelf());
  EXPECT_FALSE(controls.IsActiveSelf());
  EXPECT_FALSE(mainCamera.IsActiveSelf());
  EXPECT_TRUE(truck.IsActiveSelf());
  EXPECT_TRUE(rig.IsActiveSelf());
  EXPECT_EQ(follow.target.get(), &truck);
  EXPECT_FALSE(image1.IsEnabled());
  EXPECT_FALSE(image2.IsEnabled());
  EXPECT_TRUE(destination.IsActiveSelf());
  EXPECT_TRUE(vehicleControls.IsActiveSelf());
  EXPECT_FALSE(board.Player);  // the robot is hidden: nothing tagged "Player" is found
  // A destroyed object goes at the end of a frame, so the parked vehicle is checked only after one
  // more.
  Frames(1);
  EXPECT_FALSE(parked);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(BoardingTest, AnEnemyAreaWakesItsGroupOnceForTheRobotOrAVehicle) {
  struct Case {
    const char* tag;
    bool wakes;
  } cases[] = {{"Player", true}, {"Player1", true}, {"p2", false}, {"Enemy", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // The cases share one world, so the tag is added to the names to keep their objects apart.
    GameObject& enemies = Hidden(std::string("Enemies") + c.tag);
    GameObject& area = Object(std::string("Area") + c.tag);
    area.AddComponent<map_On>().Enemies = &enemies;
    Ref<GameObject> areaRef = &area;
    engine::Collider& trigger = Trigger(area);
    GameObject& visitor = Object(std::string("Visitor") + c.tag, c.tag);
    world_.SetOverlap(trigger, Body(visitor), true);
    Frames(2);
    EXPECT_EQ(enemies.IsActiveSelf(), c.wakes);
    // An area that has done its work destroys itself: after "Player" the reference is empty, after
    // "p2" the area is still there and its enemies still sleep.
    EXPECT_EQ(static_cast<bool>(areaRef), !c.wakes);
  }
}

TEST_F(BoardingTest, TheBikeWearsTheMaterialOfTheRobotInPlay) {
  // 0 and 2 are the first and last index of the three materials.
  for (int robot : {0, 2}) {
    SCOPED_TRACE(robot);
    world_.Prefs().SetInt("CurrentItemInPlay", robot);
    GameObject& mesh = Object("BikeMesh" + std::to_string(robot));
    auto& renderer = mesh.AddComponent<engine::SkinnedMeshRenderer>();
    auto& dress = Object("Bike" + std::to_string(robot)).AddComponent<BikeTexture>();
    dress.BikeMesh = &mesh;
    dress.BikeMaterials = {{"materials/bike1.json"}, {"materials/bike2.json"}, {"materials/bike3.json"}};
    dress.BikeMaterials.SetName("BikeMaterials");
    Frames(1);
    // The stored number is an index from 0 while the file names count from 1, so robot 2 wears
    // bike3.json.
    EXPECT_EQ(renderer.material.path, "materials/bike" + std::to_string(robot + 1) + ".json");
  }
  // A robot past the list is a scene-data fault: logged with the object and the behaviour.
  world_.Prefs().SetInt("CurrentItemInPlay", 5);
  Object("BikeMesh").AddComponent<engine::SkinnedMeshRenderer>();
  auto& dress = Object("BikeFar").AddComponent<BikeTexture>();
  dress.BikeMesh = First("BikeMesh");
  dress.BikeMaterials = {{"materials/bike1.json"}};
  // The expected message names the list, so the list needs its name set here as well.
  dress.BikeMaterials.SetName("BikeMaterials");
  Frames(1);
  EXPECT_TRUE(log_.Contains("BikeFar: BikeTexture.Start: index 5 is outside BikeMaterials", engine::LogLevel::Error));
}

}  // namespace
}  // namespace game
