// Grabbing a parked car: the zone that publishes the car in reach, the copy chosen by its kind,
// and the grab-and-throw timeline on both sides of each of its moments.

#include "game/forms/pick_script.h"

#include "game/forms/detection.h"
#include "platform/nav/NavMeshAgent.h"
#include "tests/game/forms/PlayFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Ref;
using engine::Rigidbody;
using engine::Vec3;

// A parked car's zone publishes its kind and object in the statics of detection, and pick_script
// turns that kind into the copy it will throw. Pressing the button then runs a timeline: the copy
// appears at the robot's hands after 1.25 s, is held from 1.35 s, is thrown at 2.25 s and is
// destroyed 10 s later. SetUp builds the robot, its hands, the hidden button and the seven copies;
// Parked adds a car with the robot already in its zone.
class pick_scriptTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    // These are statics and outlive a test's world, so without the reset a test would start with
    // the car of the one before.
    detection::current_car_No = 0;
    detection::current_car = nullptr;
    robot_ = &Object("Robot", "Player");
    robot_->AddComponent<engine::Animator>();
    // The robot is turned so that a throw along its heading can be told from one along an unturned
    // forward axis.
    robot_->GetTransform().SetRotation(Quat::Euler({0, 90, 0}));
    robotBody_ = &Body(*robot_);
    Object("Hands", "generate_car", robot_).GetTransform().SetLocalPosition({0, 3, 1});
    button_ = &Hidden("PickButton");
    GameObject& manager = Object("PickManager");
    pick_ = &manager.AddComponent<pick_script>();
    engine::Template* kinds[] = {&pick_->car1, &pick_->car2, &pick_->car3, &pick_->car4,
                                 &pick_->car5, &pick_->car6, &pick_->car7};
    // Slot k gets the name with k + 1, so kind 3 is car3 and its copies are called "Thrown3".
    for (int k = 0; k < 7; ++k) *kinds[k] = MakeTemplate("Thrown" + std::to_string(k + 1), true);
    pick_->pickButton = button_;
  }

  /// A parked car of `kind` with its zone, the robot standing in it.
  GameObject& Parked(const std::string& name, int kind, Vec3 at) {
    GameObject& car = Object(name);
    car.GetTransform().SetPositionAndRotation(at, Quat::Euler({0, 30, 0}));
    auto& zone = car.AddComponent<detection>();
    zone.car_No = kind;
    // The zones and pick_script share this one button: a zone shows and hides it, and the grab
    // hides it too.
    zone.Pick_Button = button_;
    // The overlap is set before any frame has run, so the caller's next frames deliver the enter.
    world_.SetOverlap(Trigger(car), *robotBody_, true);
    return car;
  }

  GameObject* robot_ = nullptr;
  engine::Collider* robotBody_ = nullptr;
  GameObject* button_ = nullptr;
  pick_script* pick_ = nullptr;
};

TEST_F(pick_scriptTest, TheZoneTheRobotStandsInIsTheCarInReach) {
  GameObject& first = Parked("Parked1", 3, {5, 0, 0});
  Frames(4);  // enter, then stay
  EXPECT_TRUE(button_->IsActiveSelf());
  EXPECT_EQ(detection::current_car_No, 3);
  EXPECT_EQ(detection::current_car.get(), &first);
  // The test never sets this field; it follows from the published kind, 3.
  EXPECT_EQ(pick_->Child_Current_Car.name, "Thrown3");
  EXPECT_EQ(pick_->Player.get(), robot_);
  EXPECT_EQ(pick_->anim.get(), robot_->FindComponent<engine::Animator>());
  EXPECT_EQ(pick_->Generate_Pos.get(), robot_->FindChild("Hands"));

  // Leaving hides the button; the car in reach stays until another zone is entered.
  world_.SetOverlap(*first.FindComponent<engine::Collider>(), *robotBody_, false);
  Frames(4);  // enter, then stay
  EXPECT_FALSE(button_->IsActiveSelf());
  EXPECT_EQ(detection::current_car.get(), &first);
  GameObject& second = Parked("Parked2", 6, {-5, 0, 0});
  Frames(4);  // enter, then stay
  EXPECT_EQ(detection::current_car_No, 6);
  EXPECT_EQ(detection::current_car.get(), &second);
  EXPECT_EQ(pick_->Child_Current_Car.name, "Thrown6");
}

TEST_F(pick_scriptTest, OnlyTheRobotOnFootOpensTheZone) {
  // "Player1" wakes an enemy area in the boarding tests, but it must not open this zone.
  GameObject& car = Object("Car", "Player1");
  engine::Collider& carBody = Body(car);
  GameObject& parked = Parked("Parked1", 2, {5, 0, 0});
  // Parked has put the robot inside; taking it out before a frame runs means the zone never reacts
  // to it.
  world_.SetOverlap(*parked.FindComponent<engine::Collider>(), *robotBody_, false);
  world_.SetOverlap(*parked.FindComponent<engine::Collider>(), carBody, true);
  Frames(3);
  EXPECT_FALSE(button_->IsActiveSelf());
  EXPECT_EQ(detection::current_car_No, 0);
}

