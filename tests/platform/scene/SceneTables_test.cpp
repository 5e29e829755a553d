// Content written once: tables in content/defs read by ${} and repeat, repeats over rows with a
// condition, template parameters with defaults, and an instance's overrides inside its copy.

#include <gtest/gtest.h>

#include "platform/scene/SceneLibrary.h"
#include "tests/platform/scene/SceneTestKit.h"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::SceneBuild;

// Checks that scene content can draw on tables kept in content/defs, where a file's name without
// its extension is the name expressions use for it. The fixture writes two tables before each
// test, robots with two rows and levels with three. Scenes then read them through expressions,
// repeat over their rows, or pass their values to template parameters. The later tests cover
// overrides inside an instance's copy and the messages for faulty input, where a failed build must
// return no roots.
class SceneTables : public SceneTextFixture {
 protected:
  // The base SetUp comes first because it registers the component types these scenes name and
  // clears the callback counts. Tables are written here, before a test makes its first build.
  void SetUp() override {
    SceneTextFixture::SetUp();
    content.Write("defs/robots.json", R"([
      {"name": "Robot1", "color": "#c8322d", "price": 0},
      {"name": "Robot2", "color": "#2f7be0", "price": 500}])");
    content.Write("defs/levels.json", R"([
      {"number": 1, "story": false, "enemies": 5}, {"number": 2, "story": true, "enemies": 6},
      {"number": 3, "story": false, "enemies": 7}])");
  }
  // The object must exist and carry a Marker, as neither is checked; LooksOf asks the same for
  // Looks.
  static const Marker& MarkerOf(const GameObject* o) { return *o->FindComponent<Marker>(); }
  static const Looks& LooksOf(const GameObject* o) { return *o->FindComponent<Looks>(); }
};

// A row is picked by zero-based index, or by the text in its "name" column as in robots.Robot1.
TEST_F(SceneTables, ExpressionsReadTablesByIndexAndByName) {
  SceneBuild b = MustBuild(R"({"objects": [
    {"name": "A", "components": [{"type": "TestAllKinds", "count": "${robots[1].price}", "label": "${robots.Robot1.color}"}]},
    {"name": "B${levels[2].enemies * 2}", "components": [{"type": "TestLooks", "tint": "${robots[1].color}"}]},
    {"name": "C", "components": [{"type": "TestMarker", "id": "${levels[1].story && robots[0].price == 0}"}]}
  ]})");
  EXPECT_EQ(Root(b, "A")->FindComponent<AllKinds>()->count, 500);
  EXPECT_EQ(Root(b, "A")->FindComponent<AllKinds>()->label, "#c8322d");
  // levels[2] is the third row with 7 enemies, and 7 * 2 makes the name B14.
  ASSERT_NE(Root(b, "B14"), nullptr);
  // The last two hex digits of #2f7be0 are the blue channel: 0xe0 is 224, and 224 / 255 is about
  // 0.878.
  EXPECT_NEAR(LooksOf(Root(b, "B14")).tint.b, 0xe0 / 255.0f, 1e-3f);
  // Logic yields a number: the second level has story set and the first robot costs 0, so the
  // whole condition is 1.
  EXPECT_EQ(MarkerOf(Root(b, "C")).id, 1);
}

