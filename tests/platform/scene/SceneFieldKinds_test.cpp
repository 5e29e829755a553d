// Screen vectors, rotations, colours, names from a set, lists of lists and content files, as
// scene files write them: each read back, copied by a spawn, and each bad form named with the
// file, the object and the field.

#include <gtest/gtest.h>

#include "platform/core/ContentRoot.h"
#include "tests/platform/scene/SceneTestKit.h"

namespace scenetest {
namespace {

using engine::AssetKind;
using engine::AssetValue;
using engine::Color;
using engine::Quat;
using engine::Value;
using engine::ValueList;
using engine::Vec2;

// Writes one field at a time into a scene holding a single TestLooks component and compares what
// comes back, or the exact error. SceneWith builds that scene for the tables of good and bad
// forms, and the good values are read through the type's field information, from the built object
// and again from a spawned copy. SetUp points the global content root at the test's folder, which
// the file path fields depend on; one test clears it to show what is still checked without it.
// References inside nested lists and object rotations have tests of their own.
class SceneFieldKindsTest : public SceneTextFixture {
 protected:
  void SetUp() override {
    SceneTextFixture::SetUp();
    // The files hold a single "x", which is enough because loading a field looks at the path and
    // whether the file exists, not at what is inside. The names cover one file for each kind of
    // asset in the load table.
    for (const char* file :
         {"ui/icon.png", "sounds/hit2.ogg", "materials/steel.json", "meshes/car.obj", "fonts/Main.ttf"}) {
      content.Write(file, "x");
    }
    // Must come before a scene is built, since path fields are looked up in this folder during the
    // build. It is a global setting, so TearDown has to clear it, or later tests would search the
    // folder of a finished test.
    engine::ContentRoot::Set(content.Dir());
    library.Install(world);
    engine::Log::SetEcho(false);
  }
  void TearDown() override {
    engine::Log::SetEcho(true);
    engine::ContentRoot::Set({});
  }

