// Scene files that build: values of every kind, references, templates, instances, repeats,
// build indices and loading through the world.

#include "platform/scene/SceneLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Bindings.h"
#include "tests/platform/scene/SceneTestKit.h"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::SceneBuild;
using engine::Value;
using engine::Vec3;

// Builds scenes from JSON text, or from files written into a temporary content folder, and checks
// the object graph that comes out. A build's roots own detached objects, which Root and At find by
// name or path. Pointers taken from them stay good after the roots are moved into the world, so
// the tests look objects up first and adopt them second. Component callbacks count into static
// totals that the fixture resets for each test, which is how a test shows that loading alone fired
// nothing. Vectors are compared axis by axis within 1e-4, as the values are floats.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Adds nothing to the shared fixture; its name gives these tests a suite of their own. Each test
// gets a new fixture, so the content folder, world and library start fresh.
class SceneLibraryTest : public SceneTextFixture {};

// Sets each field that AllKinds describes within one component, so a field kind the loader stopped
// handling would fail here.
TEST_F(SceneLibraryTest, FieldsOfEveryKindLand) {
  // Must be written before the build, because the spawn and templates fields name this file.
  content.Write("templates/Crate.json", R"json({"name": "Crate"})json");
  // "Other" is written after the fields that point at it.
  SceneBuild b = MustBuild(R"json({"objects": [
    {"name": "Holder", "components": [{"type": "TestAllKinds",
      "flag": true, "count": -7, "speed": 2.5, "label": "hi", "offset": [1, 2.5, -3],
      "target": "Other", "marker": "Other", "spawn": "Crate",
      "onHit": {"target": "Other", "call": "TestMarker.SetId", "arg": 4},
      "objects": ["Other", "Holder"], "markers": ["Other"], "numbers": [1, 2, 3], "weights": [0.5, 2],
      "texts": ["a", "b"], "templates": ["Crate", null], "calls": [{"target": "Other", "call": "Ping"}],
      "points": [[1, 1, 1], [0, -1, 2]]}]},
    {"name": "Other", "components": [{"type": "TestMarker", "id": 9}]}
  ]})json");
  ASSERT_EQ(b.roots.size(), 2u);
  GameObject* holder = Root(b, "Holder");
  GameObject* other = Root(b, "Other");
  // These are ASSERTs because the lines below dereference the pointers; an EXPECT would carry on
  // and crash on null.
  ASSERT_TRUE(holder && other);
  auto* k = holder->FindComponent<AllKinds>();
  auto* m = other->FindComponent<Marker>();
  ASSERT_TRUE(k && m);
  EXPECT_TRUE(k->flag);
  EXPECT_EQ(k->count, -7);
  EXPECT_FLOAT_EQ(k->speed, 2.5f);
  EXPECT_EQ(k->label, "hi");
  ExpectNear(k->offset, {1, 2.5f, -3});
  EXPECT_EQ(k->target.get(), other);
  // The text is "Other" here too, just as for target, but the field's type is a reference to a
  // Marker, so it resolves to the component on that object and not to the object.
  EXPECT_EQ(k->marker.get(), m);
  EXPECT_EQ(m->id, 9);

  // Building a field that names a template leaves that template registered in the world, and the
  // field points at that same prototype, not at a copy.
  GameObject* crate = world.FindTemplate("Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(k->spawn.prototype.get(), crate);
  EXPECT_EQ(k->spawn.name, "Crate");

  EXPECT_EQ(k->onHit.target.get(), other);
  EXPECT_EQ(k->onHit.call, "TestMarker.SetId");
  EXPECT_EQ(k->onHit.argument, Value(4));

  ASSERT_EQ(k->objects.size(), 2u);
  EXPECT_EQ(k->objects[0].get(), other);
  // An object may name itself: Holder is listed in its own component.
  EXPECT_EQ(k->objects[1].get(), holder);
  ASSERT_EQ(k->markers.size(), 1u);
  EXPECT_EQ(k->markers[0].get(), m);
  EXPECT_EQ(k->numbers.items(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(k->weights.items(), (std::vector<float>{0.5f, 2.0f}));
  EXPECT_EQ(k->texts.items(), (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(k->templates.size(), 2u);
  EXPECT_EQ(k->templates[0].prototype.get(), crate);
  // A null entry keeps its place in the list as an empty template, so the size stays 2 and later
  // indices would not shift.
  EXPECT_FALSE(k->templates[1]);
  ASSERT_EQ(k->calls.size(), 1u);
  EXPECT_EQ(k->calls[0].call, "Ping");
  // Leaving out "arg" gives an argument of no kind at all, which differs from an argument of 0 or
  // an empty text.
  EXPECT_TRUE(k->calls[0].argument.IsNone());
  ASSERT_EQ(k->points.size(), 2u);
  ExpectNear(k->points[1], {0, -1, 2});

  // Built detached: nothing has fired until the world takes the objects in.
  EXPECT_EQ(Callbacks::created, 0);
  // The Crate template is registered by now and still the count is 0, so prototypes are not
  // counted as objects of the world.
  EXPECT_EQ(world.ObjectCount(), 0u);
  world.AdoptAll(std::move(b.roots));
  // One call for AllKinds on Holder and one for Marker on Other.
  EXPECT_EQ(Callbacks::created, 2);
  EXPECT_EQ(world.ObjectCount(), 2u);
}

// Plain gives nothing but a name, so it shows each default; Placed sets the same properties, so a
// default that leaked through would be seen.
TEST_F(SceneLibraryTest, ObjectsTakeTransformsTagsAndFlagsWithDefaults) {
  SceneBuild b = MustBuild(R"json({"objects": [
    {"name": "Plain"},
    {"name": "Placed", "tag": "Player", "active": false, "position": [1, 2, 3], "rotation": [10, 90, 30],
     "scale": [2, 2, 0.5], "components": [{"type": "TestMarker", "enabled": false}, {"type": "TestMarker"}],
     "children": [{"name": "First"}, {"name": "Second", "active": false}, {"name": "First"}]}
  ]})json");
  ASSERT_EQ(b.roots.size(), 2u);
  GameObject& plain = *b.roots[0];
  EXPECT_EQ(plain.GetName(), "Plain");
  EXPECT_EQ(plain.GetTag(), "Untagged");
  EXPECT_TRUE(plain.IsActiveSelf());
  ExpectNear(plain.GetTransform().GetLocalPosition(), {0, 0, 0});
  ExpectNear(plain.GetTransform().GetLocalScale(), {1, 1, 1});
  // Compared exactly, unlike the rotation below: with no rotation in the file the result has to be
  // identity itself.
  EXPECT_EQ(plain.GetTransform().GetLocalRotation(), Quat::Identity());

  GameObject& placed = *b.roots[1];
  EXPECT_EQ(placed.GetTag(), "Player");
  EXPECT_FALSE(placed.IsActiveSelf());
  ExpectNear(placed.GetTransform().GetLocalPosition(), {1, 2, 3});
  ExpectNear(placed.GetTransform().GetLocalScale(), {2, 2, 0.5f});
  // The file's three angles are degrees, handed to Euler in the order x, y, z. Comparing
  // components catches swapped axes.
  Quat expected = Quat::Euler(10, 90, 30);
  Quat got = placed.GetTransform().GetLocalRotation();
  EXPECT_NEAR(got.x, expected.x, 1e-6f);
  EXPECT_NEAR(got.y, expected.y, 1e-6f);
  EXPECT_NEAR(got.z, expected.z, 1e-6f);
  EXPECT_NEAR(got.w, expected.w, 1e-6f);
  // Guards the comparison above, which would also pass if Euler returned identity for both sides.
  // Half of 90 degrees gives a sine of about 0.71, and the two smaller turns change that only a
  // little, so 0.5 is a comfortable floor.
  EXPECT_GT(std::fabs(got.y), 0.5f);  // the yaw of 90 degrees is there
  // Two entries of one type make two components, kept in file order, and "enabled" applies to its
  // own entry alone.
  auto markers = placed.GetComponents<Marker>();
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_FALSE(markers[0]->IsEnabled());
  EXPECT_TRUE(markers[1]->IsEnabled());
  // Siblings may share a name, as the two called First do. Children keep the order of the file,
  // which references by index depend on.
  ASSERT_EQ(placed.GetChildCount(), 3u);
  EXPECT_EQ(placed.GetChild(0).GetName(), "First");
  EXPECT_EQ(placed.GetChild(1).GetName(), "Second");
  EXPECT_FALSE(placed.GetChild(1).IsActiveSelf());
  EXPECT_EQ(placed.GetChild(1).GetParent(), &placed);
}

// Covers the three ways to name an object: a path of names from a root, "#n" counting from zero at
// any step of a path, and a bare name that occurs once in the scene. Leaf occurs twice, so it is
// reached by path or index.
TEST_F(SceneLibraryTest, ReferencesResolveByPathIndexAndUniqueName) {
  SceneBuild b = MustBuild(R"json({"objects": [
    {"name": "Pointer", "components": [{"type": "TestAllKinds",
      "objects": ["Level/A/Leaf", "Level/#1/#0", "#2", "Unique", "Level/B", "Level/#0", "Deep"],
      "markers": ["Level/B/Leaf", "Level/A/Leaf"], "target": null}]},
    {"name": "Level", "children": [
      {"name": "A", "children": [{"name": "Leaf", "components": [{"type": "TestMarker", "id": 1}]}]},
      {"name": "B", "children": [{"name": "Leaf", "components": [{"type": "TestMarker", "id": 2}]}]}]},
    {"name": "Unique", "children": [{"name": "Deep"}]}
  ]})json");
  GameObject* a = At(b, "Level/A");
  GameObject* bLeaf = At(b, "Level/B/Leaf");
  ASSERT_TRUE(a && bLeaf);
  auto* k = Root(b, "Pointer")->FindComponent<AllKinds>();
  ASSERT_EQ(k->objects.size(), 7u);
  EXPECT_EQ(k->objects[0].get(), At(b, "Level/A/Leaf"));
  // "Level/#1/#0" goes to the second child of Level, which is B, and then to B's first child, its
  // Leaf.
  EXPECT_EQ(k->objects[1].get(), bLeaf);
  EXPECT_EQ(k->objects[2].get(), Root(b, "Unique"));  // "#2": the third root
  EXPECT_EQ(k->objects[3].get(), Root(b, "Unique"));
  EXPECT_EQ(k->objects[4].get(), At(b, "Level/B"));
  // "Level/#0" is the first child, A, so indices and names lead to the same objects.
  EXPECT_EQ(k->objects[5].get(), a);
  EXPECT_EQ(k->objects[6].get(), At(b, "Unique/Deep"));  // a unique name, however deep
  ASSERT_EQ(k->markers.size(), 2u);
  // The list names B's leaf first, so id 2 comes before id 1: entries follow the order written,
  // not the order of objects in the scene.
  EXPECT_EQ(k->markers[0]->id, 2);
  EXPECT_EQ(k->markers[1]->id, 1);
  // An explicit null is accepted for a reference and leaves it empty.
  EXPECT_FALSE(k->target);
}

