// The reflection's descriptions: types that refer to themselves or to each other, fields of a
// shared base, and copying through the description.

#include "platform/core/Reflection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/ContentRoot.h"
#include "platform/core/World.h"

namespace engine {
namespace {
enum class Gear { Park, Drive, Reverse };
}  // namespace

template <>
struct EnumNames<Gear> {
  static constexpr EnumName<Gear> kNames[] = {{"Park", Gear::Park}, {"Drive", Gear::Drive}, {"Reverse", Gear::Reverse}};
};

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

// A field of each kind beyond numbers and texts, set the ways the automation sets them.
class Dashboard : public Component {
 public:
  static constexpr const char* kTypeName = "Dashboard";
  Vec2 needle{};
  Quat heading{};
  Color lamp{};
  Gear gear = Gear::Park;
  List<List<float>> lanes;
  List<List<Ref<GameObject>>> stops;
  List<Gear> gears;
  PictureRef badge;
  SoundRef horn;
  static void Describe(TypeBuilder<Dashboard>& t) {
    t.Field("needle", &Dashboard::needle)
        .Field("heading", &Dashboard::heading)
        .Field("lamp", &Dashboard::lamp)
        .Field("gear", &Dashboard::gear)
        .Field("lanes", &Dashboard::lanes)
        .Field("stops", &Dashboard::stops)
        .Field("gears", &Dashboard::gears)
        .Field("badge", &Dashboard::badge)
        .Field("horn", &Dashboard::horn);
  }
};

TEST(Reflection, NewKindsDescribeTheirEntriesNamesAndFiles) {
  const TypeInfo& type = TypeInfoOf<Dashboard>();
  EXPECT_EQ(type.FindField("gear")->kind, FieldKind::Enum);
  EXPECT_EQ(type.FindField("gear")->names, (std::vector<std::string>{"Park", "Drive", "Reverse"}));
  EXPECT_EQ(type.FindField("gears")->element, FieldKind::Enum);
  EXPECT_EQ(type.FindField("gears")->names, (std::vector<std::string>{"Park", "Drive", "Reverse"}));
  EXPECT_EQ(type.FindField("lanes")->elements, (std::vector<FieldKind>{FieldKind::List, FieldKind::Float}));
  EXPECT_EQ(type.FindField("stops")->elements, (std::vector<FieldKind>{FieldKind::List, FieldKind::Object}));
  EXPECT_EQ(type.FindField("badge")->kind, FieldKind::Asset);
  EXPECT_EQ(type.FindField("badge")->asset, AssetKind::Picture);
  EXPECT_EQ(type.FindField("horn")->asset, AssetKind::Sound);
}

struct SetCase {
  const char* field;
  Value input;
  Value expected;     // read back after a successful set
  const char* error;  // or the error it gives
};

TEST(Reflection, NewKindsTakeEveryFormTheAutomationGives) {
  const SetCase cases[] = {
      {"needle", Value(Vec2(1, 2)), Value(Vec2(1, 2)), ""},
      {"needle", Value(ValueList{1, 2.5}), Value(Vec2(1, 2.5f)), ""},
      {"needle", Value(ValueList{1}), {}, "expects [x, y]"},
      {"needle", Value(ValueList{1, "2"}), {}, "expects [x, y]"},
      {"needle", Value(Vec3(1, 2, 3)), {}, "expects [x, y]"},
      {"heading", Value(Quat(0, 1, 0, 0)), Value(Quat(0, 1, 0, 0)), ""},
      {"heading", Value(Vec3(0, 90, 0)), Value(Quat::Euler(0, 90, 0)), ""},
      {"heading", Value(ValueList{0, 0, 3, 4}), Value(Quat(0, 0, 0.6f, 0.8f)), ""},
      {"heading",
       Value(ValueList{0, 0, 0, 0}),
       {},
       "a zero quaternion is no rotation (expects Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w])"},
      {"lamp", Value(Color(0, 0, 1, 1)), Value(Color(0, 0, 1, 1)), ""},
      {"lamp", Value("#336699"), Value(Color(0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1)), ""},
      {"lamp", Value("#AbCdEf00"), Value(Color(0xab / 255.0f, 0xcd / 255.0f, 0xef / 255.0f, 0)), ""},
      {"lamp", Value("336699"), {}, "\"336699\" is not a colour (write \"#rrggbb\" or \"#rrggbbaa\", in hex)"},
      {"lamp", Value(ValueList{1, 1, 1.01}), {}, "channel b is 1.01, outside 0 to 1"},
      {"gear", Value("Reverse"), Value("Reverse"), ""},
      {"gear", Value(1), Value("Drive"), ""},
      {"gear", Value(2.0), Value("Reverse"), ""},
      {"gear", Value(-1), {}, "-1 is not the number of a name (expects one of Park, Drive, Reverse)"},
      {"gear", Value(3), {}, "3 is not the number of a name (expects one of Park, Drive, Reverse)"},
      {"gear", Value("Neutral"), {}, "unknown name \"Neutral\" (expects one of Park, Drive, Reverse)"},
      {"gear", Value(true), {}, "expects one of Park, Drive, Reverse"},
      {"lanes", Value(ValueList{ValueList{1, 2}, ValueList{}}), Value(ValueList{ValueList{1.0, 2.0}, ValueList{}}), ""},
      {"lanes", Value(ValueList{ValueList{1}, 2}), {}, "entry 1: expects a list"},
      {"gears", Value(ValueList{"Park", 2}), Value(ValueList{"Park", "Reverse"}), ""},
      {"badge", Value("hud/badge.png"), Value(AssetValue{AssetKind::Picture, "hud/badge.png"}), ""},
      {"badge", Value(AssetValue{AssetKind::Picture, "hud/b.JPG"}), Value(AssetValue{AssetKind::Picture, "hud/b.JPG"}),
       ""},
      {"badge", Value(AssetValue{AssetKind::Sound, "horn.wav"}), {}, "expects a picture, not a sound clip"},
      {"badge", Value("hud/badge.gif"), {}, "\"hud/badge.gif\" is not a picture (expects .png, .jpg or .jpeg)"},
      {"badge", Value("hud\\badge.png"), {}, "\"hud\\\\badge.png\": a path with a backslash or a control character"},
      {"badge", Value(), Value(AssetValue{AssetKind::Picture, ""}), ""},
      {"horn", Value("horn.ogg"), Value(AssetValue{AssetKind::Sound, "horn.ogg"}), ""},
  };
  World world;
  const TypeInfo& type = TypeInfoOf<Dashboard>();
  for (const SetCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + FormatValue(c.input));
    auto& d = world.CreateObject("Dash").AddComponent<Dashboard>();
    d.badge.path = "old.png";
    const FieldInfo* f = type.FindField(c.field);
    ASSERT_NE(f, nullptr);
    Value before = f->get(d);
    EXPECT_EQ(f->set(d, c.input), c.error);
    EXPECT_EQ(f->get(d), *c.error ? before : c.expected);
  }
}