  // The json argument is spliced in as it stands, so a text value must bring its own quotes.
  // SceneWith("size", "[1, 2]") gives {"objects": [{"name": "Thing", "components": [{"type":
  // "TestLooks", "size": [1, 2]}]}]}.
  static std::string SceneWith(const std::string& field, const std::string& json) {
    return R"json({"objects": [{"name": "Thing", "components": [{"type": "TestLooks", ")json" + field + "\": " + json +
           "}]}]}";
  }
};

// A written form and the value it must load as. A field may appear in several rows, one for each
// accepted form.
struct LoadCase {
  const char* field;
  const char* json;
  Value expected;  // what the field's get gives back
};

// Makes a list of whole-number values for the expected side of grid; grid itself is a list of such
// lists, so [[1, 2], [], [3]] becomes Ints({1, 2}), an empty list and Ints({3}).
ValueList Ints(std::initializer_list<int> xs) {
  ValueList out;
  for (int x : xs) out.emplace_back(x);
  return out;
}

TEST_F(SceneFieldKindsTest, EachKindLoadsFromItsWrittenFormsAndASpawnCopiesIt) {
  // Quaternions are scaled to length 1: [1, 1, 1, 1] has length 2, so each part becomes 0.5. In
  // "#ff000080" the last pair is 0x80 = 128, an alpha of 128 / 255, while six digits give alpha 1.
  // Numbers for form count from 0 through Robot, Car, Bike, Bee, so 3 is Bee and "${2 - 1}" is
  // Car; the name is read back either way. A repeat adds its items to the list around it: i = 1
  // and 2 give [1, 10] and [2, 20], followed by [0].
  const LoadCase cases[] = {
      {"size", R"([3, "${2 * 2}"])", Value(Vec2(3, 4))},
      {"size", "[0.5, -1]", Value(Vec2(0.5f, -1))},
      {"turn", "[0, 90, 0]", Value(Quat::Euler(0, 90, 0))},
      {"turn", R"([10, "${5 * 4}", 30])", Value(Quat::Euler(10, 20, 30))},
      {"turn", "[0, 0, 0, 2]", Value(Quat(0, 0, 0, 1))},
      {"turn", "[1, 1, 1, 1]", Value(Quat(0.5f, 0.5f, 0.5f, 0.5f))},
      {"tint", R"("#ff000080")", Value(Color(1, 0, 0, 128 / 255.0f))},
      {"tint", R"("#00FFaa")", Value(Color(0, 1, 170 / 255.0f, 1))},
      {"tint", "[0.25, 0.5, 1]", Value(Color(0.25f, 0.5f, 1, 1))},
      {"tint", "[0, 0, 0, 0.5]", Value(Color(0, 0, 0, 0.5f))},
      {"form", R"("Bike")", Value("Bike")},
      {"form", "3", Value("Bee")},
      {"form", R"("${2 - 1}")", Value("Car")},
      {"forms", R"(["Car", "Robot", 2])", Value(ValueList{"Car", "Robot", "Bike"})},
      {"grid", "[[1, 2], [], [3]]", Value(ValueList{Ints({1, 2}), ValueList{}, Ints({3})})},
      {"grid", R"([{"repeat": {"var": "i", "from": 1, "to": 2}, "item": ["${i}", "${i * 10}"]}, [0]])",
       Value(ValueList{Ints({1, 10}), Ints({2, 20}), Ints({0})})},
      {"grid", R"([[{"repeat": {"var": "k", "from": 1, "to": 3}, "item": "${k * k}"}]])",
       Value(ValueList{Value(Ints({1, 4, 9}))})},
      {"palette", R"(["#000000", [1, 1, 1, 0]])", Value(ValueList{Color(0, 0, 0, 1), Color(1, 1, 1, 0)})},
      {"icon", R"("ui/icon.png")", Value(AssetValue{AssetKind::Picture, "ui/icon.png"})},
      {"icon", "null", Value(AssetValue{AssetKind::Picture, ""})},
      {"clip", R"("sounds/hit${1 + 1}.ogg")", Value(AssetValue{AssetKind::Sound, "sounds/hit2.ogg"})},
      {"material", R"("materials/steel.json")", Value(AssetValue{AssetKind::Material, "materials/steel.json"})},
      {"mesh", R"("meshes/car.obj")", Value(AssetValue{AssetKind::Mesh, "meshes/car.obj"})},
      {"font", R"("fonts/Main.ttf")", Value(AssetValue{AssetKind::Font, "fonts/Main.ttf"})},
  };
  // Fields are found by name in the type information, so one loop serves fields of different C++
  // types and compares them as Value.
  const engine::TypeInfo& type = engine::TypeInfoOf<Looks>();
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + ": " + c.json);
    engine::SceneBuild b = MustBuild(SceneWith(c.field, c.json));
    engine::GameObject* thing = Root(b, "Thing");
    ASSERT_NE(thing, nullptr);
    const engine::FieldInfo* field = type.FindField(c.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->get(*thing->FindComponent<Looks>()), c.expected);
    // Spawns from an object that b still holds, so b must stay alive until the copy is made. A
    // field that loads correctly but is skipped when copying would fail on the next line.
    engine::GameObject& copy = world.Spawn(*thing, {}, Quat::Identity());
    EXPECT_EQ(field->get(*copy.FindComponent<Looks>()), c.expected);
  }
}

TEST_F(SceneFieldKindsTest, ReferencesInListsOfListsPointIntoEachSpawnedCopy) {
  // Three ways to name a child: by path, by bare name and by index, where "Panel/#1" counts from 0
  // and so means B. The empty row and the null must keep their places, or the entries after them
  // would shift.
  content.Write("templates/Panel.json", R"json({"name": "Panel",
    "components": [{"type": "TestLooks", "rows": [["Panel/A", "B"], [], ["Panel/#1", null]]}],
    "children": [{"name": "A"}, {"name": "B"}]})json");
  // One instance keeps the template's name and one is renamed Left. In the second, "Panel/A"
  // matches no object's name in the scene any more, so it must have been tied to the template's
  // own tree.
  engine::SceneBuild b =
      MustBuild(R"json({"objects": [{"instance": "Panel"}, {"name": "Left", "instance": "Panel"}]})json");
  ASSERT_EQ(b.roots.size(), 2u);
  for (const auto& root : b.roots) {
    SCOPED_TRACE(root->GetName());
    const auto& rows = root->FindComponent<Looks>()->rows;
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[0].size(), 2u);
    // Compares addresses with this root's own child, so a reference into the other instance, or
    // into the stored template, fails even though the names agree.
    EXPECT_EQ(rows[0][0].get(), root->FindChild("A"));
    EXPECT_EQ(rows[0][1].get(), root->FindChild("B"));
    EXPECT_TRUE(rows[1].empty());
    ASSERT_EQ(rows[2].size(), 2u);
    EXPECT_EQ(rows[2][0].get(), root->FindChild("B"));
    EXPECT_EQ(rows[2][1].get(), nullptr);
  }
  std::string error;
  engine::GameObject* prototype = library.LoadTemplate(world, "Panel", error);
  ASSERT_NE(prototype, nullptr) << error;
  // Spawning takes a different path from building a scene, so the nested references are checked
  // again on the copy.
  engine::GameObject& spawned = world.Spawn(*prototype, {}, Quat::Identity());
  EXPECT_EQ(spawned.FindComponent<Looks>()->rows[0][0].get(), spawned.FindChild("A"));
  EXPECT_EQ(spawned.FindComponent<Looks>()->rows[2][0].get(), spawned.FindChild("B"));
}