// Calls each binding by hand after the scene is adopted and reads the effect off the components.
// Both carries two components with a Ping operation, so the class prefix matters.
TEST_F(SceneLibraryTest, BindingsCallWhatTheyNameWithTheirArgument) {
  SceneBuild b = MustBuild(R"json({"objects": [
    {"name": "Button", "components": [{"type": "TestAllKinds", "calls": [
      {"target": "Both", "call": "TestOther.Ping"},
      {"target": "Both", "call": "TestMarker.SetId", "arg": 42},
      {"target": "Both", "call": "Say", "arg": "hello"},
      {"target": "Both", "call": "Scale", "arg": 1.5},
      {"target": "Both", "call": "Scale", "arg": 3},
      {"target": "Both", "call": "Ping"}]}]},
    {"name": "Both", "components": [{"type": "TestOther"}, {"type": "TestMarker"}]}
  ]})json");
  auto* k = Root(b, "Button")->FindComponent<AllKinds>();
  ASSERT_EQ(k->calls.size(), 6u);
  // Looked up before adoption, because the next line moves the roots out of the build and Root
  // would then have nothing to search.
  GameObject* both = Root(b, "Both");
  world.AdoptAll(std::move(b.roots));
  auto* other = both->FindComponent<Other>();
  auto* marker = both->FindComponent<Marker>();

  EXPECT_TRUE(engine::CallBinding(k->calls[0]));
  EXPECT_EQ(other->hits, 1);
  EXPECT_EQ(marker->pings, 0);  // the class named picks the component
  EXPECT_TRUE(engine::CallBinding(k->calls[1]));
  EXPECT_EQ(marker->id, 42);
  EXPECT_TRUE(engine::CallBinding(k->calls[2]));
  EXPECT_EQ(marker->said, "hello");
  // Scale takes a float. The file gives it 1.5 and then the whole number 3, and both have to
  // arrive, so an integer argument is widened for a float parameter.
  EXPECT_TRUE(engine::CallBinding(k->calls[3]));
  EXPECT_FLOAT_EQ(marker->scaled, 1.5f);
  EXPECT_TRUE(engine::CallBinding(k->calls[4]));
  EXPECT_FLOAT_EQ(marker->scaled, 3.0f);
  EXPECT_TRUE(engine::CallBinding(k->calls[5]));
  // TestOther is listed before TestMarker on Both, so the bare "Ping" raises its hits from 1 to 2.
  EXPECT_EQ(other->hits, 2);  // no class: the first component that has it
}

