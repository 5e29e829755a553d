/*
 * Switches the player between forms in two halves. A switch method acts at once: it plays a
 * transformation figure where the old form stands, sets vehicleNumber, copies the health across
 * and starts an arrival routine. The arrival waits out the matching delay, then reveals the new
 * form with its camera, controls and profile picture. The halves share no record beyond the scene
 * objects, so the arrival relies on the positions the switch left behind. Start must have picked
 * the objects for the current robot number before a switch runs.
 */
#include "game/forms/Transformation.h"

#include <cmath>

#include "game/forms/Joysticks.h"
#include "game/state/SaveKeys.h"
#include "platform/kits/FollowCameras.h"
#include "platform/kits/ThirdPersonCharacter.h"
#include "platform/physics/FreePlace.h"

namespace game {

using engine::Quat;
using engine::SceneDataError;
using engine::ThirdPersonCharacter;
using engine::Vec3;

int Transformation::vehicleNumber = 0;

namespace {
// Idle forms wait here, out of sight.
constexpr Vec3 kParkingPoint{0, 0, 700};

// Health is kept on each form's own ThirdPersonCharacter, so the cars, the bikes and the Bee need
// that component as much as the robots do.
ThirdPersonCharacter& Health(const GameObject& form) { return form.GetComponent<ThirdPersonCharacter>().Need(); }

/// Health carried from form to form: the leaving form's value truncated toward zero.
void CarryHealth(const GameObject& from, const GameObject& to) {
  // A robot at 72.9 hands over 72. Passing 72 on again loses nothing more, so switching back and
  // forth costs at most the one fraction.
  Health(to).SetHealth(std::trunc(Health(from).currentHealth));
}

void PlaceAt(GameObject& object, const GameObject& at) {
  object.GetTransform().SetPositionAndRotation(at.GetTransform().GetPosition(), at.GetTransform().GetRotation());
}

// The room each form needs where it is put down: the robot standing, a car or bike end to end.
constexpr engine::PlaceShape kRobotRoom{0.45f, 1.8f};
constexpr engine::PlaceShape kCarRoom{2.1f, 1.5f};
constexpr engine::PlaceShape kBikeRoom{1.1f, 1.4f};

/// Moves a form just placed off anything solid it would stand in (a building beside the car it
/// leaves) to the nearest free place; `alsoIgnore` is the form it takes over from.
void MoveToFreePlace(GameObject& form, engine::PlaceShape room, const GameObject& alsoIgnore) {
  // The form must already have been placed, because the search starts from its present position.
  // It usually overlaps the form it replaces, so both are left out of the test. When no free place
  // is found, the form stays where it was put.
  const engine::PhysicsQueryService& physics = form.GetWorld()->GetServices().GetPhysics();
  if (auto free = engine::FindFreePlace(physics, {&form, &alsoIgnore}, form.GetTransform().GetPosition(), room)) {
    form.GetTransform().SetPosition(*free);
  }
}

// Copies the position alone, unlike PlaceAt, so a camera moved this way keeps its own rotation.
void MoveTo(GameObject& object, const GameObject& at) {
  object.GetTransform().SetPosition(at.GetTransform().GetPosition());
}

// Switching off this child instead of the robot hides the figure while the robot object keeps its
// place for the arrival to work from.
GameObject& Body(const GameObject& robot) { return robot.GetChild(0); }
}  // namespace

// The saved number has to be a valid index in the lists Start reads and in the profile lists.
// Start resolves the forms once, while arrivals read the number again for the picture, so it
// should not change during play.
int Transformation::RobotNumber() const { return Read(Prefs(), keys::CurrentItemInPlay); }

// --- Start-up and every frame -----------------------------------------------------------------

void Transformation::Start() {
  Robot = RobotList[RobotNumber()];
  Player_animation = Robot->GetComponent<Animator>();
  Car = CarList[RobotNumber()];
  Bike = BikeList[RobotNumber()];
  currentCarFigure = CarTransformationFigures[RobotNumber()];
  currentBeeFigure = BeeTransformationFigures[RobotNumber()];
  currentHeliFigure = HeliTransformationFigures[RobotNumber()];
  currentBikeFigure = BikeTransformationFigures[RobotNumber()];
  CurrentMiniMapUnTag = MiniMapUnTagList[RobotNumber()];
  anim = Robot->GetComponent<Animator>();
  StartRoutine(StartUp());
  CarFireButton->SetActive(false);
  BeeFireButton->SetActive(false);
  // The number is static and outlives the scene. Without this reset, a scene left in the car would
  // start the next one with form 1 while the robot is on screen.
  vehicleNumber = 0;
}

// Looks up the spot from which the car and bike arrivals place their vehicle. It is set 0.1 s
// after Start, not during it.
Routine Transformation::StartUp() {
  co_await engine::Wait(0.1);
  RobotCarPosition = FindWithTag("car_position");
}

void Transformation::Update() {
  // Trees go while the robot or the car is high up; the Bee above 20 leaves them as they are.
  if (Bee->GetTransform().GetPosition().y > 20) return;
  // Parked forms wait at y 0 and so count as low. With the robot at 5 and the car at 25 the trees
  // go; with both at exactly 20 they stay.
  if (Robot->GetTransform().GetPosition().y > 20) {
    TreesOnOff->SetActive(false);
  } else {
    TreesOnOff->SetActive(Car->GetTransform().GetPosition().y <= 20);
  }
}

// A Bee that has climbed to 60.5 is put back to 60 and the height text shows. At exactly 60 the
// text hides again, so it is visible just in frames where the Bee tried to pass the cap.
void Transformation::LateUpdate() {
  Vec3 p = Bee->GetTransform().GetPosition();
  if (p.y > 60) {
    Bee->GetTransform().SetPosition({p.x, 60, p.z});
    jetheighttext->GetGameObject().SetActive(true);
  } else {
    jetheighttext->GetGameObject().SetActive(false);
  }
}

// --- Shared steps -------------------------------------------------------------------------------

void Transformation::ShowFigure(GameObject& figure, const GameObject& at, const std::string& state) {
  // The figure takes the pose that `at` has at this moment, so a switch has to call this before it
  // parks the form being left.
  figure.SetActive(true);
  PlaceAt(figure, at);
  figure.GetComponent<Animator>()->Play(state);
}

void Transformation::SpawnEffect(Vec3 position, float delay) {
  // Switches pass the delay their arrival waits for, so the burst outlasts the arrival by a
  // second: with a delay of 1.5 it is destroyed after 2.5 s.
  GameObject& effect = Spawn(TransformationEffect, position + Vec3{0, 1, 0}, Quat::Identity());
  Destroy(effect, delay + 1.0f);
}

void Transformation::SetJoystickImages(bool enabled) { SetJoystickImagesIn(GetWorld(), enabled); }

void Transformation::ShowProfile(GameObject* shown) {
  for (const auto& panel : RobotProfiles) panel->SetActive(false);
  for (const auto& panel : BikeProfiles) panel->SetActive(false);
  BeeProfiles->SetActive(false);
  // The panel to show was hidden with the rest above, so this has to come last. A null `shown`
  // leaves the corner empty.
  if (shown) shown->SetActive(true);
}

// --- Leaving the robot --------------------------------------------------------------------------

void Transformation::LeaveRobotForVehicle(GameObject& figure, const std::string& state,
                                          std::initializer_list<GameObject*> buttons, int form, GameObject& vehicle,
                                          float delay, Routine arrival) {
  // Covers the part of the departure that happens at once. The vehicle is not placed here: the
  // robot keeps its position through the delay, and the arrival parks it after putting the vehicle
  // down.
  ShowFigure(figure, *Robot, state);
  for (GameObject* button : buttons) button->SetActive(false);
  sound_of_transform->Play();
  // Changes before the vehicle appears. target_player reads this number in its Update, so it turns
  // to the new form's camera during the delay, not at the arrival.
  vehicleNumber = form;
  Body(*Robot).SetActive(false);
  CarryHealth(*Robot, vehicle);
  RobotCamera->SetActive(false);
  SetJoystickImages(false);
  RobotInput->SetActive(false);
  SpawnEffect(Robot->GetTransform().GetPosition(), delay);
  // The arrivals open with a wait, so creating one in the caller's argument list changes nothing
  // in the scene before the steps above have run.
  StartRoutine(std::move(arrival));
}

void Transformation::RobotToCar() {
  LeaveRobotForVehicle(*currentCarFigure, "RobotToCar.", {&CarButton.Need()}, 1, *Car, CarRobot_delay,
                       transfor_car_set());
}

void Transformation::RobottoBike() {
  // Hides three buttons where RobotToCar hides one. transfer_bike_set brings BeeButton back during
  // the ride, and transfer_player_set shows all three on foot.
  LeaveRobotForVehicle(*currentBikeFigure, "RobotToBike", {&CarButton.Need(), &BikeButton.Need(), &BeeButton.Need()}, 3,
                       *Bike, BikeRobot_delay, transfer_bike_set());
}

void Transformation::RobotToHeli() {
  // No burst and the joysticks stay: the robot stays where it stood, only its body hidden.
  ShowFigure(*currentHeliFigure, *Robot, "RobotToCar.");
  CarButton->SetActive(false);
  sound_of_transform->Play();
  vehicleNumber = 2;
  Body(*Robot).SetActive(false);
  CarryHealth(*Robot, *Bee);
  RobotCamera->SetActive(false);
  // The Bee is placed now, not in its arrival, and without a search for a free place. PlaceAt also
  // copies the rotation, so TurnUpright has to follow it.
  PlaceAt(*Bee, *Robot);
  Bee->GetTransform().TurnUpright();
  RobotInput->SetActive(false);
  StartRoutine(transfor_heli_set());
}

// --- Back to the robot --------------------------------------------------------------------------

void Transformation::ReturnToRobot(GameObject& figure, const std::string& state, GameObject& vehicle,
                                   GameObject& camera, GameObject& input, GameObject* fireButton, float delay,
                                   Routine arrival) {
  // Order matters here: the figure and the robot both take their pose from the vehicle, so they
  // must be placed before it is sent to the parking point.
  ShowFigure(figure, vehicle, state);
  vehicle.SetActive(false);
  camera.SetActive(false);
  input.SetActive(false);
  // The bike has no fire button and passes null.
  if (fireButton) fireButton->SetActive(false);
  sound_of_transform->Play();
  // The marker holds this tag until an arrival in a vehicle sets it to "Untagged". Arrivals on
  // foot leave it alone, so the robot keeps "follow_this".
  CurrentMiniMapUnTag->SetTag("follow_this");
  PlaceAt(*Robot, vehicle);
  Robot->GetTransform().TurnUpright();
  MoveToFreePlace(*Robot, kRobotRoom, vehicle);
  vehicleNumber = 0;
  CarryHealth(vehicle, *Robot);
  // Saved before parking. Read afterwards, it would put the burst at (0, 1, 700), far from the
  // player.
  Vec3 formerPosition = vehicle.GetTransform().GetPosition();
  vehicle.GetTransform().SetPosition(kParkingPoint);
  SpawnEffect(formerPosition, delay);
  StartRoutine(std::move(arrival));
}

void Transformation::CarToRobot() {
  ReturnToRobot(*currentCarFigure, "CarToRobot", *Car, *CarCamera, *CarInput, CarFireButton.get(), CarRobot_delay,
                transfer_robot_set());
}

void Transformation::BikeToRobot() {
  ReturnToRobot(*currentBikeFigure, "BikeToRobot", *Bike, *BikeCameraObject, *BikeInput, nullptr, BikeRobot_delay,
                transfer_player_set());
}

void Transformation::HeliToRobot() {
  ReturnToRobot(*currentHeliFigure, "JetToRobo", *Bee, *BeeCamera, *BeeInput, BeeFireButton.get(), HeliRobot_delay,
                Heli_Robot_set());
}

// --- Between the car and the Bee ----------------------------------------------------------------

void Transformation::CarToBee() {
  // Goes from vehicle to vehicle without the robot, which stays where it was left with its body
  // hidden. The robot's health is out of date until ReturnToRobot copies the vehicle's value back.
  ShowFigure(*currentBeeFigure, *Car, "CartoJahaz");
  Car->SetActive(false);
  CarCamera->SetActive(false);
  CarInput->SetActive(false);
  CarFireButton->SetActive(false);
  sound_of_transform->Play();
  CurrentMiniMapUnTag->SetTag("follow_this");
  PlaceAt(*Bee, *Car);
  Bee->GetTransform().TurnUpright();
  vehicleNumber = 2;
  CarryHealth(*Car, *Bee);
  Vec3 formerPosition = Car->GetTransform().GetPosition();
  Car->GetTransform().SetPosition(kParkingPoint);
  SpawnEffect(formerPosition, BeeRobot_delay);
  StartRoutine(transfer_flyingLimo_set());
}

void Transformation::BeeToCar() {
  ShowFigure(*currentBeeFigure, *Bee, "JahaztoCar");
  Bee->SetActive(false);
  BeeInput->SetActive(false);
  BeeFireButton->SetActive(false);
  SetJoystickImages(false);
  vehicleNumber = 1;
  // The Bee has not been parked yet, so its own position still serves for the burst here and for
  // placing the car below.
  SpawnEffect(Bee->GetTransform().GetPosition(), BeeRobot_delay);
  sound_of_transform->Play();
  CurrentMiniMapUnTag->SetTag("follow_this");
  CarryHealth(*Bee, *Car);
  PlaceAt(*Car, *Bee);
  // The car takes over the Bee's position, height included, and is then moved if something solid
  // is in the way. The Bee is ignored because it still stands at that point.
  MoveToFreePlace(*Car, kCarRoom, *Bee);
  Bee->GetTransform().SetPosition(kParkingPoint);
  Car->GetTransform().TurnUpright();
  BeeCamera->SetActive(false);
  StartRoutine(transferToLimo());
}

// --- Arrivals -----------------------------------------------------------------------------------

Routine Transformation::transfor_car_set() {
  co_await engine::Wait(CarRobot_delay);
  CarCamera->SetActive(true);
  // Starting from the robot camera's last position lets the view continue from there instead of
  // jumping to wherever the car camera was left.
  MoveTo(*CarCamera, *RobotCamera);
  PlaceAt(*Car, *RobotCarPosition);
  MoveToFreePlace(*Car, kCarRoom, *Robot);
  // Parked only now: the robot stood at its old place while the car was being set down, which is
  // why the search above ignores it.
  Robot->GetTransform().SetPosition(kParkingPoint);
  CurrentMiniMapUnTag->SetTag("Untagged");
  Car->SetActive(true);
  // The car appears and the figure goes with no wait between them, so there is no gap in which
  // neither is shown.
  currentCarFigure->SetActive(false);
  CarFireButton->SetActive(true);
  BeeFireButton->SetActive(false);
  CarInput->SetActive(true);
  co_await engine::Wait(0.1);
  // The follow target is set 0.1 s after the camera and the car are switched on, and the profile
  // picture comes after it.
  CarCamera->GetComponent<engine::CarFollowCamera>()->target = Car;
  ShowProfile(&*RobotProfiles[RobotNumber()]);
}

void Transformation::RobotArrives(GameObject& figure, const GameObject& fromCamera) {
  figure.SetActive(false);
  Body(*Robot).SetActive(true);
  // ReturnToRobot switched the vehicle's camera off but did not move it, so its position still
  // marks the last view.
  MoveTo(*RobotCamera, fromCamera);
  // Leaving for the car or the bike hid the joysticks. After a flight they are already showing and
  // this changes nothing.
  SetJoystickImages(true);
  RobotInput->SetActive(true);
  RobotCamera->SetActive(true);
  ShowProfile(nullptr);
}

Routine Transformation::transfer_robot_set() {
  co_await engine::Wait(CarRobot_delay);
  RobotArrives(*currentCarFigure, *CarCamera);
  CarButton->SetActive(true);
}

Routine Transformation::transfer_bike_set() {
  co_await engine::Wait(BikeRobot_delay);
  BikeCameraObject->SetActive(true);
  MoveTo(*BikeCameraObject, *RobotCamera);
  PlaceAt(*Bike, *RobotCarPosition);
  MoveToFreePlace(*Bike, kBikeRoom, *Robot);
  // Same order as in transfor_car_set: the bike is set down first, with the robot ignored in the
  // search, and the robot is parked afterwards.
  Robot->GetTransform().SetPosition(kParkingPoint);
  CurrentMiniMapUnTag->SetTag("Untagged");
  Bike->SetActive(true);
  currentBikeFigure->SetActive(false);
  BeeButton->SetActive(true);
  BeeFireButton->SetActive(false);
  BikeInput->SetActive(true);
  co_await engine::Wait(0.1);
  BikeCameraObject->GetComponent<engine::BikeFollowCamera>()->target = Bike;
  ShowProfile(&*BikeProfiles[RobotNumber()]);
}

Routine Transformation::transfer_player_set() {
  co_await engine::Wait(BikeRobot_delay);
  RobotArrives(*currentBikeFigure, *BikeCameraObject);
  BikeButton->SetActive(true);
  CarButton->SetActive(true);
  BeeButton->SetActive(true);
}

Routine Transformation::transfor_heli_set() {
  // This wait is BeeRobot_delay, shared with the switches between car and Bee. HeliRobot_delay
  // times the way back to the robot.
  co_await engine::Wait(BeeRobot_delay);
  BeeCamera->SetActive(true);
  Bee->SetActive(true);
  currentBeeFigure->SetActive(false);
  MoveTo(*BeeCamera, *RobotCamera);
  CurrentMiniMapUnTag->SetTag("Untagged");
  BeeInput->SetActive(true);
  currentHeliFigure->SetActive(false);
  BeeFireButton->SetActive(true);
  ShowProfile(&*BeeProfiles);
}

Routine Transformation::Heli_Robot_set() {
  co_await engine::Wait(HeliRobot_delay);
  RobotArrives(*currentHeliFigure, *BeeCamera);
  // RobotToHeli hides this button, and so does RobotToCar on the longer way through the car, so it
  // has to return here for both routes.
  CarButton->SetActive(true);
}

Routine Transformation::transfer_flyingLimo_set() {
  // CarToBee has already placed the Bee and parked the car, so this arrival reveals the Bee and
  // lines its camera up with the car's last view.
  co_await engine::Wait(BeeRobot_delay);
  BeeCamera->SetActive(true);
  Bee->SetActive(true);
  currentBeeFigure->SetActive(false);
  MoveTo(*BeeCamera, *CarCamera);
  CurrentMiniMapUnTag->SetTag("Untagged");
  BeeInput->SetActive(true);
  BeeFireButton->SetActive(true);
  // The Bee flies on the joysticks, which the car had put away.
  SetJoystickImages(true);
  ShowProfile(&*BeeProfiles);
}

Routine Transformation::transferToLimo() {
  // BeeToCar has already put the car down and found it room, so nothing is placed here except the
  // camera, which takes over the Bee camera's position.
  co_await engine::Wait(BeeRobot_delay);
  Car->SetActive(true);
  CarCamera->SetActive(true);
  currentBeeFigure->SetActive(false);
  MoveTo(*CarCamera, *BeeCamera);
  CurrentMiniMapUnTag->SetTag("Untagged");
  CarInput->SetActive(true);
  CarFireButton->SetActive(true);
  ShowProfile(&*RobotProfiles[RobotNumber()]);  // back in the car, its picture and not the Bee's
}

// --- Reflection ---------------------------------------------------------------------------------

void Transformation::Describe(engine::TypeBuilder<Transformation>& t) {
  // Registers members under string names; a new field in the class is not reflected until it is
  // added here. The eight switches are exposed as operations, while the arrivals stay private
  // because each depends on the steps its switch runs first.
  t.Field("MiniMapUnTagList", &Transformation::MiniMapUnTagList)
      .Field("CurrentMiniMapUnTag", &Transformation::CurrentMiniMapUnTag)
      .Field("RobotList", &Transformation::RobotList)
      .Field("Robot", &Transformation::Robot)
      .Field("RobotCamera", &Transformation::RobotCamera)
      .Field("RobotInput", &Transformation::RobotInput)
      .Field("RobotCarPosition", &Transformation::RobotCarPosition)
      .Field("jetheighttext", &Transformation::jetheighttext)
      .Field("TreesOnOff", &Transformation::TreesOnOff)
      .Field("CarList", &Transformation::CarList)
      .Field("Car", &Transformation::Car)
      .Field("CarCamera", &Transformation::CarCamera)
      .Field("CarInput", &Transformation::CarInput)
      .Field("CarButton", &Transformation::CarButton)
      .Field("CarFireButton", &Transformation::CarFireButton)
      .Field("RobotProfiles", &Transformation::RobotProfiles)
      .Field("Bee", &Transformation::Bee)
      .Field("BeeCamera", &Transformation::BeeCamera)
      .Field("BeeInput", &Transformation::BeeInput)
      .Field("BeeButton", &Transformation::BeeButton)
      .Field("BeeFireButton", &Transformation::BeeFireButton)
      .Field("BeeProfiles", &Transformation::BeeProfiles)
      .Field("BikeList", &Transformation::BikeList)
      .Field("Bike", &Transformation::Bike)
      .Field("BikeCameraObject", &Transformation::BikeCameraObject)
      .Field("BikeInput", &Transformation::BikeInput)
      .Field("BikeButton", &Transformation::BikeButton)
      .Field("BikeProfiles", &Transformation::BikeProfiles)
      .Field("anim", &Transformation::anim)
      .Field("sound_of_transform", &Transformation::sound_of_transform)
      .Field("Player_animation", &Transformation::Player_animation)
      .Field("TransformationEffect", &Transformation::TransformationEffect)
      .Field("CarTransformationFigures", &Transformation::CarTransformationFigures)
      .Field("BeeTransformationFigures", &Transformation::BeeTransformationFigures)
      .Field("HeliTransformationFigures", &Transformation::HeliTransformationFigures)
      .Field("BikeTransformationFigures", &Transformation::BikeTransformationFigures)
      .Field("currentCarFigure", &Transformation::currentCarFigure)
      .Field("currentBeeFigure", &Transformation::currentBeeFigure)
      .Field("currentHeliFigure", &Transformation::currentHeliFigure)
      .Field("currentBikeFigure", &Transformation::currentBikeFigure)
      .Field("CarRobot_delay", &Transformation::CarRobot_delay)
      .Field("BeeRobot_delay", &Transformation::BeeRobot_delay)
      .Field("HeliRobot_delay", &Transformation::HeliRobot_delay)
      .Field("BikeRobot_delay", &Transformation::BikeRobot_delay)
      .Static("vehicleNumber", &Transformation::vehicleNumber)
      .Operation("RobotToCar", &Transformation::RobotToCar)
      .Operation("CarToRobot", &Transformation::CarToRobot)
      .Operation("RobottoBike", &Transformation::RobottoBike)
      .Operation("BikeToRobot", &Transformation::BikeToRobot)
      .Operation("RobotToHeli", &Transformation::RobotToHeli)
      .Operation("HeliToRobot", &Transformation::HeliToRobot)
      .Operation("CarToBee", &Transformation::CarToBee)
      .Operation("BeeToCar", &Transformation::BeeToCar);
}

}  // namespace game
