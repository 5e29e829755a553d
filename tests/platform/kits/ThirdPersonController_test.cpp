// The robot on foot with real physics: how fast it gets going, how it turns, jumps and strikes,
// and that it holds still while another form stands in for it.

#include "platform/kits/ThirdPersonController.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/kits/ThirdPersonCharacter.h"
#include "tests/platform/kits/KitFixture.h"

namespace engine::kitstest {
namespace {

// Records what its object's triggers meet.
class HitLog : public Behaviour {
 public:
  static constexpr const char* kTypeName = "HitLog";
  std::vector<std::string> hits;
  // Called on entering only, so a lasting overlap adds one entry, not one for each step.
  void OnTriggerEnter(Collider& c) override { hits.push_back(c.GetGameObject().GetTag()); }
};

// Builds the robot as a rigid body with two children: a capsule that stands on the floor and a
// trigger sphere that strikes. The controller reads one stick and two buttons, which the tests
// drive by name.
class Robot : public KitTest {
 protected:
  void SetUp() override {
    Floor();
    robot = &world.CreateObject("Robot");
    rb = &robot->AddComponent<Rigidbody>();
    rb->mass = 80;
    rb->angularFactor = {0, 1, 0};
    health = &robot->AddComponent<ThirdPersonCharacter>();
    controller = &robot->AddComponent<ThirdPersonController>();
    // The shape sits on a child, so it can be switched off while the controller on the parent
    // keeps running.
    body = &robot->CreateChild("Body");
    Collider& capsule = body->AddComponent<Collider>();
    capsule.shape = ColliderShape::Capsule;
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    // Half the height of 1.8, which puts the capsule's foot at the robot's origin; a robot on the
    // floor therefore has y = 0.
    capsule.center = {0, 0.9f, 0};
    capsule.friction = 0;  // as in the play scene: the controller sets its speed itself
    GameObject& fist = robot->CreateChild("Fist");
    fist.SetTag("Weapon");
    weapon = &fist.AddComponent<Collider>();
    weapon->shape = ColliderShape::Sphere;
    weapon->isTrigger = true;
    weapon->radius = 0.4f;
    // With its radius of 0.4 the sphere covers z from 0.4 to 1.2 ahead of the robot.
    weapon->center = {0, 1.2f, 0.8f};
    controller->body = body;
    controller->weapons.push_back(Ref<Collider>(weapon));
    controller->moveStick = &Stick("JoyStick1");
    controller->jumpButton = &Pedal("Jump");
    controller->attackButton = &Pedal("Attack");
    Steps(10);  // settled on the floor
  }

