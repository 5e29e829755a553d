// Scene files that must not build: every fault names the file, the object and the field, and
// nothing of the bad scene reaches the world. Names from data never leave the content folder,
// and no input, however mangled, makes the loader throw or crash.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "platform/scene/SceneLibrary.h"
#include "tests/platform/scene/SceneTestKit.h"

namespace scenetest {
namespace {

using engine::SceneBuild;

// Runs malformed scene text through the loader and checks the error wording, the empty result and
// the untouched world. SetUp writes a small set of good and broken files and installs the library
// into the world, so each test adds just the files it needs. The table from BadCases goes through
// scenes/Bad.json on disk, once by library.Build and once by world.LoadSceneNow, while other tests
// hand text straight to BuildFromText with a path that serves as the name in messages. The last
// test damages one valid scene thousands of times and accepts either outcome, as long as a
// reported error comes with no roots.
class SceneErrorsTest : public SceneTextFixture {
 protected:
  void SetUp() override {
    SceneTextFixture::SetUp();
    content.Write("scenes/Good.json",
                  R"json({"objects": [{"name": "Keeper", "components": [{"type": "TestMarker"}]}]})json");
    content.Write("templates/Fine.json", R"json({"name": "Fine", "components": [{"type": "TestMarker"}]})json");
    // BrokenT parses as JSON but gives the whole-number field id a text, so the fault lies in a
    // child's component inside the template. An instance of it must therefore report two chains:
    // where the scene uses the template, then where the template itself is wrong.
    content.Write(
        "templates/BrokenT.json",
        R"json({"name": "BrokenT", "children": [{"name": "Part", "components": [{"type": "TestMarker", "id": "x"}]}]})json");
    // LoopA and LoopB instance each other, so following either one leads back to it. The cycle
    // case enters at LoopA, which is why it expects the chain LoopA -> LoopB -> LoopA; entering at
    // LoopB would print another order.
    content.Write("templates/LoopA.json", R"json({"name": "A", "children": [{"instance": "LoopB"}]})json");
    content.Write("templates/LoopB.json", R"json({"name": "B", "children": [{"instance": "LoopA"}]})json");
    content.Write("templates/BadJson.json", "{\"name\": \"T\",\n \"tag\": }");
    library.Install(world);
    // The echo switch is set on the Log class and not on this fixture, so it outlives the test.
    // The tests here provoke errors on purpose, and TearDown has to turn the echo on again or
    // later tests would run without it.
    engine::Log::SetEcho(false);
  }
  // Sets the echo to true outright instead of restoring a remembered value, so a test that wants
  // it off must switch it off in its own SetUp.
  void TearDown() override { engine::Log::SetEcho(true); }
};

// Builds a chain of objects, each the sole child of the one before, the innermost with an empty
// children list. Nest(2) gives {"objects": [{"name": "N", "children": [{"name": "N", "children":
// []}]}]}. Each level costs two brackets, so Nest(70) reaches 142 levels of JSON: past the limit
// of 64 objects but below the 256 bracket levels, which keeps the two depth limits apart in the
// tests.
std::string Nest(int levels) {
  std::string s = R"json({"objects": [)json";
  for (int i = 0; i < levels; ++i) s += R"json({"name": "N", "children": [)json";
  // Closes exactly as many levels as were opened; the pair added on return closes the outer
  // objects list and the file's own brace.
  for (int i = 0; i < levels; ++i) s += "]}";
  return s + "]}";
}

// One row of the table of faults. A row carries fragments instead of a whole message, so wording
// outside the fragments can change without touching the table.
struct BadCase {
  // Shown by SCOPED_TRACE when a check fails, since the rows share one test body and a failing
  // line number alone would not tell them apart.
  const char* what;
  // Held as a std::string because some rows are put together at run time, by withFields, Nest or
  // repeated brackets.
  std::string scene;
  // The fragments are searched for separately, so their order in the message is not checked. A row
  // uses two where the text between them is left open, as "index past the children" does.
  std::vector<std::string> expected;  // each must appear in the error
};

// Builds the table anew on each call. Fragments may leave out the file name, since the test checks
// that prefix for each row on its own; the broken template row spells it out to pin the whole
// chain of files.
std::vector<BadCase> BadCases() {
  // A scene around one object "A" with the all-kinds component, plus a marker "M".
  auto withFields = [](const std::string& fields) {
    // The text is spliced in right after the type, so it must be one or more "key": value pairs
    // without a trailing comma. The neighbours matter to the rows: Robots has one child and no
    // TestMarker, M carries the marker that bindings call, and the two objects named Twin make a
    // bare "Twin" ambiguous. Adding a child to Robots would change the "(1 child)" message.
    return R"json({"objects": [{"name": "Robots", "children": [{"name": "Robot1", "components": [{"type": "TestAllKinds", )json" +
           fields +
           R"json(}]}]}, {"name": "M", "components": [{"type": "TestMarker"}]}, {"name": "Twin"}, {"name": "Twin"}]})json";
  };
  // Common start of the messages for withFields rows. It holds the full path Robots/Robot1, so
  // these rows also check that a nested object is named from its root and not by its own name
  // alone.
  const std::string field = "object Robots/Robot1: component TestAllKinds: field ";
  // Numeric rows sit just beyond a boundary: 99999999999 is above the 32-bit maximum 2147483647,
  // and -1e39 and 1e300 are ordinary doubles beyond the float range of about 3.4e38. The repeat
  // rows separate two limits: 1 to 1000000 is too long by itself, while 1000 times 1000 passes the
  // check on a single repeat and must be stopped by the running total of 100000 objects. The list
  // row does the same with 10000 times 10000 entries.
  return {
      {"broken JSON", "{\n  \"objects\": [\n    {\"name\": \"A\",, }\n  ]\n}", {"parse error at line 3, column"}},
      {"not an object", "[1, 2]", {"expects {\"objects\""}},
      {"unknown top key", R"json({"objects": [], "object": 1})json", {"unknown key \"object\""}},
      {"no objects", R"json({})json", {"missing \"objects\""}},
      {"objects not a list", R"json({"objects": {"name": "A"}})json", {"objects: expects a list"}},
      {"object not an object", R"json({"objects": [3]})json", {"object #0: expects an object"}},
      {"name missing",
       R"json({"objects": [{"name": "P", "children": [{"name": "Q"}, {"tag": "T"}]}]})json",
       {"object P/#1: name: missing"}},
      {"name not text", R"json({"objects": [{"name": 5}]})json", {"object #0: name: expects a text"}},
      {"name with slash",
       R"json({"objects": [{"name": "A/B"}]})json",
       {"object #0: name: expects a text without \"/\""}},
      {"misspelled object key",
       R"json({"objects": [{"name": "A", "posiiton": [0, 0, 0]}]})json",
       {"object A: unknown key \"posiiton\" (did you mean \"position\"?)"}},
      {"short position",
       R"json({"objects": [{"name": "A", "position": [0, 0]}]})json",
       {"object A: position: expects [x, y, z]"}},
      {"rotation of texts",
       R"json({"objects": [{"name": "A", "rotation": [0, "up", 0]}]})json",
       {"object A: rotation: expects [x, y, z] (y:"}},
      {"active not a flag",
       R"json({"objects": [{"name": "A", "active": "yes"}]})json",
       {"object A: active: expects true or false"}},
      {"children not a list",
       R"json({"objects": [{"name": "A", "children": {}}]})json",
       {"object A: children: expects a list"}},
      {"unknown component type",
       R"json({"objects": [{"name": "Robots", "children": [{"name": "Robot1", "components": [{"type": "TestMarkr"}]}]}]})json",
       {"object Robots/Robot1: component \"TestMarkr\": unknown component type (did you mean \"TestMarker\"?)"}},
      {"component without type",
       R"json({"objects": [{"name": "A", "components": [{"id": 1}]}]})json",
       {"object A: component #0: expects {\"type\""}},
      {"misspelled field",
       R"json({"objects": [{"name": "A", "components": [{"type": "TestMarker", "idd": 3}]}]})json",
       {"object A: component TestMarker: unknown field \"idd\" (did you mean \"id\"?)"}},
      {"enabled not a flag",
       R"json({"objects": [{"name": "A", "components": [{"type": "TestMarker", "enabled": 1}]}]})json",
       {"object A: component TestMarker: enabled: expects true or false"}},
      {"float given text", withFields(R"json("speed": "fast")json"), {field + "speed: expects a number"}},
      {"int given text", withFields(R"json("count": "three")json"), {field + "count: expects a whole number"}},
      {"int given fraction", withFields(R"json("count": 1.5)json"), {field + "count: expects a whole number"}},
      {"int out of range", withFields(R"json("count": 99999999999)json"), {field + "count: number out of range"}},
      {"number past a float", withFields(R"json("speed": 1e300)json"), {field + "speed: number out of range"}},
      {"vector past a float",
       withFields(R"json("offset": [0, -1e39, 0])json"),
       {field + "offset: expects [x, y, z] (y: number out of range)"}},
      {"bool given number", withFields(R"json("flag": 1)json"), {field + "flag: expects true or false"}},
      {"text given number", withFields(R"json("label": 3)json"), {field + "label: expects a text"}},
      {"vector too short", withFields(R"json("offset": [1, 2])json"), {field + "offset: expects [x, y, z]"}},
      {"reference to nobody",
       withFields(R"json("target": "Nobody")json"),
       {field + "target: no object named \"Nobody\""}},
      {"reference ambiguous",
       withFields(R"json("target": "Twin")json"),
       {field + "target: 2 objects are named \"Twin\""}},
      {"path to missing child",
       withFields(R"json("target": "Robots/Robot2")json"),
       {field + "target: no object \"Robots/Robot2\" in this file: Robots has no child \"Robot2\""}},
      {"path to missing root",
       withFields(R"json("target": "Robotz/Robot1")json"),
       {field + "target: no root object named \"Robotz\""}},
      {"index past the children",
       withFields(R"json("target": "Robots/#5")json"),
       {field + "target:", "has no child #5 (1 child)"}},
      {"empty reference", withFields(R"json("target": "")json"), {field + "target: an empty reference"}},
      {"reference not text", withFields(R"json("target": 5)json"), {field + "target: expects a reference"}},
      {"component ref without the component",
       withFields(R"json("marker": "Robots")json"),
       {field + "marker: object Robots has no TestMarker"}},
      {"list entry wrong",
       withFields(R"json("markers": ["M", "Robots"])json"),
       {field + "markers: entry 1: object Robots has no TestMarker"}},
      {"list not a list", withFields(R"json("numbers": 5)json"), {field + "numbers: expects a list"}},
      {"list entry of wrong kind",
       withFields(R"json("texts": ["a", ["b"]])json"),
       {field + "texts: entry 1: expects a text"}},
      {"missing template",
       withFields(R"json("spawn": "NoSuch")json"),
       {field + "spawn: template NoSuch: content/templates/NoSuch.json: no such file"}},
      {"template name escaping",
       withFields(R"json("spawn": "../scenes/Good")json"),
       {field + "spawn:", "is not a plain name"}},
      {"template of bad JSON",
       withFields(R"json("spawn": "BadJson")json"),
       {field + "spawn: template BadJson: content/templates/BadJson.json: parse error at line 2"}},
      {"broken template instance",
       R"json({"objects": [{"name": "Holder", "children": [{"instance": "BrokenT", "name": "X"}]}]})json",
       {"content/scenes/Bad.json: object Holder/X: instance BrokenT: content/templates/BrokenT.json: object "
        "BrokenT/Part: component TestMarker: field id: expects a whole number"}},
      {"template cycle",
       R"json({"objects": [{"instance": "LoopA"}]})json",
       {"contains itself (LoopA -> LoopB -> LoopA)"}},
      {"instance name not text", R"json({"objects": [{"instance": 3}]})json", {"object #0: instance: expects a text"}},
      {"unknown operation",
       withFields(R"json("onHit": {"target": "M", "call": "Jump"})json"),
       {field + "onHit: call: M has no component with an operation \"Jump\""}},
      {"operation on another class",
       withFields(R"json("onHit": {"target": "M", "call": "TestOther.Ping"})json"),
       {field + "onHit: call: M has no TestOther with an operation \"Ping\""}},
      {"missing argument",
       withFields(R"json("onHit": {"target": "M", "call": "SetId"})json"),
       {field + "onHit: arg: SetId takes a whole number"}},
      {"argument of wrong kind",
       withFields(R"json("onHit": {"target": "M", "call": "SetId", "arg": "x"})json"),
       {field + "onHit: arg: SetId takes a whole number"}},
      {"text argument given a number",
       withFields(R"json("calls": [{"target": "M", "call": "Say", "arg": 3}])json"),
       {field + "calls: entry 0: arg: Say takes a text"}},
      {"argument to none",
       withFields(R"json("onHit": {"target": "M", "call": "Ping", "arg": 1})json"),
       {field + "onHit: arg: Ping takes no argument"}},
      {"binding key misspelled",
       withFields(R"json("onHit": {"target": "M", "call": "Ping", "args": 1})json"),
       {field + "onHit: unknown key \"args\""}},
      {"binding target missing",
       withFields(R"json("onHit": {"target": "Nobody", "call": "Ping"})json"),
       {field + "onHit: target: no object named \"Nobody\""}},
      {"unknown loop variable",
       R"json({"objects": [{"repeat": {"var": "i", "from": 1, "to": 2}, "object": {"name": "R${j}"}}]})json",
       {"object #0: name: expression \"j\": no loop variable named \"j\""}},
      {"division by zero in a field",
       R"json({"objects": [{"repeat": {"var": "i", "from": 1, "to": 2}, "object": {"name": "R${i}", "components": [{"type": "TestMarker", "id": "${i / 0}"}]}}]})json",
       {"object R1: component TestMarker: field id: expression \"i / 0\": division by zero"}},
      {"unclosed expression",
       R"json({"objects": [{"name": "R${1"}]})json",
       {"object #0: name: \"${\" without a closing \"}\""}},
      {"repeat too long",
       R"json({"objects": [{"repeat": {"var": "i", "from": 1, "to": 1000000}, "object": {"name": "R"}}]})json",
       {"object #0: repeat: from 1 to 1000000 makes more than 100000 copies"}},
      {"repeats multiplying past the object limit",
       R"json({"objects": [{"repeat": {"var": "a", "from": 1, "to": 1000}, "object": {"repeat": {"var": "b", "from": 1, "to": 1000},
          "object": {"name": "R"}}}]})json",
       {"the file makes more than 100000 objects"}},
      {"list repeats multiplying past the limit",
       withFields(
           R"json("numbers": {"repeat": {"var": "a", "from": 1, "to": 10000}, "item": {"repeat": {"var": "b", "from": 1, "to": 10000}, "item": 1}})json"),
       {"repeat steps and list entries"}},
      {"repeat variable reused",
       R"json({"objects": [{"repeat": {"var": "i", "from": 1, "to": 2}, "object": {"repeat": {"var": "i", "from": 1, "to": 2}, "object": {"name": "R"}}}]})json",
       {"object #0: repeat: var: \"i\" is already the variable of an outer repeat"}},
      {"repeat without bound",
       R"json({"objects": [{"repeat": {"var": "i", "from": 1}, "object": {"name": "R"}}]})json",
       {"object #0: repeat: expects {\"repeat\""}},
      {"repeat with stray key",
       R"json({"objects": [{"repeat": {"var": "i", "from": 1, "to": 2}, "objects": {"name": "R"}}]})json",
       {"object #0: repeat: unknown key \"objects\""}},
      {"repeat bound not a number",
       R"json({"objects": [{"repeat": {"var": "i", "from": 1, "to": "four"}, "object": {"name": "R"}}]})json",
       {"object #0: repeat: to: expects a whole number"}},
      {"deep brackets", std::string(300, '[') + std::string(300, ']'), {"nested deeper than 256 levels"}},
      {"deep objects", Nest(70), {"objects nest deeper than 64 levels"}},
  };
}

