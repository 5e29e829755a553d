// The form controller on the real play scene: start-up, the eight switches, their arrivals,
// tree hiding and the Bee's height cap.

#include "game/forms/Transformation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/missions/vGameController.h"
#include "platform/base/Log.h"
#include "platform/kits/FollowCameras.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "tests/game/SceneFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// Drives the form controller of the loaded GamePlay scene through its on-screen buttons and checks
// what the player would then see. Each test calls Load first, which rebuilds the scene and points
// form_ at its Transformation, then presses buttons by path and advances world time to the moment
// being checked. A press has effects at once, such as the form number, and others only on arrival
// a second or more later, so where a check stands relative to Advance matters.
// Transformation::vehicleNumber is static and outlives a scene, so tests that depend on its
// starting value set or check it themselves.
class TransformationTest : public testing::SceneFixture {
 protected:
  // Hides the fixture's Load, hence the qualified call inside. The argument counts from 0 while
  // the scene's object names count from 1, so Load(1) plays with Robots/Robot2.
  void Load(int robot = 0) {
    // Has to be stored before the scene loads: the index is already used while objects are
    // created, and again in Transformation's Start.
    world_.Prefs().SetInt("CurrentItemInPlay", robot);
    SceneFixture::Load("GamePlay");
    world_.Frame();  // starts
    // Cleared because some tests load several times; a pointer left from the previous scene would
    // otherwise satisfy the assertion below.
    form_ = nullptr;
    world_.ForEachObject([&](GameObject& o) {
      if (auto* t = o.FindComponent<Transformation>()) form_ = t;
    });
    ASSERT_NE(form_, nullptr);
    // Play starts as after the cut-scene and the briefing: the controls come up with it.
    vGameController* play = At("PlayHud").FindComponent<vGameController>();
    ASSERT_NE(play, nullptr);
    play->cutsceneSkipNew();
    play->Continue();
  }

  // The object at the path must carry the component, as the result is dereferenced without a
  // check. Robots and vehicles both do, which lets one helper serve either side of a switch.
  engine::ThirdPersonCharacter& Health(const std::string& path) {
    return *At(path).FindComponent<engine::ThirdPersonCharacter>();
  }

  // Compares position only, axis by axis to within 0.001, so a failure shows which axis is off.
  // Rotation has to be checked separately.
  static void ExpectAt(const GameObject& o, Vec3 p) {
    Vec3 at = o.GetTransform().GetPosition();
    EXPECT_NEAR(at.x, p.x, 1e-3) << o.GetPath();
    EXPECT_NEAR(at.y, p.y, 1e-3) << o.GetPath();
    EXPECT_NEAR(at.z, p.z, 1e-3) << o.GetPath();
  }

  // Not owned: it belongs to the loaded scene and is good only until the next load.
  Transformation* form_ = nullptr;
};

// Tries the first, second and last entries of the scene's four-robot lists.
TEST_F(TransformationTest, StartUpTakesTheObjectsOfTheRobotInPlay) {
  for (int robot : {0, 1, 3}) {
    SCOPED_TRACE(robot);
    // Set to something other than 0 so that the check for 0 further down proves start-up resets
    // it.
    Transformation::vehicleNumber = 2;
    Load(robot);
    std::string n = std::to_string(robot + 1);
    EXPECT_EQ(form_->Robot.get(), &At("Robots/Robot" + n));
    EXPECT_EQ(form_->Car.get(), &At("Vehicles/Car" + n));
    EXPECT_EQ(form_->Bike.get(), &At("Vehicles/Bike" + n));
    EXPECT_EQ(form_->currentCarFigure.get(), &At("Figures/CarFigure" + n));
    EXPECT_EQ(form_->currentBeeFigure.get(), &At("Figures/BeeFigure" + n));
    EXPECT_EQ(form_->currentHeliFigure.get(), &At("Figures/HeliFigure" + n));
    EXPECT_EQ(form_->currentBikeFigure.get(), &At("Figures/BikeFigure" + n));
    EXPECT_EQ(form_->CurrentMiniMapUnTag.get(), &At("Robots/Robot" + n + "/MinimapMarker"));
    EXPECT_EQ(form_->anim.get(), At("Robots/Robot" + n).FindComponent<engine::Animator>());
    EXPECT_EQ(form_->Player_animation.get(), form_->anim.get());
    EXPECT_FALSE(Shown("Canvas/CarFireButton"));
    EXPECT_FALSE(Shown("Canvas/BeeFireButton"));
    EXPECT_EQ(Transformation::vehicleNumber, 0);

    // The car's parking spot is looked up 0.1 s after start.
    EXPECT_FALSE(form_->RobotCarPosition);
    Advance(0.1);
    EXPECT_EQ(form_->RobotCarPosition.get(), &At("Robots/Robot" + n + "/CarPosition"));
  }
}