// "over" takes a table's name, an expression giving a table, or a list written in place. The
// variable holds the whole row, or the plain entry when the list has no columns.
TEST_F(SceneTables, RepeatGoesOverRowsAndSkipsWhereItsConditionIsZero) {
  SceneBuild b = MustBuild(R"({"objects": [
    {"repeat": {"var": "level", "over": "levels", "when": "${!level.story}"},
     "object": {"name": "Level${level.number}", "components": [{"type": "TestMarker", "id": "${level.enemies}"}]}},
    {"repeat": {"var": "i", "from": 1, "to": 6, "when": "${i % 2 == 0 && i != 4}"}, "object": {"name": "Even${i}"}},
    {"name": "Prices", "components": [{"type": "TestAllKinds",
      "numbers": {"repeat": {"var": "r", "over": "${robots}"}, "item": "${r.price}"},
      "texts": {"repeat": {"var": "w", "over": ["a", "b", "c"], "when": "${w != 'b'}"}, "item": "${w}"}}]}
  ]})");
  // The condition drops level 2, whose story is true; of 1 to 6 it keeps the even numbers except
  // 4.
  ASSERT_EQ(b.roots.size(), 5u);  // Level1, Level3, Even2, Even6, Prices
  EXPECT_EQ(MarkerOf(Root(b, "Level1")).id, 5);
  EXPECT_EQ(MarkerOf(Root(b, "Level3")).id, 7);
  EXPECT_EQ(Root(b, "Level2"), nullptr);
  EXPECT_NE(Root(b, "Even2"), nullptr);
  EXPECT_NE(Root(b, "Even6"), nullptr);
  const AllKinds& prices = *Root(b, "Prices")->FindComponent<AllKinds>();
  // Without a condition each row gives one item, in table order.
  EXPECT_EQ(std::vector<int>(prices.numbers.begin(), prices.numbers.end()), (std::vector<int>{0, 500}));
  EXPECT_EQ(std::vector<std::string>(prices.texts.begin(), prices.texts.end()), (std::vector<std::string>{"a", "c"}));
}

// The template declares its parameters with defaults, and whoever uses it may replace some of
// them. Values come from an instance's "params" or, for a template field, from the object form
// with "template" and "params".
TEST_F(SceneTables, TemplateParametersTakeTheInstancesValueOrTheDefault) {
  content.Write("templates/Bullet.json", R"({"name": "Bullet", "params": {"color": "#ffffff", "damage": 10},
    "components": [{"type": "TestLooks", "tint": "${color}"}, {"type": "TestMarker", "id": "${damage}"}]})");
  SceneBuild b = MustBuild(R"({"objects": [
    {"name": "Plain", "instance": "Bullet"},
    {"repeat": {"var": "r", "over": "robots"},
     "object": {"name": "Shot${r.name}", "instance": "Bullet", "params": {"color": "${r.color}"}}},
    {"name": "Gun", "components": [{"type": "TestAllKinds",
      "spawn": {"template": "Bullet", "params": {"damage": 25}},
      "templates": {"repeat": {"var": "r", "over": "robots"}, "item": {"template": "Bullet", "params": {"color": "${r.color}"}}}}]}
  ]})");
  EXPECT_NEAR(LooksOf(Root(b, "Plain")).tint.r, 1.0f, 1e-3f);
  // Plain passes nothing, so damage keeps its default of 10 and the colour stays white.
  EXPECT_EQ(MarkerOf(Root(b, "Plain")).id, 10);
  EXPECT_NEAR(LooksOf(Root(b, "ShotRobot1")).tint.r, 0xc8 / 255.0f, 1e-3f);
  EXPECT_NEAR(LooksOf(Root(b, "ShotRobot2")).tint.b, 0xe0 / 255.0f, 1e-3f);
  const AllKinds& gun = *Root(b, "Gun")->FindComponent<AllKinds>();
  ASSERT_TRUE(gun.spawn);
  // Damage 25 goes into the prototype this field points at, while Plain above still has 10, so
  // different values need separate prototypes.
  EXPECT_EQ(gun.spawn.prototype->FindComponent<Marker>()->id, 25);
  ASSERT_EQ(gun.templates.size(), 2u);
  EXPECT_NEAR(gun.templates[1].prototype->FindComponent<Looks>()->tint.b, 0xe0 / 255.0f, 1e-3f);
  // One prototype per set of values, shared by every use of it.
  EXPECT_EQ(gun.templates[0].prototype.get(), world.FindTemplate(R"(Bullet{"color":"#c8322d"})"));
}

// A key in "with" is a child path, then a component type and field joined by a dot. Without a
// path, as in "TestMarker.id", it means the root of the copy.
TEST_F(SceneTables, AnInstanceSetsFieldsInsideItsCopy) {
  content.Write("templates/Car.json", R"({"name": "Car",
    "components": [{"type": "TestMarker", "id": 1}],
    "children": [{"name": "Chassis", "children": [{"name": "Shape", "components": [{"type": "TestLooks", "tint": "#000000"}]}]}]})");
  SceneBuild b = MustBuild(R"({"objects": [
    {"name": "Red", "instance": "Car", "with": {"Chassis/Shape/TestLooks.tint": "#c8322d", "TestMarker.id": 7}},
    {"name": "Plain", "instance": "Car"}
  ]})");
  // The first two hex digits of #c8322d are red: 0xc8 is 200, and 200 / 255 is about 0.784.
  EXPECT_NEAR(LooksOf(At(b, "Red/Chassis/Shape")).tint.r, 0xc8 / 255.0f, 1e-3f);
  EXPECT_EQ(MarkerOf(Root(b, "Red")).id, 7);
  EXPECT_EQ(LooksOf(At(b, "Plain/Chassis/Shape")).tint.r, 0.0f);  // the template itself is untouched
  EXPECT_EQ(MarkerOf(Root(b, "Plain")).id, 1);
}