// Each bad scene is tried against a world that already holds a good one, because a failed load has
// to leave something behind to be compared. All rows share that world, so a leftover from one row
// would also upset the counts in the rows after it.
TEST_F(SceneErrorsTest, BadFilesNameFileObjectAndFieldAndLeaveTheSceneAsItWas) {
  // An ASSERT, since without Good in place the later comparisons would have no meaning.
  ASSERT_TRUE(world.LoadSceneNow("Good"));
  const std::size_t objects = world.ObjectCount();
  // Read after Good has loaded, so whatever its own component added is already part of the
  // baseline and any later rise comes from a bad scene.
  const int created = Callbacks::created;
  ASSERT_EQ(objects, 1u);
  for (const BadCase& c : BadCases()) {
    SCOPED_TRACE(c.what);
    // The same path is overwritten in each round, so the test relies on Build and LoadSceneNow
    // reading the file afresh; a cached result would show the message of an earlier row.
    content.Write("scenes/Bad.json", c.scene);
    SceneBuild b = library.Build(world, "Bad");
    EXPECT_TRUE(b.roots.empty());
    // Searching backwards from position 0 can match nowhere but at the start, so this is a "begins
    // with" check: a message that mentions the file further on does not pass.
    EXPECT_EQ(b.error.rfind("content/scenes/Bad.json: ", 0), 0u) << b.error;
    for (const std::string& e : c.expected) EXPECT_NE(b.error.find(e), std::string::npos) << b.error;

    // The second route, through the world. Build hands back roots and an error for the caller to
    // handle, while this call would replace the running scene, so it is the one that must give up
    // before Good is removed.
    EXPECT_FALSE(world.LoadSceneNow("Bad"));
    EXPECT_EQ(world.ObjectCount(), objects);
    EXPECT_EQ(world.GetSceneName(), "Good");
    // The count and the scene name would also hold if Keeper had been swapped for another object,
    // so the object itself is looked up.
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_EQ(Callbacks::created, created);  // nothing of the bad scene ever fired
  }
}