// The Bee's height is decisive: above 20, the robot and car are not considered, which is why trees
// stay up in the second row with both at 30. Otherwise either of them above 20 hides the trees.
// The limit is strict, so 20 itself counts as low.
TEST_F(TransformationTest, TreesHideWhileTheRobotOrCarIsHighUp) {
  struct Case {
    float bee, robot, car;
    bool treesBefore, treesAfter;
  } cases[] = {
      {25, 0, 0, false, false},                             // Bee above 20: trees keep their state
      {25, 30, 30, true, true},  {20, 21, 0, true, false},  // robot above 20 hides them
      {20, 20, 20, false, true},                            // all at or below 20 shows them
      {0, 0, 21, true, false},                              // car above 20 hides them
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bee " << c.bee << " robot " << c.robot << " car " << c.car);
    form_->Bee->GetTransform().SetPosition({0, c.bee, 0});
    form_->Robot->GetTransform().SetPosition({0, c.robot, 0});
    form_->Car->GetTransform().SetPosition({0, c.car, 0});
    // The starting state is chosen so that the wrong rule would change the outcome. In the first
    // row everything but the Bee is low, which would show the trees, so their staying hidden
    // proves they were left alone.
    form_->TreesOnOff->SetActive(c.treesBefore);
    world_.Frame();
    // Reads the object's own switch, so the state of its parents plays no part.
    EXPECT_EQ(form_->TreesOnOff->IsActiveSelf(), c.treesAfter);
  }
}