// For i = 3 the first repeat makes Robot3 with tag Team1, position (6, 0, -3), marker id 4 * 10 +
// 3 = 43 and the wheels Wheel3_0 to Wheel3_2. The loop below works out the same values in C++ for
// each i.
TEST_F(SceneLibraryTest, RepeatsExpandObjectsAndListsWithExpressions) {
  SceneBuild b = MustBuild(R"json({"objects": [
    {"name": "Robots", "children": [
      {"repeat": {"var": "i", "from": 1, "to": 4}, "object": {
        "name": "Robot${i}", "tag": "Team${i % 2}", "position": ["${i * 2}", 0, "${-i}"],
        "components": [{"type": "TestMarker", "id": "${(i + 1) * 10 + i}"}],
        "children": [{"repeat": {"var": "j", "from": 0, "to": "${i - 1}"}, "object": {"name": "Wheel${i}_${j}"}}]}}]},
    {"name": "Empty", "children": [{"repeat": {"var": "i", "from": 5, "to": 4}, "object": {"name": "Never"}}]},
    {"name": "Board", "components": [{"type": "TestAllKinds",
      "markers": {"repeat": {"var": "i", "from": 1, "to": 4}, "item": "Robots/Robot${i}"},
      "numbers": [0, {"repeat": {"var": "k", "from": 1, "to": 3}, "item": "${k * k}"}, 100],
      "weights": {"repeat": {"var": "a", "from": 1, "to": 2}, "item": {"repeat": {"var": "b", "from": 1, "to": 2}, "item": "${a * 10 + b}"}},
      "texts": {"repeat": {"var": "n", "from": 1, "to": 2}, "item": "Level ${n} of ${1 + 1}"},
      "label": "${7 / 2}", "count": "${-7 % 3}"}]}
  ]})json");
  GameObject* robots = Root(b, "Robots");
  ASSERT_NE(robots, nullptr);
  // Both bounds are inclusive: 1 to 4 makes four robots.
  ASSERT_EQ(robots->GetChildCount(), 4u);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    GameObject& r = robots->GetChild(i - 1);
    EXPECT_EQ(r.GetName(), "Robot" + std::to_string(i));
    EXPECT_EQ(r.GetTag(), "Team" + std::to_string(i % 2));
    ExpectNear(r.GetTransform().GetLocalPosition(), {2.0f * i, 0, -1.0f * i});
    EXPECT_EQ(r.FindComponent<Marker>()->id, (i + 1) * 10 + i);
    // The wheels run from 0 to i - 1 inclusive, which makes i of them; Robot1 gets just Wheel1_0.
    ASSERT_EQ(r.GetChildCount(), static_cast<std::size_t>(i));  // inner bound from the outer variable
    EXPECT_EQ(r.GetChild(i - 1).GetName(), "Wheel" + std::to_string(i) + "_" + std::to_string(i - 1));
  }
  // A range whose end lies below its start makes nothing and is not an error, so computed bounds
  // may come out empty.
  EXPECT_EQ(Root(b, "Empty")->GetChildCount(), 0u);

  auto* k = Root(b, "Board")->FindComponent<AllKinds>();
  ASSERT_EQ(k->markers.size(), 4u);
  // Index 2 holds i = 3, which names Robots/Robot3, the child at index 2. The path is expanded
  // first and then resolved to that robot's Marker.
  EXPECT_EQ(k->markers[2].get(), robots->GetChild(2).FindComponent<Marker>());
  // A repeat among plain entries is spliced in where it stands: 0, then 1, 4, 9 for k = 1 to 3,
  // then 100.
  EXPECT_EQ(k->numbers.items(), (std::vector<int>{0, 1, 4, 9, 100}));
  // Nested repeats flatten into one list with the inner variable running fastest: a = 1 gives 11
  // and 12, a = 2 gives 21 and 22.
  EXPECT_EQ(k->weights.items(), (std::vector<float>{11, 12, 21, 22}));
  EXPECT_EQ(k->texts.items(), (std::vector<std::string>{"Level 1 of 2", "Level 2 of 2"}));
  // 7 / 2 between whole numbers divides as integers, giving 3 and not 3.5.
  EXPECT_EQ(k->label, "3");  // a text field keeps a whole ${...} as text
  EXPECT_EQ(k->count, -1);   // % keeps the dividend's sign
}