// With no file there is no object or field to name, so the message is compared whole: path and
// reason, nothing more.
TEST_F(SceneErrorsTest, MissingSceneFileIsNamed) {
  SceneBuild b = library.Build(world, "Nope");
  EXPECT_EQ(b.error, "content/scenes/Nope.json: no such file");
  EXPECT_TRUE(b.roots.empty());
  EXPECT_FALSE(world.LoadSceneNow("Nope"));
}

// Three faults in one text: two in object A, at object and component level, and one in object B.
// The loader must go on after a fault, within an object as well as to its next sibling, and start
// each report with the file and object so it can be read alone.
TEST_F(SceneErrorsTest, SeveralFaultsAreReportedTogether) {
  // No file of this name is written; the path passed with the text is what the messages use as the
  // file name.
  SceneBuild b = library.BuildFromText(world, R"json({"objects": [
    {"name": "A", "position": [0, 0], "components": [{"type": "TestMarker", "idd": 1}]},
    {"name": "B", "components": [{"type": "Nope"}]}]})json",
                                       "content/scenes/Two.json");
  EXPECT_NE(b.error.find("content/scenes/Two.json: object A: position"), std::string::npos) << b.error;
  EXPECT_NE(b.error.find("content/scenes/Two.json: object A: component TestMarker: unknown field \"idd\""),
            std::string::npos);
  EXPECT_NE(b.error.find("content/scenes/Two.json: object B: component \"Nope\""), std::string::npos);
}

