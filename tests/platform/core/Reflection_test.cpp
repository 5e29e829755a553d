// The reflection's descriptions: types that refer to themselves or to each other, fields of a
// shared base, and copying through the description.

#include "platform/core/Reflection.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace engine {
namespace {

class Waypoint : public Component {
 public:
  static constexpr const char* kTypeName = "Waypoint";
  Ref<Waypoint> next;
  float wait = 0;
  static void Describe(TypeBuilder<Waypoint>& t) { t.Field("next", &Waypoint::next).Field("wait", &Waypoint::wait); }
};

class Lock;
class Key : public Component {
 public:
  static constexpr const char* kTypeName = "Key";
  Ref<Lock> opens;
  static void Describe(TypeBuilder<Key>& t);
};
class Lock : public Component {
 public:
  static constexpr const char* kTypeName = "Lock";
  Ref<Key> openedBy;
  static void Describe(TypeBuilder<Lock>& t) { t.Field("openedBy", &Lock::openedBy); }
};
void Key::Describe(TypeBuilder<Key>& t) { t.Field("opens", &Key::opens); }

// Twins: two names over one body.
class Counter : public Component {
 public:
  int count = 0;
  void Add(int n) { count += n; }
  template <class Self>
  static void DescribeCounter(TypeBuilder<Self>& t) {
    t.Field("count", &Self::count).Operation("Add", &Self::Add);
  }
};
class TrafficCounter : public Counter {
 public:
  static constexpr const char* kTypeName = "TrafficCounter";
  static void Describe(TypeBuilder<TrafficCounter>& t) { DescribeCounter(t); }
};

TEST(Reflection, TypesThatReferToThemselvesOrEachOtherDescribeThemselves) {
  const TypeInfo& waypoint = TypeInfoOf<Waypoint>();
  ASSERT_NE(waypoint.FindField("next"), nullptr);
  EXPECT_EQ(waypoint.FindField("next")->refType, &waypoint);
  const TypeInfo& key = TypeInfoOf<Key>();
  const TypeInfo& lock = TypeInfoOf<Lock>();
  EXPECT_EQ(key.FindField("opens")->refType, &lock);
  EXPECT_EQ(lock.FindField("openedBy")->refType, &key);
}

TEST(Reflection, ASpawnedLoopOfWaypointsPointsAtItsOwnCopies) {
  World world;
  GameObject& route = world.CreateObject("Route");
  auto& a = route.CreateChild("A").AddComponent<Waypoint>();
  auto& b = route.CreateChild("B").AddComponent<Waypoint>();
  a.next = &b;
  b.next = &a;
  b.wait = 2.5f;
  GameObject& copy = world.Spawn(route, {}, Quat::Identity());
  auto* ca = copy.FindChild("A")->FindComponent<Waypoint>();
  auto* cb = copy.FindChild("B")->FindComponent<Waypoint>();
  EXPECT_EQ(ca->next.get(), cb);
  EXPECT_EQ(cb->next.get(), ca);
  EXPECT_FLOAT_EQ(cb->wait, 2.5f);
}

TEST(Reflection, TwinsShareTheFieldsAndOperationsOfTheirBase) {
  World world;
  auto& c = world.CreateObject("Gate").AddComponent<TrafficCounter>();
  const TypeInfo& type = TypeInfoOf<TrafficCounter>();
  type.FindOperation("Add")->call(c, Value(3));
  EXPECT_EQ(c.count, 3);
  EXPECT_EQ(type.FindField("count")->get(c), Value(3));
  EXPECT_EQ(type.FindField("count")->set(c, Value("three")), "expects a whole number");
}

}  // namespace
}  // namespace engine