// The template names its Body once by a path starting at its own root and once by bare name; both
// must lead inside whichever copy holds the reference.
TEST_F(SceneLibraryTest, TemplatesLoadOnceAndSpawnedCopiesPointAtThemselves) {
  content.Write("templates/Car.json", R"json({"name": "Car", "tag": "Vehicle",
    "components": [{"type": "TestAllKinds", "target": "Car/Body", "marker": "Body",
                    "onHit": {"target": "Body", "call": "Ping"}}],
    "children": [{"name": "Body", "position": [0, 1, 0], "components": [{"type": "TestMarker", "id": 5}]}]})json");
  std::string error;
  GameObject* proto = library.LoadTemplate(world, "Car", error);
  ASSERT_NE(proto, nullptr) << error;
  EXPECT_EQ(world.FindTemplate("Car"), proto);
  GameObject* protoBody = proto->FindChild("Body");
  ASSERT_NE(protoBody, nullptr);
  // In the prototype itself, references point at the prototype's own children.
  EXPECT_EQ(proto->FindComponent<AllKinds>()->target.get(), protoBody);

  // Cached: the file is not read again (not even when it is gone).
  content.Remove("templates/Car.json");
  EXPECT_EQ(library.LoadTemplate(world, "Car", error), proto);
  // Loading a template builds it detached, so its components have not been created as far as
  // callbacks go.
  EXPECT_EQ(Callbacks::created, 0);

  GameObject& copy = world.Spawn(engine::Template{proto, "Car"}, {5, 0, 0}, Quat::Identity());
  GameObject* body = copy.FindChild("Body");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(body, protoBody);
  auto* k = copy.FindComponent<AllKinds>();
  // Spawning redirects references that point inside the template to the matching objects of the
  // copy. Copied as they were, they would lead each spawned car to the prototype's Body.
  EXPECT_EQ(k->target.get(), body);
  EXPECT_EQ(k->marker.get(), body->FindComponent<Marker>());
  EXPECT_EQ(k->onHit.target.get(), body);
  EXPECT_EQ(copy.GetTag(), "Vehicle");
  EXPECT_EQ(body->FindComponent<Marker>()->id, 5);
  // Two components in the copy, AllKinds and Marker; the prototype's own still add nothing.
  EXPECT_EQ(Callbacks::created, 2);
}