TEST(Reflection, ASpawnCopiesEveryNewKind) {
  World world;
  GameObject& bus = world.CreateObject("Bus");
  GameObject& stop = bus.CreateChild("Stop");
  auto& d = bus.AddComponent<Dashboard>();
  d.needle = {0.25f, 0.75f};
  d.heading = Quat::Euler(5, 10, 15);
  d.lamp = {0.1f, 0.2f, 0.3f, 0.4f};
  d.gear = Gear::Reverse;
  d.lanes = {List<float>{1.5f}, List<float>{}, List<float>{2, 3}};
  d.stops = {List<Ref<GameObject>>{Ref<GameObject>(&stop), Ref<GameObject>(&bus)}};
  d.gears = {Gear::Drive, Gear::Park};
  d.badge.path = "hud/badge.png";
  d.horn.path = "horn.wav";
  GameObject& copy = world.Spawn(bus, {}, Quat::Identity());
  auto* c = copy.FindComponent<Dashboard>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->needle, d.needle);
  EXPECT_EQ(c->heading, d.heading);
  EXPECT_EQ(c->lamp, d.lamp);
  EXPECT_EQ(c->gear, Gear::Reverse);
  ASSERT_EQ(c->lanes.size(), 3u);
  EXPECT_EQ(c->lanes[0].items(), std::vector<float>{1.5f});
  EXPECT_TRUE(c->lanes[1].empty());
  EXPECT_EQ(c->lanes[2].items(), (std::vector<float>{2, 3}));
  ASSERT_EQ(c->stops.size(), 1u);
  ASSERT_EQ(c->stops[0].size(), 2u);
  EXPECT_EQ(c->stops[0][0].get(), copy.FindChild("Stop"));
  EXPECT_EQ(c->stops[0][1].get(), &copy);
  EXPECT_EQ(c->gears.items(), (std::vector<Gear>{Gear::Drive, Gear::Park}));
  EXPECT_EQ(c->badge, d.badge);
  EXPECT_EQ(c->horn, d.horn);
}