// The repeat makes five instances, T1 to T5, of one broken template. Reporting per instance would
// repeat the same fault five times, so the failure has to be remembered across the build.
TEST_F(SceneErrorsTest, AFailedTemplateIsReportedOnceAndNotStored) {
  SceneBuild b = library.BuildFromText(world, R"json({"objects": [
    {"repeat": {"var": "i", "from": 1, "to": 5}, "object": {"instance": "BrokenT", "name": "T${i}"}}]})json",
                                       "content/scenes/Many.json");
  // Counts how often the template's file name occurs in the whole error text. Each search resumes
  // one character after the previous match, so the loop moves forward and ends at npos.
  std::size_t count = 0;
  for (std::size_t at = b.error.find("BrokenT.json"); at != std::string::npos;
       at = b.error.find("BrokenT.json", at + 1))
    ++count;
  EXPECT_EQ(count, 1u) << b.error;
  // A failed template must not be found by name afterwards, or a later spawn could copy a
  // prototype that was built in part.
  EXPECT_EQ(world.FindTemplate("BrokenT"), nullptr);
}

// Checks the name rule itself, then the two loaders that take a name. The bait files are real, so
// a refusal cannot be mistaken for a file that happens to be absent.
TEST_F(SceneErrorsTest, NamesFromDataStayInsideTheContentFolder) {
  // Files a name could reach if it were allowed out.
  std::ofstream(content.Root() / "outside.json") << R"json({"name": "Escaped"})json";
  // Reached from the templates folder by "../scenes/inner", one of the names below: a step that
  // stays among the content files is still refused, because a name may not climb at all.
  content.Write("scenes/inner.json", R"json({"name": "Escaped"})json");
  // Each name breaks the rule in its own way: parent steps at the front or in the middle, a
  // leading slash, an empty or "." segment, a trailing slash, a backslash, a space, a newline or a
  // tilde. "./Fine" and "Fine.json/.." lean on a template that exists, so it is the form of the
  // name that is judged and not what it might lead to.
  const char* bad[] = {
      "../outside", "../../outside", "/etc/passwd", "a/../../outside", "..",    "../scenes/inner", "",
      "a//b",       "/abs",          "a/",          "./Fine",          "a/./b", "C:\\x",           "a b",
      "Fine\n",     "Fine.json/..",  "~/x"};
  for (const char* name : bad) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(engine::SceneLibrary::IsPlainName(name));
    std::string error;
    EXPECT_EQ(library.LoadTemplate(world, name, error), nullptr);
    // The wording matters here: a null result with "no such file" would mean that the name had
    // been turned into a path and tried.
    EXPECT_NE(error.find("is not a plain name"), std::string::npos) << error;
    // Build is held just to giving some error, as its wording for these names is not pinned.
    EXPECT_NE(library.Build(world, name).error, "");
  }
  // The counterpart to the list above: subfolders, digits, underscores, dashes and a dot inside a
  // segment are allowed. "dir.v2" passes where "." and ".." as whole segments do not, so a rule
  // that banned dots outright would fail here.
  content.Write("templates/Sub/dir.v2/With_Dash-1.json", R"json({"name": "Deep"})json");
  for (const char* name : {"Fine", "Sub/dir.v2/With_Dash-1"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(engine::SceneLibrary::IsPlainName(name));
    std::string error;
    EXPECT_NE(library.LoadTemplate(world, name, error), nullptr) << error;
  }
}