TEST_F(SceneFieldKindsTest, AnObjectsRotationIsEulerAnglesOrAQuaternion) {
  struct Case {
    const char* json;
    Quat expected;
    const char* error;
  };
  // An empty error marks a row that must succeed, and expected is ignored in the others. [0, 0, 3,
  // 4] has length 5 and so becomes 0.6 and 0.8; its third number comes from an expression, which
  // must be evaluated before the length is taken.
  const Case cases[] = {
      {"[0, 90, 0]", Quat::Euler(0, 90, 0), ""},
      {R"([0, 0, "${3}", 4])", Quat(0, 0, 0.6f, 0.8f), ""},
      {"[0, 0, 0, 0]",
       {},
       "object Thing: rotation: a zero quaternion is no rotation (expects Euler angles [x, y, z] in degrees or a "
       "quaternion [x, y, z, w])"},
      {"[1, 2]", {}, "object Thing: rotation: expects Euler angles [pitch, yaw, roll] or a quaternion [x, y, z, w]"},
      {R"([0, 0, 0, "w"])", {}, "object Thing: rotation: entry 3: expects a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string scene = std::string(R"json({"objects": [{"name": "Thing", "rotation": )json") + c.json + "}]}";
    engine::SceneBuild b = library.BuildFromText(world, scene, "content/scenes/Test.json");
    // Tests the first character, which is the terminator when the row expects no error.
    if (*c.error) {
      EXPECT_EQ(b.error, std::string("content/scenes/Test.json: ") + c.error);
    } else {
      ASSERT_EQ(b.error, "");
      EXPECT_EQ(Root(b, "Thing")->GetTransform().GetLocalRotation(), c.expected);
    }
  }
}

// Shares its name with the struct in the other test file; the unnamed namespace keeps the two
// apart as long as each file is compiled by itself.
struct BadCase {
  const char* field;
  const char* json;
  const char* error;  // after "...: field NAME: "
};

TEST_F(SceneFieldKindsTest, EachBadFormIsNamedWithTheFileTheObjectAndTheField) {
  // Positions are counted from 0, and nested lists add one "entry" per level: [[1], ["x"]] fails
  // at "entry 1: entry 0". Colour channels are named by letter instead, so the 2 in [1, 2, 0] is
  // channel g. The number 4 is one past Bee, and "car" shows that names are case-sensitive. For
  // clip, "ui/icon.png" does exist, so it is refused for its ending and not for being absent.
  const BadCase cases[] = {
      {"tint", R"("#12345")", R"("#12345" is not a colour (write "#rrggbb" or "#rrggbbaa", in hex))"},
      {"tint", R"("#gg0000")", R"("#gg0000" is not a colour (write "#rrggbb" or "#rrggbbaa", in hex))"},
      {"tint", R"("red")", R"("red" is not a colour (write "#rrggbb" or "#rrggbbaa", in hex))"},
      {"tint", "[1, 0]", R"(expects a colour: "#rrggbb", "#rrggbbaa", or [r, g, b] or [r, g, b, a] from 0 to 1)"},
      {"tint", "[1, 2, 0]", "channel g is 2.0, outside 0 to 1"},
      {"tint", "[1, 1, 1, -0.5]", "channel a is -0.5, outside 0 to 1"},
      {"palette", R"(["#000000", "#00"])",
       R"(entry 1: "#00" is not a colour (write "#rrggbb" or "#rrggbbaa", in hex))"},
      {"size", "[1, 2, 3]", "expects [x, y]"},
      {"size", R"("big")", "expects [x, y]"},
      {"size", R"([1, "${1 / 0}"])", "entry 1: expression \"1 / 0\": division by zero"},
      {"turn", "[1, 2]", "expects Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]"},
      {"turn", "[1, 2, 3, 4, 5]", "expects Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]"},
      {"turn", "[0, 0, 0, 0]",
       "a zero quaternion is no rotation (expects Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w])"},
      {"form", R"("Plane")", R"(unknown name "Plane" (expects one of Robot, Car, Bike, Bee))"},
      {"form", R"("car")", R"(unknown name "car" (expects one of Robot, Car, Bike, Bee))"},
      {"form", "4", "4 is not the number of a name (expects one of Robot, Car, Bike, Bee)"},
      {"form", "[1]", "expects one of Robot, Car, Bike, Bee"},
      {"forms", R"(["Car", "Jet"])", R"(entry 1: unknown name "Jet" (expects one of Robot, Car, Bike, Bee))"},
      {"grid", R"([[1], ["x"]])", "entry 1: entry 0: expects a whole number"},
      {"grid", "[1]", "entry 0: expects a list [...]"},
      {"grid", "[[[1]]]", "entry 0: entry 0: expects a whole number"},
      {"rows", R"([["Nobody"]])", R"(entry 0: entry 0: no object named "Nobody" in this file)"},
      {"icon", R"("ui/missing.png")", R"(no file "ui/missing.png" in the content folder)"},
      {"icon", R"("../secret.png")", R"("../secret.png": a path that leaves the content folder (".."))"},
      {"icon", R"("/etc/icon.png")",
       R"("/etc/icon.png": an absolute path; content paths are relative to the content folder)"},
      {"icon", R"("ui/icon.bmp")", R"("ui/icon.bmp" is not a picture (expects .png, .jpg or .jpeg))"},
      {"clip", R"("ui/icon.png")", R"("ui/icon.png" is not a sound clip (expects .wav or .ogg))"},
      {"font", R"("fonts/Main.woff")", R"("fonts/Main.woff" is not a font (expects .ttf or .otf))"},
      {"icon", "3", "expects the path of a picture in the content folder, or null"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + ": " + c.json);
    engine::SceneBuild b = library.BuildFromText(world, SceneWith(c.field, c.json), "content/scenes/Test.json");
    // Compared whole, unlike the fragments in the scene error tests, so a second message or any
    // change of wording shows up here.
    EXPECT_EQ(b.error, std::string("content/scenes/Test.json: object Thing: component TestLooks: field ") + c.field +
                           ": " + c.error);
    EXPECT_TRUE(b.roots.empty());
  }
}

TEST_F(SceneFieldKindsTest, AMissingFileInATemplateNamesTheTemplateFileToo) {
  // ui/badge.png is not among the files SetUp writes, so the path is well formed and fails just at
  // the lookup.
  content.Write("templates/Badge.json",
                R"json({"name": "Badge", "components": [{"type": "TestLooks", "icon": "ui/badge.png"}]})json");
  engine::SceneBuild b = library.BuildFromText(world, R"json({"objects": [{"name": "Hud", "instance": "Badge"}]})json",
                                               "content/scenes/Hud.json");
  // The message leads from the scene to the cause: the object as the scene names it, Hud, then the
  // template's file and the object by its name in there, Badge. Both are needed, as the path to
  // correct is in the template and not in the scene.
  EXPECT_EQ(
      b.error,
      "content/scenes/Hud.json: object Hud: instance Badge: content/templates/Badge.json: object Badge: component "
      "TestLooks: field icon: no file \"ui/badge.png\" in the content folder");
}

TEST_F(SceneFieldKindsTest, WithoutAContentFolderPathsAreCheckedButNotLookedFor) {
  // Undoes the folder set in SetUp, leaving the loader with no place to look for files.
  engine::ContentRoot::Set({});
  // The same path is an error in the table of bad forms, where a content folder is set; here it
  // must pass, since its absence cannot be known.
  EXPECT_EQ(library.BuildFromText(world, SceneWith("icon", R"("ui/missing.png")"), "content/scenes/Test.json").error,
            "");
  // This rule needs no folder, as it follows from the text alone: a goes down one level, the first
  // ".." returns to the start and the second leaves it.
  EXPECT_EQ(library.BuildFromText(world, SceneWith("icon", R"("a/../../b.png")"), "content/scenes/Test.json").error,
            "content/scenes/Test.json: object Thing: component TestLooks: field icon: \"a/../../b.png\": a path that "
            "leaves the content folder (\"..\")");
}

}  // namespace
}  // namespace scenetest