  GameObject* robot = nullptr;
  GameObject* body = nullptr;
  Rigidbody* rb = nullptr;
  ThirdPersonCharacter* health = nullptr;
  ThirdPersonController* controller = nullptr;
  Collider* weapon = nullptr;
};

TEST_F(Robot, AtFullStickRunsAtFiveMetresASecondWithinPointThreeSeconds) {
  ASSERT_TRUE(controller->isGrounded);
  ASSERT_LT(Flat(rb->velocity), 0.01f) << "no stick, no motion";
  SetStick("JoyStick1", 0, 1);
  int stepsToFive = -1;
  for (int step = 1; step <= 50; ++step) {
    Steps(1);
    if (stepsToFive < 0 && Flat(rb->velocity) >= 5) stepsToFive = step;
  }
  std::printf("robot: 5 m/s after %.2f s; top speed %.2f m/s\n", stepsToFive * 0.02, Flat(rb->velocity));
  // Without this check a speed that was never reached would pass the next line, as -1 * 0.02 is
  // below 0.3.
  ASSERT_GT(stepsToFive, 0);
  EXPECT_LE(stepsToFive * 0.02, 0.3);
  EXPECT_GE(Flat(rb->velocity), 5.0f) << "and keeps it";
  EXPECT_GT(At(*robot).z, 5.0f) << "running along +z, the way the stick points";
  EXPECT_NEAR(At(*robot).x, 0, 0.01);
}

TEST_F(Robot, WalksBelowTheThresholdAndRunsFromIt) {
  // Below 0.7 the speed grows with the stick, about 3.57 m/s for a full unit: 0.35 gives 1.25 and
  // 0.69 gives 2.46. From 0.7 on it is the running speed of 6.5, however far the stick goes.
  struct Case {
    float stick, speed;
  } cases[] = {{0.35f, 1.25f}, {0.69f, 2.46f}, {0.7f, 6.5f}, {1.0f, 6.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stick);
    SetStick("JoyStick1", c.stick, 0);
    // 0.8 s for the speed to settle, since each case starts from the speed of the one before.
    Steps(40);
    EXPECT_NEAR(Flat(rb->velocity), c.speed, 0.15f);
    EXPECT_GT(rb->velocity.x, 0) << "the stick's x is the robot's right";
  }
}

TEST_F(Robot, ReversingTurnsOnTheSpot) {
  SetStick("JoyStick1", 0, 1);
  Steps(50);
  const Vec3 turnPoint = At(*robot);
  SetStick("JoyStick1", 0, -1);
  Steps(10);  // 0.2 s
  float heading = Heading(*robot);
  std::printf("robot: heading %.1f deg 0.2 s after reversing; %.2f m past the turn\n", heading,
              At(*robot).z - turnPoint.z);
  // Facing straight back can read as 180 or -180, so only the size is compared.
  EXPECT_GT(std::fabs(heading), 170.0f) << "facing back already";
  Steps(20);
  EXPECT_LT(rb->velocity.z, -5.0f) << "running back";
  EXPECT_NEAR(At(*robot).x, turnPoint.x, 0.05f) << "no circle: it turned where it stood";
  EXPECT_LT(At(*robot).z, turnPoint.z + 0.7f);
}

TEST_F(Robot, StepsUpOntoAKerbButNotAWall) {
  Block("Pavement", {0, 0.1f, 20}, {20, 0.2f, 20});  // from z = 10 on, 0.2 m high
  Block("Wall", {10, 0.5f, 5}, {2, 1, 2});           // a step too high, from x = 9
  SetStick("JoyStick1", 0, 1);
  // Three seconds at 6.5 m/s end near z = 19, well short of the pavement's far edge at 30.
  Steps(150);
  EXPECT_GT(At(*robot).z, 15.0f) << "not held at the kerb";
  EXPECT_NEAR(At(*robot).y, 0.2f, 0.03f) << "on the pavement";
  EXPECT_GT(rb->velocity.z, 6.0f);

  // Back on the bare floor and level with the wall, which covers z from 4 to 6.
  robot->GetTransform().SetPosition({6, 0, 5});
  SetStick("JoyStick1", 1, 0);
  Steps(100);
  // The wall's face at x = 9 less the capsule's radius of 0.4.
  EXPECT_NEAR(At(*robot).x, 8.6f, 0.05f) << "stopped by the wall, its radius away";
  EXPECT_NEAR(At(*robot).y, 0, 0.03f) << "not climbing it";
}

TEST_F(Robot, StepsUpWhateverItsShapeRubs) {
  // Replaces the fixture's zero friction, so the step up must not depend on a shape that slides.
  body->GetComponent<Collider>()->friction = 0.7746f;
  Block("Pavement", {0, 0.1f, 20}, {20, 0.2f, 20});
  SetStick("JoyStick1", 0, 1);
  Steps(150);
  EXPECT_NEAR(At(*robot).y, 0.2f, 0.03f);
  EXPECT_GT(At(*robot).z, 15.0f);
}

TEST_F(Robot, MovesRelativeToItsCamera) {
  GameObject& camera = world.CreateObject("Camera");
  // The camera also looks 20 degrees down, which must not slow the robot or push it into the
  // floor: only the camera's heading counts.
  camera.GetTransform().SetRotation(Quat::Euler(20, 90, 0));  // looking down along +x
  controller->cameraRig = &camera;
  SetStick("JoyStick1", 0, 1);
  Steps(30);
  EXPECT_GT(rb->velocity.x, 5.0f);
  EXPECT_NEAR(rb->velocity.z, 0, 0.05f);
  EXPECT_NEAR(Heading(*robot), 90, 1);
}

TEST_F(Robot, JumpsFromTheGroundOnlyAndLandsOnIt) {
  Hold("Jump");
  Steps(2);
  Release("Jump");
  EXPECT_GT(rb->velocity.y, 4.0f);
  Steps(10);
  float high = At(*robot).y;
  EXPECT_GT(high, 0.5f);
  EXPECT_FALSE(controller->isGrounded);
  // Gravity alone makes the next reading smaller, while a second jump would make it larger.
  float rising = rb->velocity.y;
  Hold("Jump");  // in the air: no second jump
  Steps(1);
  Release("Jump");
  EXPECT_LT(rb->velocity.y, rising);
  Steps(60);
  EXPECT_TRUE(controller->isGrounded);
  EXPECT_NEAR(At(*robot).y, 0, 0.03f) << "on the floor, not in it";
}

TEST_F(Robot, StrikesHitThroughItsWeaponForTheStrikeTimeOnly) {
  GameObject& dummy = Block("Dummy", {0, 1, 1.2f}, {0.6f, 2, 0.2f});
  // A trigger does not push the robot away, so the distance between the two stays as placed.
  dummy.GetComponent<Collider>()->isTrigger = true;
  HitLog& log = dummy.AddComponent<HitLog>();
  // The dummy starts at z = 1.1 and the sphere reaches 1.2, so they overlap already; only the
  // disabled weapon keeps a hit from being logged.
  Steps(5);
  EXPECT_FALSE(weapon->IsEnabled());
  EXPECT_TRUE(log.hits.empty()) << "no strike, no hit";
  Hold("Attack");
  Steps(1);
  EXPECT_TRUE(controller->isAttacking);
  EXPECT_TRUE(weapon->IsEnabled());
  Steps(3);
  ASSERT_EQ(log.hits.size(), 1u);
  EXPECT_EQ(log.hits[0], "Weapon");
  Steps(12);  // 0.32 s into a 0.35 s strike
  EXPECT_TRUE(weapon->IsEnabled());
  // 18 steps since the button went down make 0.36 s, just past the end of the strike.
  Steps(2);
  EXPECT_FALSE(weapon->IsEnabled());
  EXPECT_FALSE(controller->isAttacking);
  Steps(20);
  EXPECT_EQ(controller->strikes, 1) << "holding the button is one strike";
  Release("Attack");
  // The controller needs a step with the button up, or the next press would look like the same
  // hold.
  Steps(1);
  Hold("Attack");
  Steps(4);
  EXPECT_EQ(controller->strikes, 2);
  // The robot never moved away; switching the weapon on again makes the overlap count as a new
  // entry.
  EXPECT_EQ(log.hits.size(), 2u);
}

TEST_F(Robot, HoldsStillWhileItsBodyIsHiddenAndDeadRobotsDoNotRun) {
  robot->GetTransform().SetPosition({5, 3, 5});  // left in mid-air, as for the Bee
  body->SetActive(false);
  SetStick("JoyStick1", 0, 1);
  // A full second, in which a falling robot would have dropped well below y = 3.
  Steps(50);
  EXPECT_NEAR(At(*robot).x, 5, 1e-3);
  EXPECT_NEAR(At(*robot).y, 3, 1e-3) << "does not fall while hidden";
  EXPECT_NEAR(At(*robot).z, 5, 1e-3);
  body->SetActive(true);
  Steps(60);
  EXPECT_NEAR(At(*robot).y, 0, 0.03f) << "back, it falls and lands";
  health->SetHealth(0);
  // The stop is not instant, so the position is taken only after 0.2 s of slowing down.
  Steps(10);  // it stops as it would for a let-go stick
  Vec3 before = At(*robot);
  Steps(30);
  EXPECT_LT(Flat(At(*robot) - before), 0.01f) << "the stick still pushed, but the robot is dead";
}

}  // namespace
}  // namespace engine::kitstest
