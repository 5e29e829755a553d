// Ray and sphere casts against real shapes, and the same run giving the same places.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace engine::physicstest {
namespace {

using PhysicsCasts = PhysicsTest;

// Casts rays and spheres through the world's query service, first at a fixed scene of static
// shapes and a body of two parts, then at a ball that steps have moved. Each scene is stepped
// before it is queried, so that physics knows the shapes and where they are. The rest runs a
// seeded pile of bodies and reduces their final places to one hash, which must repeat for the same
// seed and differ for another.
TEST_F(PhysicsCasts, RaysAndSpheresHitTheNearestSolidShape) {
  Box("Wall", {0, 0, 10}, {4, 4, 2});           // near face at z = 9
  Ball("Post", {0, 0, 20}, 1);                  // near side at z = 19
  Box("Zone", {0, 0, 5}, {4, 4, 1}, true);      // a trigger: casts pass it
  GameObject& car = world.CreateObject("Car");  // a body of two parts, 30 m out on x
  car.GetTransform().SetPosition({30, 0, 0});
  Body(car, 1, false);
  GameObject& front = world.CreateObject("Front", &car);
  front.GetTransform().SetLocalPosition({0, 0, 2});
  front.AddComponent<Collider>();
  GameObject& back = world.CreateObject("Back", &car);
  back.GetTransform().SetLocalPosition({0, 0, -2});
  back.AddComponent<Collider>();
  Steps(1);  // fields set after a component is added reach physics at the next step
  const PhysicsQueryService& casts = world.GetServices().GetPhysics();

  struct Case {
    const char* name;
    Vec3 origin, direction;
    float radius;  // 0: a ray
    float maxDistance;
    const char* hit;  // nullptr: nothing
    // How far the ray or the sphere's centre travels. A sphere of radius 0.5 meets the wall's face
    // at z = 9 after 8.5.
    float distance;
    // Points out of the surface towards the caster. For the grazing sphere it runs from the edge
    // to the centre, (0, 0.4, -0.3), and dividing by the radius 0.5 gives (0, 0.8, -0.6).
    Vec3 normal;
  };
  const std::vector<Case> cases = {
      {"ray to the wall", {0, 0, 0}, {0, 0, 1}, 0, 100, "Wall", 9, {0, 0, -1}},
      {"direction need not be unit", {0, 0, 0}, {0, 0, 7}, 0, 100, "Wall", 9, {0, 0, -1}},
      {"too short", {0, 0, 0}, {0, 0, 1}, 0, 8.9f, nullptr, 0, {}},
      {"from inside the wall: passes it", {0, 0, 10}, {0, 0, 1}, 0, 100, "Post", 9, {0, 0, -1}},
      {"from inside the post: passes it", {0, 0, 20}, {0, 0, -1}, 0, 100, "Wall", 9, {0, 0, 1}},
      {"from inside a body's part: its other part", {30, 0, 2}, {0, 0, -1}, 0, 100, "Back", 3.5f, {0, 0, 1}},
      {"sphere from inside the wall", {0, 0, 10}, {0, 0, 1}, 0.5f, 100, "Post", 8.5f, {0, 0, -1}},
      {"from behind", {0, 0, 30}, {0, 0, -1}, 0, 100, "Post", 9, {0, 0, 1}},
      {"missing", {0, 10, 0}, {0, 0, 1}, 0, 100, nullptr, 0, {}},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, 0, 100, nullptr, 0, {}},
      {"sphere to the wall", {0, 0, 0}, {0, 0, 1}, 0.5f, 100, "Wall", 8.5f, {0, 0, -1}},
      // Touching the top edge (y = 2, z = 9) 0.4 below its centre: 0.3 short of the face.
      {"sphere grazing the wall's edge", {0, 2.4f, 0}, {0, 0, 1}, 0.5f, 100, "Wall", 8.7f, {0, 0.8f, -0.6f}},
      {"sphere clear of it", {0, 2.6f, 0}, {0, 0, 1}, 0.5f, 100, nullptr, 0, {}},
      {"a body's front part", {30, 0, 10}, {0, 0, -1}, 0, 100, "Front", 7.5f, {0, 0, 1}},
      {"a body's back part", {30, 0, -10}, {0, 0, 1}, 0, 100, "Back", 7.5f, {0, 0, -1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::optional<CastHit> hit = k.radius > 0 ? casts.CastSphere(k.origin, k.radius, k.direction, k.maxDistance)
                                              : casts.CastRay(k.origin, k.direction, k.maxDistance);
    if (!k.hit) {
      EXPECT_FALSE(hit) << "hit " << (hit && hit->collider ? hit->collider->GetGameObject().GetName() : "?");
      continue;
    }
    ASSERT_TRUE(hit);
    ASSERT_TRUE(hit->collider);
    EXPECT_EQ(hit->collider->GetGameObject().GetName(), k.hit);
    EXPECT_NEAR(hit->distance, k.distance, 0.05f);
    // Two unit vectors have a dot product of 1 when they point the same way; 0.01 allows about 8
    // degrees between them.
    EXPECT_NEAR(Vec3::Dot(hit->normal, k.normal), 1.0f, 0.01f);
    // Normalized because one case passes a direction of length 7 while the distance is in metres.
    // The surface point lies one radius from this centre, and on it for a ray.
    Vec3 centre = k.origin + k.direction.Normalized() * hit->distance;
    EXPECT_NEAR(Vec3::Distance(hit->point, centre), k.radius, 0.05f) << "the point is on the surface";
  }
  // The mask has every bit but the lowest, so it leaves out layer 0 and even the wall straight
  // ahead.
  EXPECT_FALSE(casts.CastRay({0, 0, 0}, {0, 0, 1}, 100, ~1u)) << "every collider is on layer 0";
}

TEST_F(PhysicsCasts, CastsSeeBodiesWhereTheLastStepLeftThem) {
  GameObject& ball = Ball("Ball", {0, 0, 0}, 0.5f);
  Body(ball, 1, false).velocity = {10, 0, 0};
  Steps(50);  // now at x = 10
  const PhysicsQueryService& casts = world.GetServices().GetPhysics();
  std::optional<CastHit> hit = casts.CastRay({10, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  // The ray starts 10 above the ball's centre and meets its top 0.5 earlier.
  EXPECT_NEAR(hit->distance, 9.5f, 0.01f);
  EXPECT_FALSE(casts.CastRay({0, 10, 0}, {0, -1, 0}, 20)) << "not where it started";
}

// A pile of boxes and balls thrown about by seeded pushes: hashed, bit for bit, after 10,000 steps.
uint64_t PileHash(uint64_t seed) {
  // World, physics and random source are made anew in each call, so one run leaves nothing behind
  // for the next.
  World w;
  PhysicsWorld p(w);
  Random random(seed);
  GameObject& ground = w.CreateObject("Ground");
  ground.GetTransform().SetPosition({0, -0.5f, 0});
  ground.AddComponent<Collider>().size = {40, 1, 40};
  // Kept in creation order, which fixes both who gets which random push and the order of hashing.
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 60; ++i) {
    GameObject& o = w.CreateObject("Body" + std::to_string(i));
    // Values in braces are evaluated left to right, so the draws come in a fixed order, which
    // plain function arguments would not promise. Heights go from 1 up to 36.4, so the bodies rain
    // onto each other.
    o.GetTransform().SetPosition({random.Range(-3.0f, 3.0f), 1 + i * 0.6f, random.Range(-3.0f, 3.0f)});
    o.GetTransform().SetEulerAngles({random.Range(0.0f, 90.0f), random.Range(0.0f, 90.0f), 0});
    Collider& c = o.AddComponent<Collider>();
    if (i % 3 == 0) c.shape = ColliderShape::Sphere;
    if (i % 3 == 1) c.shape = ColliderShape::Capsule;
    bodies.push_back(&o.AddComponent<Rigidbody>());
  }
  for (int step = 0; step < 10000; ++step) {
    // Pushes come at step 0 and every 500 steps after, 20 rounds in all, so the pile is stirred
    // again and again.
    if (step % 500 == 0) {
      for (Rigidbody* rb : bodies) {
        rb->AddForce({random.Range(-3.0f, 3.0f), random.Range(2.0f, 6.0f), random.Range(-3.0f, 3.0f)},
                     ForceMode::VelocityChange);
      }
    }
    w.Frame(World::kFixedDelta);
  }
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](float v) {
    uint32_t bits;
    // Copies the raw bits, so a difference in the last place of a float changes the hash where a
    // tolerance would hide it.
    std::memcpy(&bits, &v, sizeof bits);
    // Unsigned multiplication wraps by definition, and mixing before multiplying makes the order
    // of the values count.
    hash = (hash ^ bits) * 1099511628211ull;
  };
  for (Rigidbody* rb : bodies) {
    Vec3 at = rb->GetTransform().GetPosition();
    Quat q = rb->GetTransform().GetRotation();
    for (float v : {at.x, at.y, at.z, q.x, q.y, q.z, q.w}) mix(v);
  }
  return hash;
}

TEST(PhysicsDeterminism, TheSameSeedGivesTheSamePlacesAfterTenThousandSteps) {
  const uint64_t first = PileHash(7);
  // Exact equality is meant: one stray bit in any body's place or rotation should show up here.
  EXPECT_EQ(PileHash(7), first);
  EXPECT_NE(PileHash(8), first) << "the hash reads the places: another seed, another pile";
}

}  // namespace
}  // namespace engine::physicstest