// An instance starts as a copy of the template, and whatever the scene gives replaces or extends
// it piece by piece. The repeat makes Car1 to Car3 with such changes, while Spare changes only its
// name and the root Car nothing.
TEST_F(SceneLibraryTest, InstancesOverrideTheTemplateAndAreReachableByPath) {
  content.Write("templates/Car.json",
                R"json({"name": "Car", "tag": "Vehicle", "position": [0, 0, 5], "rotation": [0, 45, 0],
    "components": [{"type": "TestAllKinds", "target": "Car/Body", "count": 1}],
    "children": [{"name": "Body", "components": [{"type": "TestMarker", "id": 5}]}]})json");
  SceneBuild b = MustBuild(R"json({"objects": [
    {"name": "Watcher", "components": [{"type": "TestAllKinds",
      "target": "Garage/Car2/Body", "objects": ["Garage/Car3/Driver", "Car", "Garage/Car1/#1"]}]},
    {"name": "Garage", "position": [10, 0, 0], "children": [
      {"instance": "Car", "name": "Spare"},
      {"repeat": {"var": "i", "from": 1, "to": 3}, "object": {
        "instance": "Car", "name": "Car${i}", "tag": "Player", "position": ["${i}", 0, 0],
        "components": [{"type": "TestAllKinds", "count": "${i}"}, {"type": "TestMarker", "id": "${i * 100}"}],
        "children": [{"name": "Driver"}]}}]},
    {"instance": "Car"}
  ]})json");
  GameObject* garage = Root(b, "Garage");
  ASSERT_NE(garage, nullptr);
  // Spare plus the three repeated cars.
  ASSERT_EQ(garage->GetChildCount(), 4u);
  // Under a parent, the template's placement is kept relative to that parent.
  GameObject* spare = At(b, "Garage/Spare");
  ASSERT_NE(spare, nullptr);
  ExpectNear(spare->GetTransform().GetLocalPosition(), {0, 0, 5});
  // Garage stands at (10, 0, 0) without rotation or scale, so its position simply adds to the
  // template's (0, 0, 5).
  ExpectNear(spare->GetTransform().GetPosition(), {10, 0, 5});
  EXPECT_NEAR(spare->GetTransform().GetLocalEulerAngles().y, 45, 1e-3);
  GameObject* car2 = At(b, "Garage/Car2");
  ASSERT_NE(car2, nullptr);
  EXPECT_EQ(car2->GetTag(), "Player");
  ExpectNear(car2->GetTransform().GetLocalPosition(), {2, 0, 0});
  // Car2 overrides position but not rotation, so the template's 45 degrees remain: each property
  // is replaced on its own.
  EXPECT_NEAR(car2->GetTransform().GetLocalEulerAngles().y, 45, 1e-3);
  ASSERT_EQ(car2->GetComponents<AllKinds>().size(), 1u);  // set, not added
  auto* k2 = car2->FindComponent<AllKinds>();
  EXPECT_EQ(k2->count, 2);
  EXPECT_EQ(k2->target.get(), car2->FindChild("Body"));  // the template's own reference, on the copy
  ASSERT_NE(car2->FindComponent<Marker>(), nullptr);     // added: the template root had none
  EXPECT_EQ(car2->FindComponent<Marker>()->id, 200);
  // Children given by the instance come after the template's, so indices of the template's own
  // children do not move.
  ASSERT_EQ(car2->GetChildCount(), 2u);
  EXPECT_EQ(car2->GetChild(0).GetName(), "Body");
  EXPECT_EQ(car2->GetChild(1).GetName(), "Driver");

  GameObject* plain = Root(b, "Car");  // no overrides: the template's name, tag and place
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetTag(), "Vehicle");
  ExpectNear(plain->GetTransform().GetLocalPosition(), {0, 0, 5});
  EXPECT_EQ(plain->FindComponent<AllKinds>()->count, 1);
  // Even an instance without changes is a copy; the prototype never becomes a scene object itself.
  EXPECT_NE(plain, world.FindTemplate("Car"));

  auto* w = Root(b, "Watcher")->FindComponent<AllKinds>();
  EXPECT_EQ(w->target.get(), car2->FindChild("Body"));
  ASSERT_EQ(w->objects.size(), 3u);
  EXPECT_EQ(w->objects[0].get(), At(b, "Garage/Car3/Driver"));
  // The bare name "Car" is unique because the other instances were renamed and the prototype is
  // not among the scene's objects.
  EXPECT_EQ(w->objects[1].get(), plain);
  // "#1" counts the finished children of Car1: Body is 0 and the added Driver is 1. References are
  // therefore resolved after instances are complete.
  EXPECT_EQ(w->objects[2].get(), At(b, "Garage/Car1/Driver"));
  EXPECT_EQ(Callbacks::created, 0);
}

