// Bodies under gravity, forces, set velocities, frozen axes, kinematic bodies, and bad data.

#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsFixture.h"

namespace engine::physicstest {
namespace {

using PhysicsBodies = PhysicsTest;

// Runs bodies for counted steps of 0.02 s and compares their places and velocities with motion
// worked out by hand. Most tests share the fixture's world and its helpers, while the friction and
// bad data tables build a new World and PhysicsWorld for each case so that nothing carries over.
// Tests change fields or add forces, step, and only then read the outcome, because physics takes
// such changes up at its next step. The last ones follow colliders that join, leave or outlast a
// body, and data that is repaired later.
TEST_F(PhysicsBodies, AThrownBodyFliesAndLands) {
  Ground();
  GameObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  Rigidbody& rb = Body(crate, 1);
  Steps(50);  // settles on the floor
  // Later heights are measured from where the crate really settled, which may be slightly off 0.5.
  const Vec3 rest = At(crate);
  ASSERT_NEAR(rest.y, 0.5f, 0.05f);

  // The grab-and-throw force along the thrower's forward f = (0, 0, 1).
  const Vec3 f{0, 0, 1};
  rb.AddForce({f.x * 2000, 160, f.z * 2000});
  EXPECT_EQ(At(crate), rest) << "a force waits for the next physics step";
  Steps(1);
  EXPECT_NEAR(rb.velocity.z, 40.0f, 0.5f);  // 2000 N on 1 kg for 0.02 s
  // 160 N on 1 kg for 0.02 s gives 3.2 m/s up, and gravity takes off about 0.2 in the same step.
  EXPECT_NEAR(rb.velocity.y, 3.2f - 9.81f * 0.02f, 0.1f);

  float highest = rest.y;
  // -1 means still in the air, and it also keeps the loop going. Counting starts at 2 because the
  // first step of the flight has already run.
  int landedAt = -1;
  for (int step = 2; step <= 150 && landedAt < 0; ++step) {
    Steps(1);
    highest = std::max(highest, At(crate).y);
    EXPECT_GT(At(crate).y, 0.45f) << "never sinks into the floor, step " << step;
    // Both height and speed are needed: at the top of the flight the crate is slow but high, and
    // on first touching down it is low but may still be fast.
    if (step > 3 && At(crate).y < rest.y + 0.02f && std::fabs(rb.velocity.y) < 0.05f) landedAt = step;
  }
  // Leaving at 3.0 m/s it rises 3.0 * 3.0 / (2 * 9.81), about 0.46 m.
  EXPECT_GT(highest, rest.y + 0.4f) << "it flew up";
  ASSERT_GT(landedAt, 20) << "it came back down, after a flight of about 0.6 s";
  // About 40 m/s for 0.6 s is some 24 m, so 20 leaves a margin.
  EXPECT_GT(At(crate).z, rest.z + 20) << "and landed far along";
}

TEST_F(PhysicsBodies, ForceModesChangeTheVelocityAsTheyShould) {
  struct Case {
    ForceMode mode;
    Vec3 afterOneStep;  // from rest, mass 2, a push of (10, 0, 0)
  };
  // Force and Impulse divide by the mass of 2, the other two ignore it. Force and Acceleration
  // also act over the 0.02 s step: 10 / 2 * 0.02 = 0.1 and 10 * 0.02 = 0.2.
  const std::vector<Case> cases = {
      {ForceMode::Force, {0.1f, 0, 0}},  // F / m * dt
      {ForceMode::Acceleration, {0.2f, 0, 0}},
      {ForceMode::Impulse, {5, 0, 0}},
      {ForceMode::VelocityChange, {10, 0, 0}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Ten metres apart, so that the balls do not meet while they move.
    GameObject& o = Ball("Ball" + std::to_string(i), {static_cast<float>(i) * 10, 5, 0}, 0.5f);
    Rigidbody& rb = Body(o, 2, false);
    rb.AddForce({10, 0, 0}, cases[i].mode);
    Steps(1);
    EXPECT_NEAR(rb.velocity.x, cases[i].afterOneStep.x, 1e-4f) << "case " << i;
    Steps(1);
    EXPECT_NEAR(rb.velocity.x, cases[i].afterOneStep.x, 1e-4f) << "a one-off force acts once, case " << i;
  }
}

TEST_F(PhysicsBodies, AForceOffCentreTurnsTheBodyAndATorqueSpinsIt) {
  GameObject& plank = Box("Plank", {0, 5, 0}, {2, 0.2f, 0.2f});
  Rigidbody& plankBody = Body(plank, 1, false);
  GameObject& wheel = Ball("Wheel", {10, 5, 0}, 0.5f);
  Rigidbody& wheelBody = Body(wheel, 1, false);
  // Without drag the spin stays at 10 rad/s, which the angle check at the end relies on.
  wheelBody.angularDrag = 0;
  Steps(1);
  // A push forward at the plank's right end: it moves on as a central push would, and turns
  // left (right hand about -y).
  plankBody.AddForceAtPosition({0, 0, 1}, At(plank) + Vec3{1, 0, 0}, ForceMode::Impulse);
  wheelBody.AddTorque({0, 10, 0}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(plankBody.velocity.z, 1.0f, 1e-4f);
  // The arm (1, 0, 0) crossed with the push (0, 0, 1) gives (0, -1, 0), hence a negative turn
  // about y and none about x.
  EXPECT_LT(plankBody.angularVelocity.y, -0.5f);
  EXPECT_NEAR(plankBody.angularVelocity.x, 0.0f, 1e-4f);
  EXPECT_NEAR(wheelBody.angularVelocity.y, 10.0f, 1e-3f);
  EXPECT_EQ(wheelBody.velocity, (Vec3{})) << "a torque does not push";
  const Quat before = wheel.GetTransform().GetRotation();
  Steps(5);
  // Five steps are 0.1 s, so the wheel turns 1 rad, about 57.3 degrees.
  EXPECT_NEAR(Quat::Angle(before, wheel.GetTransform().GetRotation()), 10 * 0.1f * kRadToDeg, 0.5f);
}

TEST_F(PhysicsBodies, FrictionAndBouncinessComeFromTheColliders) {
  struct Case {
    const char* name;
    float friction, bounciness;
    float speedAfterTwoSeconds;  // slid along the floor at 5 m/s
    bool bouncesBack;            // dropped from 3 m
  };
  // Zero friction on the slider alone has to keep the full 5 m/s, though the floor keeps its
  // default friction.
  const std::vector<Case> cases = {
      {"the defaults", 0.7746f, 0, 0, false},
      {"no friction", 0, 0, 5, false},
      {"bouncy", 0.7746f, 1, 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    World w;
    PhysicsWorld p(w);
    GameObject& floor = w.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    Collider& fc = floor.AddComponent<Collider>();
    fc.size = {200, 1, 200};
    fc.bounciness = 1;  // multiplied by the other's
    GameObject& slider = w.CreateObject("Slider");
    slider.GetTransform().SetPosition({0, 0.5f, 0});
    slider.AddComponent<Collider>().friction = k.friction;
    // A zero angular factor stops the box from tipping over, so friction alone decides its speed.
    slider.AddComponent<Rigidbody>().angularFactor = {};
    GameObject& ball = w.CreateObject("Ball");
    ball.GetTransform().SetPosition({20, 3, 0});
    Collider& bc = ball.AddComponent<Collider>();
    bc.shape = ColliderShape::Sphere;
    bc.bounciness = k.bounciness;
    ball.AddComponent<Rigidbody>();
    // The slider comes to rest on the floor before it is pushed, while the ball is still falling.
    for (int i = 0; i < 10; ++i) w.Frame(World::kFixedDelta);
    slider.FindComponent<Rigidbody>()->velocity = {5, 0, 0};
    float highestAfterBounce = 0;
    bool bounced = false;
    for (int i = 0; i < 100; ++i) {
      w.Frame(World::kFixedDelta);
      float vy = ball.FindComponent<Rigidbody>()->velocity.y;
      // Upward speed above 0.5 m/s counts as a bounce, so small jitter on landing does not.
      if (vy > 0.5f) bounced = true;
      // Recorded only once it has bounced, otherwise the 3 m it was dropped from would count as
      // the height.
      if (bounced) highestAfterBounce = std::max(highestAfterBounce, ball.GetTransform().GetPosition().y);
    }
    EXPECT_NEAR(slider.FindComponent<Rigidbody>()->velocity.x, k.speedAfterTwoSeconds, 0.05f);
    EXPECT_EQ(bounced, k.bouncesBack);
    if (k.bouncesBack) {
      EXPECT_GT(highestAfterBounce, 2.5f);
    }
  }
}

TEST_F(PhysicsBodies, GravityConstantForceFrozenAxesAndSetVelocity) {
  GameObject& falling = Ball("Falling", {0, 10, 0}, 0.5f);
  Rigidbody& fallingBody = Body(falling);
  GameObject& floating = Ball("Floating", {5, 10, 0}, 0.5f);
  Body(floating, 1, false);
  GameObject& pushed = Ball("Pushed", {10, 10, 0}, 0.5f);
  Rigidbody& pushedBody = Body(pushed, 2, false);
  pushedBody.constantForce = {4, 0, 0};  // 2 m/s² on 2 kg
  GameObject& rail = Ball("Rail", {15, 10, 0}, 0.5f);
  Rigidbody& railBody = Body(rail);
  railBody.linearFactor = {1, 0, 1};
  railBody.velocity = {0, 0, 3};

  Steps(50);  // one second
  // The exact fall is 4.905 m. Steps that add gravity before moving fall 9.81 * 0.0004 * 1275,
  // about 5.00 m, and the tolerance takes in that difference.
  EXPECT_NEAR(At(falling).y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(fallingBody.velocity.y, -9.81f, 0.01f);
  EXPECT_EQ(At(floating).y, 10.0f);
  EXPECT_NEAR(pushedBody.velocity.x, 2.0f, 1e-3f);
  EXPECT_EQ(At(rail).y, 10.0f) << "y frozen: gravity does not move it";
  EXPECT_NEAR(At(rail).z, 3.0f, 1e-3f) << "the set velocity carried it";

  fallingBody.useGravity = false;
  fallingBody.velocity = {};
  // One step lets the cleared velocity reach physics before the height is noted.
  Steps(1);
  const float y = At(falling).y;
  Steps(10);
  EXPECT_EQ(At(falling).y, y) << "gravity switched off, at rest";
}

TEST_F(PhysicsBodies, AKinematicBodyFollowsItsTransformAndPushesOthers) {
  Ground();
  GameObject& pusher = Box("Pusher", {-3, 1, 0}, {1, 2, 4});
  Rigidbody& pusherBody = Body(pusher);
  pusherBody.isKinematic = true;
  GameObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  Body(crate);
  Steps(10);
  EXPECT_EQ(At(pusher), (Vec3{-3, 1, 0})) << "gravity does not move a kinematic body";
  const float crateStart = At(crate).x;
  // The pusher travels 5 m, from x = -3 to 2. Its front face starts 2 m short of the crate, so the
  // crate must be moved the remaining 3 m.
  for (int i = 0; i < 100; ++i) {
    pusher.GetTransform().SetPosition(At(pusher) + Vec3{0.05f, 0, 0});  // 2.5 m/s
    Steps(1);
  }
  EXPECT_NEAR(At(pusher).x, 2.0f, 1e-4f);
  EXPECT_GT(At(crate).x, crateStart + 3.0f) << "the crate was pushed ahead";
}

TEST_F(PhysicsBodies, CollidersJoinTheBodyAboveThemHoweverTheyCome) {
  // Collider first, body second: the collider joins the body when it comes.
  GameObject& o = world.CreateObject("Late body");
  o.GetTransform().SetPosition({0, 5, 0});
  o.AddComponent<Collider>();
  Body(o);
  GameObject& child = world.CreateObject("Child part", &o);
  child.GetTransform().SetLocalPosition({2, 0, 0});
  child.AddComponent<Collider>();
  // Static geometry put under the body later rides on it too.
  GameObject& loose = Box("Loose part", {-2, 5, 0}, {1, 1, 1});
  Ground();
  Steps(1);
  loose.SetParent(&o);
  Steps(100);
  EXPECT_NEAR(At(o).y, 0.5f, 0.05f) << "came down with all parts and rests on them";
  EXPECT_NEAR(At(child).y, 0.5f, 0.05f);
  EXPECT_NEAR(At(loose).y, 0.5f, 0.05f);
  // Three colliders ride on one body; the ground makes the fourth collider but has no body.
  EXPECT_EQ(physics.GetBodyCount(), 1u);
  EXPECT_EQ(physics.GetColliderCount(), 4u);

  // Taken off again it stands where it was left, as static geometry.
  loose.SetParent(nullptr);
  const Vec3 left = At(loose);
  // Lets physics take up the separation before the body is sent off, so the loose part is not
  // carried along.
  Steps(1);
  o.FindComponent<Rigidbody>()->velocity = {0, 0, 3};
  Steps(50);
  EXPECT_EQ(At(loose), left);
  EXPECT_GT(At(o).z, 0.5f);
}

TEST_F(PhysicsBodies, BadDataIsAFaultNamingTheObjectAndStaysOut) {
  // A bad body stays where it is; a bad shape (here static geometry) is not there for casts.
  struct Case {
    const char* name;
    bool body;
    // Applied to an object that is already complete, so each case spoils just one thing.
    void (*spoil)(GameObject&);
    const char* words;
  };
  const std::vector<Case> cases = {
      {"negative mass", true, [](GameObject& o) { o.FindComponent<Rigidbody>()->mass = -2; }, "mass is -2"},
      {"zero mass", true, [](GameObject& o) { o.FindComponent<Rigidbody>()->mass = 0; }, "mass is 0"},
      {"flat box", false,
       [](GameObject& o) {
         o.FindComponent<Collider>()->size = {1, 0, 1};
       },
       "has no volume"},
      {"zero sphere", false,
       [](GameObject& o) {
         Collider* c = o.FindComponent<Collider>();
         c->shape = ColliderShape::Sphere;
         c->radius = 0;
       },
       "has no size"},
      {"scaled to nothing", false,
       [](GameObject& o) {
         // The size field stays good here: the check has to look at the shape after scaling.
         o.GetTransform().SetLocalScale({0, 1, 1});
       },
       "has no volume"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    World w;
    PhysicsWorld p(w);
    GameObject& parent = w.CreateObject("Level");
    GameObject& o = w.CreateObject("Bad", &parent);
    o.GetTransform().SetPosition({0, 5, 0});
    o.AddComponent<Collider>();
    if (k.body) o.AddComponent<Rigidbody>();
    LogCapture log;
    k.spoil(o);
    for (int i = 0; i < 20; ++i) w.Frame(World::kFixedDelta);
    int faults = 0;
    for (const LogLine& l : log.Lines()) {
      if (l.level == LogLevel::Error && l.text.find(k.words) != std::string::npos) {
        ++faults;
        // The message must give the whole path, parent included, not only the object's own name.
        EXPECT_NE(l.text.find("Level/Bad"), std::string::npos) << l.text;
      }
    }
    EXPECT_EQ(faults, 1) << "logged once, not once a step";
    // A body that took part would have dropped about 0.8 m in these 20 steps.
    EXPECT_EQ(o.GetTransform().GetPosition().y, 5.0f) << "left out: it does not fall";
    // The ray runs from y = 10 down to -10, straight through the object's place at y = 5. Nothing
    // else is in this world to be hit.
    EXPECT_FALSE(w.GetServices().GetPhysics().CastRay({0, 10, 0}, {0, -1, 0}, 20)) << "and casts pass it";
  }
}

TEST_F(PhysicsBodies, DataMadeGoodComesIntoPhysics) {
  GameObject& o = Box("Late", {0, 5, 0}, {1, 0, 1});
  Rigidbody& rb = Body(o);
  rb.mass = -1;
  Steps(5);
  EXPECT_EQ(At(o).y, 5.0f);
  // Both faults, the mass and the flat box, are mended before stepping on.
  rb.mass = 1;
  o.FindComponent<Collider>()->size = {1, 1, 1};
  Steps(25);
  // Half a second of falling is about 1.2 m, which takes it from 5 to about 3.8.
  EXPECT_LT(At(o).y, 4.0f);
  EXPECT_EQ(physics.GetColliderCount(), 1u);
}

TEST_F(PhysicsBodies, ABadPartOutlivesTheBodyItWasOn) {
  GameObject& cart = Box("Cart", {0, 5, 0}, {1, 1, 1});
  Rigidbody& rb = Body(cart);
  // Zero width makes this part bad from the start, so it hangs under the cart's body without ever
  // having a usable shape there.
  GameObject& wheel = Box("Wheel", {0, 4, 0}, {0, 1, 1});
  wheel.SetParent(&cart);
  Steps(2);
  // Only the Rigidbody goes; the cart object and its collider remain. The step that follows lets
  // the removal take effect.
  world.Destroy(rb);
  Steps(1);
  wheel.FindComponent<Collider>()->size = {1, 1, 1};  // made good after its body went
  wheel.GetTransform().SetPosition({0, 3, 0});
  Steps(2);
  EXPECT_EQ(physics.GetBodyCount(), 0u);
  EXPECT_EQ(physics.GetColliderCount(), 2u) << "both stand as static geometry now";
  // The ray at y = 3 can meet only the wheel, which now spans 2.5 to 3.5. The cart is still well
  // above it.
  EXPECT_TRUE(world.GetServices().GetPhysics().CastRay({0, 3, 5}, {0, 0, -1}, 10));
}

}  // namespace
}  // namespace engine::physicstest
