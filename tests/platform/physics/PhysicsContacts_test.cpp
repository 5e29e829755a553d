// Triggers and collisions from real overlaps: enter / stay / exit by physics steps, colliders
// switched off inside a trigger, collision reports, fast bodies and thin walls.

#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsFixture.h"

namespace engine::physicstest {
namespace {

using PhysicsContacts = PhysicsTest;
using Lines = std::vector<std::string>;

// A ball of radius 0.5 crosses a 2 m trigger box at the origin at 5 m/s along x, starting at
// x = -3.05: after step n it is at -3.05 + 0.1 n. Its end position first overlaps the box after
// step 16 (x = -1.45) and is first clear after step 46 (x = 1.55). Contacts are found before
// each step moves the bodies, so each lands on the step after.
TEST_F(PhysicsContacts, ATriggerStaysOncePerStepAndExitsOnTheStepAfterSeparation) {
  for (double frame : {0.02, 0.04, 0.1}) {
    SCOPED_TRACE("frames of " + std::to_string(frame) + " s");
    World w;
    PhysicsWorld p(w);
    GameObject& zone = w.CreateObject("Zone");
    Collider& trigger = zone.AddComponent<Collider>();
    trigger.isTrigger = true;
    trigger.size = {2, 2, 2};
    Probe& probe = zone.AddComponent<Probe>();
    GameObject& ball = w.CreateObject("Ball");
    ball.GetTransform().SetPosition({-3.05f, 0, 0});
    Collider& c = ball.AddComponent<Collider>();
    c.shape = ColliderShape::Sphere;
    Rigidbody& rb = ball.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.velocity = {5, 0, 0};
    Probe& ballProbe = ball.AddComponent<Probe>();

    while (w.GetFixedStepCount() < 60) w.Frame(frame);
    Lines expected = {"17 enter(Ball)"};
    for (int step = 18; step <= 46; ++step) expected.push_back(std::to_string(step) + " stay(Ball)");
    expected.push_back("47 exit(Ball)");
    EXPECT_EQ(probe.lines, expected);
    EXPECT_EQ(ballProbe.Count("enter"), 1) << "the other side hears of it too";
    EXPECT_EQ(ballProbe.Count("exit"), 1);
    EXPECT_TRUE(ballProbe.hits.empty()) << "a trigger is no collision";
    EXPECT_GT(ball.GetTransform().GetPosition().x, 2.0f) << "and does not stop the ball";
  }
}

// A 2 m trigger box at the origin (its corner at (1, 1, 1)) and a still body beside it, a hair
// inside or a hair outside its surface: the shapes as given meet, sharp corners included.
TEST_F(PhysicsContacts, ATriggerMeetsWhatTouchesItsShapeExactly) {
  struct Case {
    const char* name;
    Vec3 zoneTurn;  // degrees
    ColliderShape shape;
    Vec3 size;  // box
    float radius, height;
    Vec3 turn, at;
    bool meets;
  };
  const float corner = 0.5f / std::sqrt(3.0f);  // a 0.5 m ball this far out on each axis touches the corner
  const float edgeEdge = std::sqrt(2.0f) + 0.5f * std::sqrt(2.0f);
  const std::vector<Case> cases = {
      {"ball at a face, inside", {}, ColliderShape::Sphere, {}, 0.5f, 0, {}, {1.49f, 0, 0}, true},
      {"ball at a face, outside", {}, ColliderShape::Sphere, {}, 0.5f, 0, {}, {1.51f, 0, 0}, false},
      {"ball at the corner, inside",
       {},
       ColliderShape::Sphere,
       {},
       0.5f,
       0,
       {},
       Vec3{1, 1, 1} * (1 + corner - 0.01f),
       true},
      {"ball at the corner, outside",
       {},
       ColliderShape::Sphere,
       {},
       0.5f,
       0,
       {},
       Vec3{1, 1, 1} * (1 + corner + 0.01f),
       false},
      {"standing capsule at a face, inside", {}, ColliderShape::Capsule, {}, 0.25f, 2, {}, {1.24f, 0, 0}, true},
      {"standing capsule at a face, outside", {}, ColliderShape::Capsule, {}, 0.25f, 2, {}, {1.26f, 0, 0}, false},
      // Lying along x over the top edge: its end's round comes nearest the edge.
      {"lying capsule over an edge, inside",
       {},
       ColliderShape::Capsule,
       {},
       0.25f,
       1.5f,
       {0, 0, 90},
       {1.6f, 1.1f, 0},
       true},
      {"lying capsule over an edge, outside",
       {},
       ColliderShape::Capsule,
       {},
       0.25f,
       1.5f,
       {0, 0, 90},
       {1.8f, 1.2f, 0},
       false},
      // Leaning across the edge at 45 degrees: its middle comes nearest, 0.25 m at 0.1768 out.
      {"leaning capsule across an edge, inside",
       {},
       ColliderShape::Capsule,
       {},
       0.25f,
       2,
       {0, 0, 45},
       {1.17f, 1.17f, 0},
       true},
      {"leaning capsule across an edge, outside",
       {},
       ColliderShape::Capsule,
       {},
       0.25f,
       2,
       {0, 0, 45},
       {1.185f, 1.185f, 0},
       false},
      {"turned box at a face, inside", {}, ColliderShape::Box, {1, 1, 1}, 0, 0, {0, 45, 0}, {1.70f, 0, 0}, true},
      {"turned box at a face, outside", {}, ColliderShape::Box, {1, 1, 1}, 0, 0, {0, 45, 0}, {1.72f, 0, 0}, false},
      // Crossed edges, the trigger's along z and the box's along x: only their cross axis parts them.
      {"crossed edges, inside",
       {0, 0, 45},
       ColliderShape::Box,
       {1, 1, 1},
       0,
       0,
       {45, 0, 0},
       {0, edgeEdge - 0.01f, 0},
       true},
      {"crossed edges, outside",
       {0, 0, 45},
       ColliderShape::Box,
       {1, 1, 1},
       0,
       0,
       {45, 0, 0},
       {0, edgeEdge + 0.01f, 0},
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    World w;
    PhysicsWorld p(w);
    GameObject& zone = w.CreateObject("Zone");
    zone.GetTransform().SetEulerAngles(k.zoneTurn);
    Collider& trigger = zone.AddComponent<Collider>();
    trigger.isTrigger = true;
    trigger.size = {2, 2, 2};
    Probe& probe = zone.AddComponent<Probe>();
    GameObject& thing = w.CreateObject("Thing");
    thing.GetTransform().SetPosition(k.at);
    thing.GetTransform().SetEulerAngles(k.turn);
    Collider& c = thing.AddComponent<Collider>();
    c.shape = k.shape;
    c.size = k.size;
    c.radius = k.radius;
    c.height = k.height;
    thing.AddComponent<Rigidbody>().useGravity = false;
    for (int i = 0; i < 3; ++i) w.Frame(World::kFixedDelta);
    EXPECT_EQ(probe.lines, k.meets ? (Lines{"1 enter(Thing)", "2 stay(Thing)", "3 stay(Thing)"}) : Lines{});
  }
}

TEST_F(PhysicsContacts, ATriggerMeetsABodyOfSeveralPartsByThePartThatTouchesIt) {
  GameObject& zone = Box("Zone", {}, {2, 2, 2}, true);
  Probe& probe = Watch(zone);
  GameObject& cart = world.CreateObject("Cart");
  cart.GetTransform().SetPosition({3, 0, 0});
  Body(cart, 1, false);
  for (auto [name, x] : {std::pair{"Back", 1.0f}, std::pair{"Front", -1.6f}}) {
    GameObject& part = world.CreateObject(name, &cart);
    part.GetTransform().SetLocalPosition({x, 0, 0});
    part.AddComponent<Collider>().size = {1, 1, 1};
  }
  Steps(2);
  EXPECT_EQ(probe.lines, (Lines{"1 enter(Front)", "2 stay(Front)"}));
}

TEST_F(PhysicsContacts, AColliderSwitchedOffInsideATriggerSendsNoExit) {
  struct Case {
    const char* name;
    void (*off)(GameObject& ball);
    void (*on)(GameObject& ball);
  };
  const std::vector<Case> cases = {
      {"disabled", [](GameObject& b) { b.FindComponent<Collider>()->SetEnabled(false); },
       [](GameObject& b) { b.FindComponent<Collider>()->SetEnabled(true); }},
      {"deactivated", [](GameObject& b) { b.SetActive(false); }, [](GameObject& b) { b.SetActive(true); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    World w;
    PhysicsWorld p(w);
    GameObject& zone = w.CreateObject("Zone");
    Collider& trigger = zone.AddComponent<Collider>();
    trigger.isTrigger = true;
    trigger.size = {4, 4, 4};
    Probe& probe = zone.AddComponent<Probe>();
    GameObject& ball = w.CreateObject("Ball");
    ball.AddComponent<Collider>().shape = ColliderShape::Sphere;
    ball.AddComponent<Rigidbody>().useGravity = false;
    auto steps = [&w](int n) {
      for (int i = 0; i < n; ++i) w.Frame(World::kFixedDelta);
    };

    steps(3);
    EXPECT_EQ(probe.lines, (Lines{"1 enter(Ball)", "2 stay(Ball)", "3 stay(Ball)"}));
    k.off(ball);
    steps(3);
    EXPECT_EQ(probe.lines.size(), 3u) << "no exit, no stay";
    k.on(ball);
    steps(2);
    EXPECT_EQ(probe.lines, (Lines{"1 enter(Ball)", "2 stay(Ball)", "3 stay(Ball)", "7 enter(Ball)", "8 stay(Ball)"}))
        << "switched on inside: a fresh enter";

    // Switched off, moved out, switched on outside: nothing at all.
    probe.lines.clear();
    k.off(ball);
    ball.GetTransform().SetPosition({10, 0, 0});
    steps(2);
    k.on(ball);
    steps(3);
    EXPECT_TRUE(probe.lines.empty()) << probe.lines.front();
  }
}

TEST_F(PhysicsContacts, ADestroyedColliderLeavesAtOnce) {
  GameObject& zone = Box("Zone", {}, {4, 4, 4}, true);
  Probe& probe = Watch(zone);
  GameObject& ball = Ball("Ball", {}, 0.5f);
  Body(ball, 1, false);
  Box("Wall", {0, 0, 5}, {4, 4, 1});
  Steps(2);
  ASSERT_EQ(probe.lines, (Lines{"1 enter(Ball)", "2 stay(Ball)"}));
  ASSERT_TRUE(world.GetServices().GetPhysics().CastRay({0, 0, 8}, {0, 0, -1}, 10));
  // Destroyed during a frame, they go at its end: still there for this frame's step.
  world.Destroy(ball);
  world.Destroy(*world.Find("Wall"));
  Steps(1);
  EXPECT_EQ(probe.lines, (Lines{"1 enter(Ball)", "2 stay(Ball)", "3 stay(Ball)"}));
  EXPECT_FALSE(world.GetServices().GetPhysics().CastRay({0, 0, 8}, {0, 0, -1}, 10)) << "gone before the next step";
  Steps(3);
  EXPECT_EQ(probe.lines.size(), 3u) << "no exit for a destroyed collider";
  EXPECT_EQ(physics.GetColliderCount(), 1u);
}

TEST_F(PhysicsContacts, OverlapsSetByHandAreNotUndone) {
  GameObject& zone = Box("Zone", {}, {2, 2, 2}, true);
  Probe& probe = Watch(zone);
  GameObject& far = Ball("Far", {50, 0, 0}, 0.5f);
  Body(far, 1, false);
  world.SetOverlap(*zone.FindComponent<Collider>(), *far.FindComponent<Collider>(), true);
  Steps(3);
  EXPECT_EQ(probe.lines, (Lines{"1 enter(Far)", "2 stay(Far)", "3 stay(Far)"}));
}

TEST_F(PhysicsContacts, ATriggerOnABodyFollowsItAndMeetsStaticGeometry) {
  GameObject& drone = world.CreateObject("Drone");
  drone.GetTransform().SetPosition({0, 5, -5});
  Body(drone, 1, false).velocity = {0, 0, 5};
  GameObject& sensor = world.CreateObject("Sensor", &drone);
  Collider& c = sensor.AddComponent<Collider>();
  c.isTrigger = true;
  c.size = {1, 1, 1};
  Probe& probe = Watch(sensor);
  Box("Post", {0, 5, 0}, {1, 1, 1});
  Steps(100);
  ASSERT_GE(probe.lines.size(), 3u);
  EXPECT_EQ(probe.lines.front().substr(probe.lines.front().find(' ')), " enter(Post)");
  EXPECT_EQ(probe.lines.back().substr(probe.lines.back().find(' ')), " exit(Post)");
  EXPECT_GT(At(drone).z, 4.0f) << "a trigger on a body stops nothing";
}

TEST_F(PhysicsContacts, ACollisionIsReportedOnceWithTheOtherColliderPointAndVelocity) {
  GameObject& ground = Ground();
  Probe& groundProbe = Watch(ground);
  GameObject& ball = Ball("Ball", {0, 2.5f, 0}, 0.5f);
  Body(ball);
  Probe& ballProbe = Watch(ball);
  Steps(100);
  ASSERT_EQ(ballProbe.hits.size(), 1u) << "once, though it rests on the ground for many steps";
  ASSERT_EQ(groundProbe.hits.size(), 1u);
  const Collision& hit = ballProbe.hits[0];
  EXPECT_EQ(hit.collider.get(), ground.FindComponent<Collider>());
  EXPECT_EQ(hit.gameObject.get(), &ground);
  EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
  // Fallen 2 m: about 6.3 m/s down. The other's velocity less its own: the ground comes up at it.
  EXPECT_NEAR(hit.relativeVelocity.y, 6.2f, 0.3f);
  EXPECT_NEAR(groundProbe.hits[0].relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
  EXPECT_EQ(groundProbe.hits[0].gameObject.get(), &ball);
  EXPECT_NEAR(At(ball).y, 0.5f, 0.05f);
}

TEST_F(PhysicsContacts, AFastSmallBodyDoesNotPassAThinWall) {
  struct Case {
    CollisionDetection detection;
    bool stopped;  // without sweeping, 6 m a step jumps the wall: the check can tell
  };
  for (Case k : {Case{CollisionDetection::Continuous, true}, Case{CollisionDetection::Discrete, false}}) {
    SCOPED_TRACE(k.stopped ? "continuous" : "discrete");
    World w;
    PhysicsWorld p(w);
    GameObject& wall = w.CreateObject("Wall");
    wall.GetTransform().SetPosition({0, 0, 10});
    wall.AddComponent<Collider>().size = {4, 4, 0.1f};
    Probe& wallProbe = wall.AddComponent<Probe>();
    GameObject& bullet = w.CreateObject("Bullet");
    Collider& c = bullet.AddComponent<Collider>();
    c.shape = ColliderShape::Sphere;
    c.radius = 0.05f;
    Rigidbody& rb = bullet.AddComponent<Rigidbody>();
    rb.mass = 0.01f;
    rb.useGravity = false;
    rb.collisionDetection = k.detection;
    rb.velocity = {0, 0, 300};
    for (int i = 0; i < 20; ++i) w.Frame(World::kFixedDelta);
    const float z = bullet.GetTransform().GetPosition().z;
    if (k.stopped) {
      EXPECT_LT(z, 10.0f);
      EXPECT_EQ(wallProbe.Count("collision"), 1);
    } else {
      EXPECT_GT(z, 10.0f);
    }
  }
}

}  // namespace
}  // namespace engine::physicstest