// Mangled files: each must build or fail with a message, never throw, crash or half-build.
TEST_F(SceneErrorsTest, MangledFilesNeverThrowOrHalfBuild) {
  // Car points at its own child by a path that starts with the template's name, although the scene
  // renames its instances to Car1, Car2 and Car3. The reference has to be resolved inside the
  // template, before renaming.
  content.Write("templates/Car.json",
                R"json({"name": "Car", "components": [{"type": "TestAllKinds", "target": "Car/Body"}],
    "children": [{"name": "Body", "components": [{"type": "TestMarker"}]}]})json");
  // Packs many features into one scene, so that random damage lands on many parts of the loader:
  // repeats, expressions, instances with extra components, references by path and by index, a
  // template field, bindings and lists. Undamaged, the repeat yields Car1 to Car3 at x = 2, 4 and
  // 6, and numbers becomes 1, 2, 3.
  const std::string good = R"json({"objects": [
    {"name": "Robots", "children": [{"repeat": {"var": "i", "from": 1, "to": 3}, "object": {
      "instance": "Car", "name": "Car${i}", "position": ["${i * 2}", 0, 1.5],
      "components": [{"type": "TestAllKinds", "count": "${i}", "markers": ["Robots/Car${i}/Body"]}]}}]},
    {"name": "Board", "tag": "UI", "active": true, "components": [{"type": "TestAllKinds", "flag": true, "speed": 2,
      "label": "x", "offset": [1, 2, 3], "target": "Robots/#0", "marker": "Robots/Car1/Body", "spawn": "Car",
      "onHit": {"target": "Robots/Car2/Body", "call": "SetId", "arg": 3},
      "numbers": {"repeat": {"var": "k", "from": 1, "to": 3}, "item": "${k}"}, "texts": ["a"],
      "calls": [{"target": "Robots/Car3/Body", "call": "TestMarker.Ping"}]}]}]})json";
  // The starting text must build without error; otherwise the rounds below would mostly repeat one
  // known fault instead of exploring new ones.
  ASSERT_EQ(library.BuildFromText(world, good, "content/scenes/F.json").error, "");

  // A constant seed gives the same sequence on each run, so a failing round can be reproduced.
  // Adding or removing a call to rng shifts the rounds after it.
  std::mt19937 rng(12345);
  // Accepts success and failure alike, since damaged text may still be a valid scene. What it
  // forbids is an exception, roots next to an error, and an error that does not begin with the
  // file name.
  auto check = [&](const std::string& text) {
    // Declared outside the macro so the result can be inspected after the no-throw check.
    SceneBuild b;
    EXPECT_NO_THROW(b = library.BuildFromText(world, text, "content/scenes/F.json"));
    if (!b.error.empty()) {
      EXPECT_TRUE(b.roots.empty());
      EXPECT_EQ(b.error.rfind("content/scenes/F.json: ", 0), 0u) << b.error;
    }
    // A scene that did build is handed to a short-lived world, so adopting and destroying it are
    // exercised too. An empty result without an error is also accepted, as when the damage leaves
    // an empty objects list.
    if (!b.roots.empty()) {
      engine::World w;
      w.AdoptAll(std::move(b.roots));
    }
  };
  // Bytes changed, dropped and doubled.
  const std::string alphabet = "{}[]\",:0123456789-.eE$#/ tnfalsurxyz\\";
  // Each round starts again from the good text, so damage does not pile up and the results stay
  // close enough to valid to get past the parser at times.
  for (int round = 0; round < 1500; ++round) {
    std::string text = good;
    // One to four edits per round.
    int edits = 1 + static_cast<int>(rng() % 4);
    // The emptiness check keeps the remainder below from dividing by zero, should the erasures use
    // up the text.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      std::size_t at = rng() % text.size();
      switch (rng() % 3) {
        case 0: text[at] = alphabet[rng() % alphabet.size()]; break;
        // Removes one to eight characters; near the end, erase stops at the last one instead of
        // failing.
        case 1: text.erase(at, 1 + rng() % 8); break;
        // Copies one to twelve characters from a random place in the text to position at, which
        // can double a key, a bracket or part of a number. substr returns its own copy, so
        // inserting into the same string does not disturb it.
        default: text.insert(at, text.substr(rng() % text.size(), 1 + rng() % 12)); break;
      }
    }
    check(text);
  }
  // Whole values replaced by values of every other kind.
  const nlohmann::json doc = nlohmann::json::parse(good);
  // Values picked to be wrong in most places yet right in some. 4000000000000000000 fits 64 bits
  // but not 32, 1e300 fits a double but not a float, "Robots/#7" points past the three cars, and
  // "${i}" resolves just where a loop over i surrounds it. The objects at the end are well-formed
  // repeats, a binding and an instance, which test a valid shape in the wrong place.
  const std::vector<nlohmann::json> replacements = {
      nullptr,
      true,
      0,
      -1,
      4000000000000000000,
      1.5,
      1e300,
      "x",
      "",
      "${1/0}",
      "${i}",
      "#9",
      "Robots/#7",
      "Car",
      nlohmann::json::array(),
      nlohmann::json::object(),
      nlohmann::json::parse("[[[1]]]"),
      nlohmann::json::parse("[1, 2, 3]"),
      nlohmann::json::parse(R"json({"repeat": {"var": "q", "from": 1, "to": 3}, "item": "${q}"})json"),
      nlohmann::json::parse(R"json({"repeat": {"var": "q", "from": 1, "to": 2}, "object": {"name": "Z${q}"}})json"),
      nlohmann::json::parse(R"json({"target": "Board", "call": "Ping"})json"),
      nlohmann::json::parse(R"json({"name": "N", "instance": "Car"})json")};
  // Swaps exactly one value per round in a fresh copy of the parsed scene, so a failure can be
  // traced to a single replacement.
  for (int round = 0; round < 1500; ++round) {
    nlohmann::json mangled = doc;
    // Pointers to each value in the copy, the document itself included, so the whole scene may be
    // replaced as well. They stay valid because nothing is changed until the walk is over.
    std::vector<nlohmann::json*> nodes;
    // Walks the tree with its own stack instead of recursion; the order does not matter, since a
    // node is picked at random afterwards.
    std::vector<nlohmann::json*> stack{&mangled};
    while (!stack.empty()) {
      nlohmann::json* n = stack.back();
      stack.pop_back();
      nodes.push_back(n);
      // True for arrays and objects, the two kinds with children. For an object the loop visits
      // the values, so keys are left as they are.
      if (n->is_structured()) {
        for (auto& child : *n) stack.push_back(&child);
      }
    }
    *nodes[rng() % nodes.size()] = replacements[rng() % replacements.size()];
    // dump writes well-formed JSON, so these rounds get past the parser and reach the loader's own
    // checks, which the byte edits above reach less often.
    check(mangled.dump());
  }
}

}  // namespace
}  // namespace scenetest