// Template names may contain folders. Loading Cart also loads Wheel, needed both by the spawn
// field and by two instanced children.
TEST_F(SceneLibraryTest, TemplatesHoldInstancesOfOtherTemplatesAndTemplateFields) {
  content.Write("templates/Vehicles/Wheel.json",
                R"json({"name": "Wheel", "components": [{"type": "TestMarker", "id": 7}]})json");
  content.Write("templates/Vehicles/Cart.json", R"json({"name": "Cart",
    "components": [{"type": "TestAllKinds", "spawn": "Vehicles/Wheel", "markers": ["Cart/#0", "Cart/#1"]}],
    "children": [{"instance": "Vehicles/Wheel", "name": "Front"}, {"instance": "Vehicles/Wheel", "name": "Back"}]})json");
  std::string error;
  GameObject* cart = library.LoadTemplate(world, "Vehicles/Cart", error);
  ASSERT_NE(cart, nullptr) << error;
  // Only Cart was asked for; Wheel is in the world because Cart uses it.
  GameObject* wheel = world.FindTemplate("Vehicles/Wheel");
  ASSERT_NE(wheel, nullptr);
  auto* k = cart->FindComponent<AllKinds>();
  EXPECT_EQ(k->spawn.prototype.get(), wheel);
  ASSERT_EQ(k->markers.size(), 2u);
  // "Cart/#1" names the second instanced child, Back, and the field takes the Marker that came
  // with the Wheel template.
  EXPECT_EQ(k->markers[1].get(), cart->FindChild("Back")->FindComponent<Marker>());
  EXPECT_EQ(k->markers[1]->id, 7);
}