// The cap changes only y; x and z must come through as 4 and -3. At 60.001 the correction is about
// as small as ExpectAt's tolerance, so the message is what shows that the cap acted. The rows
// share one scene, so the row at exactly 60, following two capped ones, also shows the message
// going away again.
TEST_F(TransformationTest, BeeIsHeldAtSixtyWithTheHeightMessage) {
  Load();
  struct Case {
    float y, expectedY;
    bool message;
  } cases[] = {{75.5f, 60, true}, {60.001f, 60, true}, {60, 60, false}, {12, 12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    form_->Bee->GetTransform().SetPosition({4, c.y, -3});
    world_.Frame();
    ExpectAt(*form_->Bee, {4, c.expectedY, -3});
    EXPECT_EQ(Shown("Canvas/jetheighttext"), c.message);
  }
}

TEST_F(TransformationTest, RobotToCarFollowsItsTimeline) {
  Load();
  // Lets the delayed lookup of the robot's CarPosition happen before the press, since the car is
  // to arrive on that spot.
  Advance(0.1);
  GameObject& robot = At("Robots/Robot1");
  robot.GetTransform().SetPosition({5, 0, 5});
  Press("Canvas/RobotInput/CarButton");

  // Departure, at once.
  EXPECT_EQ(Transformation::vehicleNumber, 1);
  EXPECT_TRUE(Shown("Figures/CarFigure1"));
  // The figure takes the robot's place during the change, so it must stand exactly where the robot
  // stood.
  ExpectAt(At("Figures/CarFigure1"), {5, 0, 5});
  EXPECT_EQ(At("Figures/CarFigure1").FindComponent<engine::Animator>()->CurrentState(), "RobotToCar.");
  EXPECT_FALSE(Shown("Robots/Robot1/Body"));
  EXPECT_FALSE(Shown("Cameras/RobotCamera"));
  EXPECT_FALSE(Shown("Canvas/RobotInput"));
  // The sticks are put away by disabling their images, not by deactivating the objects, so the
  // component's own flag is read here.
  EXPECT_FALSE(At("Canvas/JoystickLeft").FindComponent<engine::Image>()->IsEnabled());
  EXPECT_FALSE(At("Canvas/JoystickRight").FindComponent<engine::Image>()->IsEnabled());
  EXPECT_EQ(At("GameManager").FindComponent<engine::AudioSource>()->PlayCount(), 1);
  GameObject* effect = world_.Find("TransformationBurst");
  ASSERT_NE(effect, nullptr);
  ExpectAt(*effect, {5, 1, 5});
  // The reference turns false once the object is destroyed, which the checks at the end of the
  // timeline rely on; the plain pointer could not tell them that.
  engine::Ref<GameObject> effectRef(effect);

  // Stops just short of the arrival, so this check and the next pin it between 1.49 s and 1.5 s.
  Advance(1.49);
  EXPECT_FALSE(Shown("Vehicles/Car1"));
  Advance(0.01);  // 1.5 s after the press
  EXPECT_TRUE(Shown("Vehicles/Car1"));
  EXPECT_TRUE(Shown("Canvas/CarInput"));
  EXPECT_TRUE(Shown("Canvas/CarFireButton"));
  EXPECT_FALSE(Shown("Canvas/BeeFireButton"));
  EXPECT_FALSE(Shown("Figures/CarFigure1"));
  EXPECT_TRUE(Shown("Cameras/CarCamera"));
  ExpectAt(At("Vehicles/Car1"), {8, 0, 5});  // the car_position spot beside the robot
  // The robot is moved far off to a parking place when the car arrives; vehicles left behind go to
  // the same point.
  ExpectAt(robot, {0, 0, 700});
  // Without its tag the robot's marker is no longer found by the minimap, which searches for
  // "follow_this".
  EXPECT_EQ(At("Robots/Robot1/MinimapMarker").GetTag(), "Untagged");
  auto* camera = At("Cameras/CarCamera").FindComponent<engine::CarFollowCamera>();
  // The camera is on at arrival but gets its target 0.1 s later, together with the profile
  // picture.
  EXPECT_FALSE(camera->target);
  EXPECT_FALSE(Shown("Canvas/RobotProfile1"));

  Advance(0.1);  // 1.6 s
  EXPECT_EQ(camera->target.get(), &At("Vehicles/Car1"));
  EXPECT_TRUE(Shown("Canvas/RobotProfile1"));

  // Brings the total to 2.48 s after the press, just before the burst is removed at 2.5 s.
  Advance(0.88);
  EXPECT_TRUE(effectRef);
  Advance(0.02);  // 2.5 s
  EXPECT_FALSE(effectRef);
}

// The new form receives the old one's health with the fraction dropped, then limited to its own
// maximum: 37.9 gives 37, while 99.99 gives 99 and then 50. A remainder below 1 becomes 0, and the
// receiving form dies of it.
TEST_F(TransformationTest, HealthIsCarriedTruncatedAndClamped) {
  struct Case {
    float robotHealth, carMax;
    float carHealth;
    bool carDead;
  } cases[] = {{37.9f, 150, 37, false}, {99.99f, 50, 50, false}, {0.7f, 150, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.robotHealth);
    Load();
    Health("Robots/Robot1").currentHealth = c.robotHealth;
    Health("Vehicles/Car1").maxHealth = c.carMax;
    int deaths = 0;
    // Registered before the press because the death is reported during it.
    Health("Vehicles/Car1").AddDeathListener([&](engine::ThirdPersonCharacter&) { ++deaths; });
    Press("Canvas/RobotInput/CarButton");
    // Checked with no time advanced: health passes over at the press, not when the car appears.
    EXPECT_FLOAT_EQ(Health("Vehicles/Car1").currentHealth, c.carHealth);
    EXPECT_EQ(Health("Vehicles/Car1").isDead, c.carDead);
    EXPECT_EQ(deaths, c.carDead ? 1 : 0);
  }
}

// One chain through all eight switches, so the order of steps matters: each starts from the form
// the previous one left. Forms are numbered 0 robot, 1 car, 2 Bee and 3 bike.
TEST_F(TransformationTest, EachArrivalShowsTheButtonsOfItsForm) {
  // The robot's transformation buttons sit in the robot's controls; each vehicle's controls
  // carry its own switch buttons, so only fitting buttons can be pressed.
  struct Step {
    const char* press;
    // Seconds from the press until the new form has arrived and its controls are up; too short a
    // wait would fail the checks on shown.
    double wait;
    int form;
    std::vector<const char*> shown, hidden;
  };
  // Plays the second robot, hence the 2 in the paths below. The Bee has no number, as all robots
  // share it.
  Load(1);
  Advance(0.1);
  const std::vector<Step> tour = {
      {"Canvas/RobotInput/CarButton",
       1.6,
       1,
       {"Vehicles/Car2", "Canvas/CarInput", "Canvas/CarFireButton"},
       {"Canvas/RobotInput", "Canvas/BeeFireButton"}},
      {"Canvas/CarInput/CarToBeeButton",
       1.2,
       2,
       {"Vehicles/Bee", "Canvas/BeeInput", "Canvas/BeeFireButton", "Canvas/BeeProfiles", "Cameras/BeeCamera"},
       {"Vehicles/Car2", "Canvas/CarInput", "Canvas/CarFireButton", "Figures/BeeFigure2"}},
      {"Canvas/BeeInput/BeeToCarButton",
       1.2,
       1,
       {"Vehicles/Car2", "Cameras/CarCamera", "Canvas/CarFireButton"},
       {"Vehicles/Bee", "Cameras/BeeCamera", "Canvas/BeeFireButton", "Figures/BeeFigure2"}},
      {"Canvas/CarInput/CarToRobotButton",
       1.5,
       0,
       {"Robots/Robot2/Body", "Canvas/RobotInput", "Canvas/RobotInput/CarButton", "Cameras/RobotCamera"},
       {"Vehicles/Car2", "Cameras/CarCamera", "Canvas/CarFireButton", "Figures/CarFigure2"}},
      {"Canvas/RobotInput/BikeButton",
       1.4,
       3,
       {"Vehicles/Bike2", "Canvas/BikeInput", "Canvas/BikeProfile2"},
       {"Canvas/RobotInput", "Canvas/BeeFireButton", "Figures/BikeFigure2"}},
      {"Canvas/BikeInput/BikeToRobotButton",
       1.3,
       0,
       {"Canvas/RobotInput/CarButton", "Canvas/RobotInput/BikeButton", "Canvas/RobotInput/BeeButton"},
       {"Vehicles/Bike2", "Canvas/BikeInput", "Figures/BikeFigure2"}},
      {"Canvas/RobotInput/BeeButton",
       1.2,
       2,
       {"Vehicles/Bee", "Canvas/BeeInput", "Canvas/BeeFireButton"},
       {"Figures/HeliFigure2", "Figures/BeeFigure2", "Canvas/RobotInput", "Robots/Robot2/Body"}},
      {"Canvas/BeeInput/BeeToRobotButton",
       1.0,
       0,
       {"Robots/Robot2/Body", "Canvas/RobotInput/CarButton"},
       {"Vehicles/Bee", "Canvas/BeeInput", "Canvas/BeeFireButton", "Figures/HeliFigure2"}},
  };
  for (const Step& step : tour) {
    SCOPED_TRACE(step.press);
    Press(step.press);
    // The number changes with the press itself, before the figure has finished its animation.
    EXPECT_EQ(Transformation::vehicleNumber, step.form);
    Advance(step.wait);
    for (const char* path : step.shown) EXPECT_TRUE(Shown(path)) << path;
    for (const char* path : step.hidden) EXPECT_FALSE(Shown(path)) << path;
    // The robot and the Bee are steered on the joysticks, the car and the bike on their own.
    for (const char* stick : {"Canvas/JoystickLeft", "Canvas/JoystickRight"}) {
      EXPECT_EQ(At(stick).FindComponent<engine::Image>()->IsEnabled(), step.form == 0 || step.form == 2) << stick;
    }
  }
  // Every joystick image is back once the robot has returned.
  EXPECT_TRUE(At("Canvas/JoystickLeft").FindComponent<engine::Image>()->IsEnabled());
}

// Checks places right after each press, before any time passes. Going to the Bee hides only the
// robot's body and leaves the robot where it stood, unlike the switch to the car.
TEST_F(TransformationTest, LeavingAVehicleParksItAndTheRobotStaysForTheBee) {
  Load();
  Advance(0.1);
  GameObject& robot = At("Robots/Robot1");
  robot.GetTransform().SetPosition({-4, 0, 9});
  robot.GetTransform().SetRotation(engine::Quat::Euler(0, 30, 0));
  Press("Canvas/RobotInput/BeeButton");
  ExpectAt(robot, {-4, 0, 9});
  EXPECT_FALSE(Shown("Robots/Robot1/Body"));
  ExpectAt(At("Vehicles/Bee"), {-4, 0, 9});
  Advance(1.2);
  ExpectAt(robot, {-4, 0, 9});  // the Bee arrival does not park the robot

  // The Bee tilted in flight: the robot comes back upright where the Bee was; the Bee is parked.
  GameObject& bee = At("Vehicles/Bee");
  bee.GetTransform().SetPosition({10, 15, 20});
  // Only the turn of 90 degrees about the vertical may carry over to the robot; the tilts of 20
  // and 10 must be dropped.
  bee.GetTransform().SetRotation(engine::Quat::Euler(20, 90, 10));
  Press("Canvas/BeeInput/BeeToRobotButton");
  ExpectAt(bee, {0, 0, 700});
  ExpectAt(robot, {10, 15, 20});
  Vec3 e = robot.GetTransform().GetEulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-2);
  EXPECT_NEAR(e.y, 90, 1e-2);
  EXPECT_NEAR(e.z, 0, 1e-2);
  EXPECT_EQ(At("Robots/Robot1/MinimapMarker").GetTag(), "follow_this");
}