TEST_F(SceneTables, FaultsNameTheFileTheObjectAndWhatIsWrong) {
  content.Write("templates/Bullet.json", R"({"name": "Bullet", "params": {"color": "#ffffff"}})");
  content.Write("templates/Car.json", R"({"name": "Car", "children": [{"name": "Chassis"}]})");
  // error is a fragment that the full message must contain, so wording around it may change
  // without breaking the case.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"objects": [{"name": "A", "instance": "Bullet", "params": {"colour": "#000000"}}]})",
       "no parameter \"colour\" (did you mean \"color\"?)"},
      {R"({"objects": [{"name": "A", "instance": "Car", "with": {"Wheel/TestLooks.tint": "#000000"}}]})",
       "object A: with \"Wheel/TestLooks.tint\": the copy has no child \"Wheel\""},
      {R"({"objects": [{"name": "A", "instance": "Car", "with": {"Chassis/TestLooks.tint": "#000000"}}]})",
       "has no component \"TestLooks\""},
      {R"({"objects": [{"name": "A", "with": {"TestMarker.id": 1}}]})", "with: only an instance"},
      {R"({"objects": [{"name": "A", "params": {"x": 1}}]})", "params: only a template's root"},
      {R"({"objects": [{"name": "${robots[5].name}"}]})", "entry 5 is past the table's 2"},
      {R"({"objects": [{"name": "${robots.Robot9.name}"}]})", "no \"Robot9\" in the table"},
      {R"({"objects": [{"repeat": {"var": "r", "over": "${robots[0].price}"}, "object": {"name": "X"}}]})",
       "repeat: over: expects a list of rows"},
      {R"({"objects": [{"repeat": {"var": "i", "from": 1, "to": 2, "when": "${robots}"}, "object": {"name": "X"}}]})",
       "repeat: when: expression \"robots\": expects a number, not a table"},
      {R"({"objects": [{"repeat": {"var": "robots", "from": 1, "to": 2}, "object": {"name": "X"}}]})",
       "already the variable of an outer repeat or a table"},
  };
  // Each case must also name the scene file it was built from, and must leave no roots, so a
  // caller never receives half a scene.
  for (const Case& c : cases) {
    SceneBuild b = library.BuildFromText(world, c.json, "content/scenes/Test.json");
    EXPECT_NE(b.error.find(c.error), std::string::npos) << c.json << "\n" << b.error;
    EXPECT_NE(b.error.find("content/scenes/Test.json"), std::string::npos) << b.error;
    EXPECT_TRUE(b.roots.empty());
  }
}

// The scene uses no table at all and still fails, so faults in content/defs surface on any build
// and not only where the table is read.
TEST_F(SceneTables, ABrokenTableStopsEveryLoadAndSaysWhich) {
  // The repeated key is an error; neither value silently wins.
  content.Write("defs/forms.json", R"({"Robot": 0, "Robot": 1})");
  SceneBuild b = library.BuildFromText(world, R"({"objects": [{"name": "A"}]})", "content/scenes/Test.json");
  EXPECT_NE(b.error.find("content/defs/forms.json: line 1: key \"Robot\" appears twice"), std::string::npos) << b.error;
  EXPECT_TRUE(b.roots.empty());
}

}  // namespace
}  // namespace scenetest
