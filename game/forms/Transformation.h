#pragma once
// The player's four forms in the play scene (robot, car, Bee, bike): the eight switches between
// them and the timed arrivals that show the new form once its transformation figure has played.

#include <initializer_list>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Widgets.h"

namespace game {

using engine::Animator;
using engine::AudioSource;
using engine::GameObject;
using engine::List;
using engine::Ref;
using engine::Routine;
using engine::Template;

class Transformation : public engine::Behaviour {
 public:
  static constexpr const char* kTypeName = "Transformation";

  /// The form number: 0 robot, 1 car, 2 Bee, 3 bike. Shared by every behaviour.
  static int vehicleNumber;

  // Lists are indexed by the robot number ("CurrentItemInPlay").
  List<Ref<GameObject>> MiniMapUnTagList;
  Ref<GameObject> CurrentMiniMapUnTag;
  List<Ref<GameObject>> RobotList;
  Ref<GameObject> Robot;  // its first child is its visible body
  Ref<GameObject> RobotCamera;
  Ref<GameObject> RobotInput;
  Ref<GameObject> RobotCarPosition;
  Ref<engine::Text> jetheighttext;
  Ref<GameObject> TreesOnOff;
  List<Ref<GameObject>> CarList;
  Ref<GameObject> Car;
  Ref<GameObject> CarCamera;
  Ref<GameObject> CarInput;
  Ref<GameObject> CarButton;
  Ref<GameObject> CarFireButton;
  List<Ref<GameObject>> RobotProfiles;
  Ref<GameObject> Bee;
  Ref<GameObject> BeeCamera;
  Ref<GameObject> BeeInput;
  Ref<GameObject> BeeButton;
  Ref<GameObject> BeeFireButton;
  Ref<GameObject> BeeProfiles;
  List<Ref<GameObject>> BikeList;
  Ref<GameObject> Bike;
  Ref<GameObject> BikeCameraObject;
  Ref<GameObject> BikeInput;
  Ref<GameObject> BikeButton;
  List<Ref<GameObject>> BikeProfiles;
  Ref<Animator> anim;
  Ref<AudioSource> sound_of_transform;
  Ref<Animator> Player_animation;
  Template TransformationEffect;
  List<Ref<GameObject>> CarTransformationFigures;
  List<Ref<GameObject>> BeeTransformationFigures;
  List<Ref<GameObject>> HeliTransformationFigures;
  List<Ref<GameObject>> BikeTransformationFigures;
  Ref<GameObject> currentCarFigure;
  Ref<GameObject> currentBeeFigure;
  Ref<GameObject> currentHeliFigure;
  Ref<GameObject> currentBikeFigure;
  float CarRobot_delay = 0;
  float BeeRobot_delay = 0;
  float HeliRobot_delay = 0;
  float BikeRobot_delay = 0;

  void Start() override;
  void Update() override;      // tree hiding
  void LateUpdate() override;  // Bee height cap

  // The switches, bound to the transformation buttons.
  void RobotToCar();
  void CarToRobot();
  void RobottoBike();
  void BikeToRobot();
  void RobotToHeli();
  void HeliToRobot();
  void CarToBee();
  void BeeToCar();

  static void Describe(engine::TypeBuilder<Transformation>& t);

 private:
  // Arrivals, each started by one switch.
  Routine transfor_car_set();
  Routine transfer_robot_set();
  Routine transfer_bike_set();
  Routine transfer_player_set();
  Routine transfor_heli_set();
  Routine Heli_Robot_set();
  Routine transfer_flyingLimo_set();
  Routine transferToLimo();
  Routine StartUp();

  int RobotNumber() const;
  void ShowFigure(GameObject& figure, const GameObject& at, const std::string& state);
  /// The burst at a switch, raised by 1 and gone `delay` + 1 s later.
  void SpawnEffect(engine::Vec3 position, float delay);
  void SetJoystickImages(bool enabled);
  /// The picture of the vehicle in play, in the corner by the minimap: an arrival shows its own
  /// (none for the robot) and puts away the others, so no picture stays up for a form left behind.
  void ShowProfile(GameObject* shown);
  /// The robot's half of every arrival on foot: figure gone, body, camera, joysticks, controls.
  void RobotArrives(GameObject& figure, const GameObject& fromCamera);
  /// The departure from the robot to the car or the bike; the Bee's differs and is written out.
  void LeaveRobotForVehicle(GameObject& figure, const std::string& state, std::initializer_list<GameObject*> buttons,
                            int form, GameObject& vehicle, float delay, Routine arrival);
  void ReturnToRobot(GameObject& figure, const std::string& state, GameObject& vehicle, GameObject& camera,
                     GameObject& input, GameObject* fireButton, float delay, Routine arrival);
};

}  // namespace game