// The position of a name in build.json is its build index, and a scene can be asked for by that
// number written as text or by its name.
TEST_F(SceneLibraryTest, ScenesBuildByNameOrBuildIndex) {
  content.Write("build.json", R"json({"scenes": ["Menu", "Levels/Play"]})json");
  content.Write("scenes/Menu.json", R"json({"objects": [{"name": "MenuRoot"}]})json");
  content.Write("scenes/Levels/Play.json", R"json({"objects": [{"name": "PlayRoot"}, {"name": "Extra"}]})json");
  content.Write("scenes/Unlisted.json", R"json({"objects": []})json");
  EXPECT_EQ(library.BuildList(), (std::vector<std::string>{"Menu", "Levels/Play"}));

  // One request and what the build should report for it; index is -1 for a scene that build.json
  // does not list.
  struct Case {
    std::string ask, name;
    int index;
    std::size_t roots;
  };
  for (const Case& c : std::vector<Case>{{"0", "Menu", 0, 1},
                                         {"1", "Levels/Play", 1, 2},
                                         {"Levels/Play", "Levels/Play", 1, 2},
                                         {"Unlisted", "Unlisted", -1, 0}}) {
    SCOPED_TRACE(c.ask);
    SceneBuild b = library.Build(world, c.ask);
    // The Unlisted row shows that neither a missing index nor an empty object list counts as an
    // error.
    EXPECT_EQ(b.error, "");
    EXPECT_EQ(b.name, c.name);
    EXPECT_EQ(b.buildIndex, c.index);
    EXPECT_EQ(b.roots.size(), c.roots);
  }
  // With two scenes the valid indices are 0 and 1, so 2 is the first one past the end.
  SceneBuild past = library.Build(world, "2");
  EXPECT_NE(past.error.find("content/build.json: no scene at build index \"2\" (the list has 2 scenes)"),
            std::string::npos)
      << past.error;
  EXPECT_TRUE(past.roots.empty());

  // Connects the library to the world; the loads below go through the world and find their scenes
  // by way of it.
  library.Install(world);
  ASSERT_TRUE(world.LoadSceneNow("0"));
  EXPECT_EQ(world.GetSceneName(), "Menu");
  EXPECT_EQ(world.GetSceneIndex(), 0);
  EXPECT_NE(world.Find("MenuRoot"), nullptr);
  ASSERT_TRUE(world.LoadSceneNow("Levels/Play"));
  EXPECT_EQ(world.GetSceneIndex(), 1);
  EXPECT_NE(world.Find("PlayRoot"), nullptr);
  // Loading a scene replaces the one before it: the menu's root is gone and only the two roots of
  // Levels/Play are counted.
  EXPECT_EQ(world.Find("MenuRoot"), nullptr);
  EXPECT_EQ(world.ObjectCount(), 2u);
}