TEST(Reflection, NumbersPastTheFieldsRangeAreRefusedNotCast) {
  World world;
  GameObject& o = world.CreateObject("Gate");
  auto& counter = o.AddComponent<TrafficCounter>();
  auto& waypoint = o.AddComponent<Waypoint>();
  auto& dash = o.AddComponent<Dashboard>();
  struct Case {
    Component* component;
    const char* field;
    Value input;
    const char* error;
  };
  const Case cases[] = {
      {&counter, "count", Value(1e30), "expects a whole number"},
      {&counter, "count", Value(-9.3e18), "expects a whole number"},
      {&counter, "count", Value(4e9), "number out of range"},
      {&waypoint, "wait", Value(1e300), "number out of range"},
      {&dash, "gear", Value(1e30), "expects one of Park, Drive, Reverse"},
      {&dash, "needle", Value(ValueList{1e300, 0}), "expects [x, y]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + FormatValue(c.input));
    const FieldInfo* f = c.component->GetType().FindField(c.field);
    ASSERT_NE(f, nullptr);
    Value before = f->get(*c.component);
    EXPECT_EQ(f->set(*c.component, c.input), c.error);
    EXPECT_EQ(f->get(*c.component), before);
  }
}

class AssetChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("formshift-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "hud");
    ContentRoot::Set(folder);
  }
  void TearDown() override {
    ContentRoot::Set({});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
};

TEST_F(AssetChecks, AFileIsLookedForOnceAndRememberedUntilForgotten) {
  EXPECT_EQ(CheckAssetPath(AssetKind::Picture, "hud/late.png"), "no file \"hud/late.png\" in the content folder");
  std::ofstream(folder / "hud" / "late.png") << "x";
  // Remembered: spawning many copies does not ask the file system again.
  EXPECT_EQ(CheckAssetPath(AssetKind::Picture, "hud/late.png"), "no file \"hud/late.png\" in the content folder");
  ForgetAssetChecks();
  EXPECT_EQ(CheckAssetPath(AssetKind::Picture, "hud/late.png"), "");
  std::filesystem::remove(folder / "hud" / "late.png");
  EXPECT_EQ(CheckAssetPath(AssetKind::Picture, "hud/late.png"), "");
}

TEST_F(AssetChecks, AFolderIsNoFileAndAnotherContentFolderIsLookedAtAfresh) {
  std::filesystem::create_directories(folder / "hud" / "dir.png");
  EXPECT_EQ(CheckAssetPath(AssetKind::Picture, "hud/dir.png"), "no file \"hud/dir.png\" in the content folder");
  std::ofstream(folder / "hud" / "a.png") << "x";
  EXPECT_EQ(CheckAssetPath(AssetKind::Picture, "hud/a.png"), "");
  ContentRoot::Set(folder / "hud");
  EXPECT_EQ(CheckAssetPath(AssetKind::Picture, "hud/a.png"), "no file \"hud/a.png\" in the content folder");
  EXPECT_EQ(CheckAssetPath(AssetKind::Picture, "a.png"), "");
}

}  // namespace
}  // namespace engine