// The minimap follows the first active object tagged "follow_this"; the corner picture beside it
// names the vehicle. Both must be the form in play after every switch, the Bee's ones included.
TEST_F(TransformationTest, TheMinimapAndTheCornerPictureFollowTheFormInPlay) {
  Load(1);
  Advance(0.1);
  // The pictures that may be up with the second robot in play. RobotProfile2 is the one shown for
  // the car; on foot none of them is.
  const char* pictures[] = {"Canvas/RobotProfile2", "Canvas/BikeProfile2", "Canvas/BeeProfiles"};
  struct Step {
    const char* press;
    double wait;
    const char* followed;  // the marker the minimap finds once the new form has arrived
    const char* picture;   // the one picture up, or nullptr for none
  } tour[] = {
      {"Canvas/RobotInput/CarButton", 1.6, "Vehicles/Car2/MinimapMarker", "Canvas/RobotProfile2"},
      {"Canvas/CarInput/CarToBeeButton", 1.2, "Vehicles/Bee/MinimapMarker", "Canvas/BeeProfiles"},
      {"Canvas/BeeInput/BeeToCarButton", 1.2, "Vehicles/Car2/MinimapMarker", "Canvas/RobotProfile2"},
      {"Canvas/CarInput/CarToBeeButton", 1.2, "Vehicles/Bee/MinimapMarker", "Canvas/BeeProfiles"},
      {"Canvas/BeeInput/BeeToRobotButton", 1.0, "Robots/Robot2/MinimapMarker", nullptr},
      {"Canvas/RobotInput/BikeButton", 1.6, "Vehicles/Bike2/MinimapMarker", "Canvas/BikeProfile2"},
      {"Canvas/BikeInput/BikeToRobotButton", 1.3, "Robots/Robot2/MinimapMarker", nullptr},
      {"Canvas/RobotInput/BeeButton", 1.2, "Vehicles/Bee/MinimapMarker", "Canvas/BeeProfiles"},
      {"Canvas/BeeInput/BeeToCarButton", 1.2, "Vehicles/Car2/MinimapMarker", "Canvas/RobotProfile2"},
      {"Canvas/CarInput/CarToRobotButton", 1.5, "Robots/Robot2/MinimapMarker", nullptr},
  };
  for (const Step& step : tour) {
    SCOPED_TRACE(step.press);
    Press(step.press);
    Advance(step.wait);
    GameObject* followed = world_.FindWithTag("follow_this");
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(followed->GetPath(), step.followed);
    // The search above returns a single object, so a marker left tagged by the previous form could
    // go unnoticed without this count.
    EXPECT_EQ(world_.FindAllWithTag("follow_this").size(), 1u) << "one marker at a time";
    for (const char* picture : pictures) {
      // The null test comes first because a std::string must not be built from nullptr. Comparing
      // as strings matches the text rather than the addresses of two literals.
      EXPECT_EQ(Shown(picture), step.picture && std::string(step.picture) == picture) << picture;
    }
  }
}