TEST_F(pick_scriptTest, KindsOutsideOneToSevenKeepThePreviousCopy) {
  // 0 and 8 lie just outside the range on either side. A valid 4 goes first, so there is a copy to
  // keep.
  for (int kind : {0, 8}) {
    SCOPED_TRACE(kind);
    detection::current_car_No = 4;
    Frames(1);
    ASSERT_EQ(pick_->Child_Current_Car.name, "Thrown4");
    detection::current_car_No = kind;
    Frames(1);
    EXPECT_EQ(pick_->Child_Current_Car.name, "Thrown4");
  }
}

TEST_F(pick_scriptTest, APressBeforeAnyCarWasInReachDoesNothing) {
  Frames(1);
  Press(*pick_, [&] { pick_->pick_Car(); });
  Advance(3);
  EXPECT_NE(robot_->FindComponent<engine::Animator>()->CurrentState(), "Giant2HandGrab");
  // Templates do not count as objects, so a total of four shows that nothing was spawned.
  EXPECT_EQ(world_.ObjectCount(), 4u);  // robot, hands, button, manager
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(pick_scriptTest, TheCopyIsSpawnedHeldThrownAndDestroyedOnTime) {
  GameObject& parked = Parked("Parked1", 5, {5, 0, 0});
  auto& agent = parked.AddComponent<engine::NavMeshAgent>();
  Frames(4);  // enter, then stay
  Press(*pick_, [&] { pick_->pick_Car(); });
  EXPECT_TRUE(agent.isStopped);
  EXPECT_EQ(robot_->FindComponent<engine::Animator>()->CurrentState(), "Giant2HandGrab");

  // Each moment is checked just before and at its time: 1.24 + 0.01 gives 1.25 s, and from there
  // 0.08 + 0.02 gives 1.35 s and 0.88 + 0.02 gives 2.25 s.
  Advance(1.24);
  EXPECT_EQ(Count("Thrown5"), 0);
  EXPECT_TRUE(parked.IsActiveSelf());
  Advance(0.01);  // 1.25 s
  ASSERT_EQ(Count("Thrown5"), 1);
  Ref<GameObject> copy = First("Thrown5");
  Vec3 at = copy->GetTransform().GetPosition();
  Vec3 hands = robot_->FindChild("Hands")->GetTransform().GetPosition();
  EXPECT_NEAR(at.x, hands.x, 1e-4);
  EXPECT_NEAR(at.y, hands.y, 1e-4);
  EXPECT_NEAR(at.z, hands.z, 1e-4);
  // The place comes from the hands but the rotation from the parked car, so the swap does not turn
  // the car.
  EXPECT_LT(Quat::Angle(copy->GetTransform().GetRotation(), parked.GetTransform().GetRotation()), 0.1f);  // degrees
  EXPECT_FALSE(parked.IsActiveSelf());
  EXPECT_FALSE(button_->IsActiveSelf());
  Rigidbody& body = *copy->FindComponent<Rigidbody>();
  EXPECT_FALSE(body.isKinematic);

  Advance(0.08);
  EXPECT_FALSE(body.isKinematic);
  Advance(0.02);  // 1.35 s
  EXPECT_TRUE(body.isKinematic);

  Advance(0.88);
  EXPECT_TRUE(body.isKinematic);
  // No force may be waiting before the throw, so the single one found afterwards belongs to the
  // throw.
  EXPECT_TRUE(body.TakePendingForces().empty());
  Advance(0.02);  // 2.25 s: thrown along the robot's heading
  EXPECT_FALSE(body.isKinematic);
  EXPECT_TRUE(body.useGravity);
  // This rotation is fixed: neither the robot's 90 degrees nor the car's 30 enter into it.
  EXPECT_LT(Quat::Angle(copy->GetTransform().GetRotation(), Quat::Euler({25, 10, 45})), 0.1f);  // degrees
  std::vector<Rigidbody::PendingForce> forces = body.TakePendingForces();
  ASSERT_EQ(forces.size(), 1u);
  Vec3 f = robot_->GetTransform().GetForward();
  EXPECT_NEAR(forces[0].force.x, f.x * 2000, 1e-2);
  // The robot is only turned about the vertical, so its heading has no height and the 160 upwards
  // is a part of its own.
  EXPECT_NEAR(forces[0].force.y, 160, 1e-4);
  EXPECT_NEAR(forces[0].force.z, f.z * 2000, 1e-2);
  EXPECT_EQ(forces[0].mode, engine::ForceMode::Force);

  Advance(9.98);
  EXPECT_TRUE(copy);
  Advance(0.02);  // 10 s after the throw
  EXPECT_FALSE(copy);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(pick_scriptTest, TheThrowStopsWithItsObject) {
  Parked("Parked1", 1, {5, 0, 0});
  Frames(4);  // enter, then stay
  Press(*pick_, [&] { pick_->pick_Car(); });
  // One second is before the spawn at 1.25 s; the two seconds after switching off would pass that
  // moment if the timeline still ran.
  Advance(1);
  pick_->GetGameObject().SetActive(false);
  Advance(2);
  EXPECT_EQ(Count("Thrown1"), 0);
}

}  // namespace
}  // namespace game