// Having no build.json is allowed and leaves the list empty with no error text, while a malformed
// one also gives an empty list but reports why.
TEST_F(SceneLibraryTest, MissingOrBrokenBuildListMeansNoIndices) {
  EXPECT_TRUE(library.BuildList().empty());
  EXPECT_EQ(library.BuildListError(), "");
  EXPECT_NE(library.Build(world, "0").error.find("no scene at build index"), std::string::npos);

  ContentFolder other;
  other.Write("build.json", R"json({"scenes": ["Menu", 3]})json");
  engine::SceneLibrary broken(other.Dir());
  engine::LogCapture log;
  // The bad entry 1, counted from zero, discards the whole list, including the valid "Menu" before
  // it, so no index can point at the wrong scene.
  EXPECT_TRUE(broken.BuildList().empty());
  EXPECT_NE(broken.BuildListError().find("content/build.json: scenes: entry 1"), std::string::npos)
      << broken.BuildListError();
  EXPECT_TRUE(log.Contains("content/build.json", engine::LogLevel::Error));
  // Asking for an index then names the file at fault.
  EXPECT_NE(broken.Build(world, "0").error.find("content/build.json"), std::string::npos);
}

// Standard JSON has no comments, so both the line and the block form have to be skipped by the
// reader.
TEST_F(SceneLibraryTest, CommentsAreAllowedInFiles) {
  SceneBuild b = MustBuild("{\n  // the player\n  \"objects\": [ /* one */ {\"name\": \"P\"} ]\n}");
  ASSERT_EQ(b.roots.size(), 1u);
  EXPECT_EQ(b.roots[0]->GetName(), "P");
}

}  // namespace
}  // namespace scenetest