TEST_F(TransformationTest, FormNumberStartsAtZeroWhenThePlaySceneLoadsAgain) {
  Load();
  Advance(0.1);
  Press("Canvas/RobotInput/CarButton");
  Advance(1.6);
  // Makes sure the number really left 0; otherwise the final check would pass without any reset.
  ASSERT_EQ(Transformation::vehicleNumber, 1);
  world_.LoadScene("GamePlay");
  // Gives the reloaded scene its start-up, which sets the number back to 0.
  world_.Frame();
  EXPECT_EQ(Transformation::vehicleNumber, 0);
}

// Indexes 0 to 3 are valid. Two components fail on 7 at different moments, one on creation and one
// in Start, and each logs its own error naming the object, the step and the list. The rest of the
// scene still comes up, so Load finds the controller and the play screen as usual.
TEST_F(TransformationTest, ARobotNumberPastTheListsIsAContainedSceneFault) {
  // Must exist before Load, because the errors are logged while the scene is being created and
  // started.
  engine::LogCapture log;
  Load(7);  // the scene's lists hold four robots
  EXPECT_TRUE(log.Contains("GameManager: ChooseByPreference.OnCreated: index 7 is outside objects (4 entries)",
                           engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("GameManager: Transformation.Start: index 7 is outside RobotList (4 entries)",
                           engine::LogLevel::Error));
  // Every frame goes on; its faults are logged once, not every frame.
  world_.Frame();
  // The baseline is taken after one more frame, so faults that first appear in a per-frame update
  // are already counted; the following second may add none.
  int errors = log.Count(engine::LogLevel::Error);
  Advance(1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), errors);
}

}  // namespace
}  // namespace game
