// The content check on a copy of the shipped content: each rule is broken in the copy, and the
// check must report it where it was broken; the shipped content itself passes with its list of
// known faults.

#include "game/state/ContentRules.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"

namespace {

namespace fs = std::filesystem;
using engine::ContentFault;

// A type registered here and nowhere placed: the placed-nowhere rule must name it.
class ContentCheckProbe : public engine::Behaviour {
 public:
  // This one name is the registry key, the text in unplaced-behaviours.txt and the "type" in a
  // scene, so the strings in the tests below must match it.
  static constexpr const char* kTypeName = "ContentCheckProbe";
  static void Describe(engine::TypeBuilder<ContentCheckProbe>&) {}
};

// Reads bytes unchanged. A file that cannot be opened gives an empty string, which Edit then
// reports as text not found.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file, or creates it. The temporary stream closes at the end of the statement,
// so the text is on disk before the next check reads it.
void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Gives each test its own copy of the content in a new temporary folder, so edits never reach the
// shipped files or another test. Edit, AddScene and dir_ are public because the lambdas in kCases
// call in from outside the class.
class ContentCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    game::RegisterGameTypes();
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array, and it
    // holds the real path only after the call.
    char pattern[] = "/tmp/formshift-content-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The copy sits one level down in a folder named "content", the prefix the expected fault keys
    // start with. TearDown therefore removes the parent.
    dir_ = fs::path(pattern) / "content";
    fs::copy(FORMSHIFT_CONTENT_DIR, dir_, fs::copy_options::recursive);
    // The registry lives as long as the process: once a test has registered its probe type, the
    // copy lists it as deliberately unplaced, so the tests after it in a whole run see no new fault.
    if (engine::TypeRegistry::Global().Find(ContentCheckProbe::kTypeName)) {
      // The leading newline puts the entry on a line of its own even if the list does not end with
      // a line break.
      std::ofstream(dir_ / "unplaced-behaviours.txt", std::ios::app) << "\nContentCheckProbe -- a test's own type\n";
    }
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form does not throw when removal fails. If SetUp stopped before dir_ was set,
    // the path is empty and nothing is removed.
    fs::remove_all(dir_.parent_path(), ec);
  }

  // Builds a new ContentCheck for each call, so every edit made since the last call is seen. The
  // game's rules have to be added before Run.
  std::vector<ContentFault> Check() {
    engine::ContentCheck check(dir_);
    game::AddContentRules(check, FORMSHIFT_SOUNDS_DIR);
    return check.Run();
  }


 public:
  /// Replaces the first `from` in the file; fails the test when it is not there.
  void Edit(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = ReadAll(dir_ / file);
    auto at = text.find(from);
    // A failed ASSERT leaves only Edit, not the test that called it: the failure is recorded and
    // the caller goes on with the file unchanged. As only the first match is replaced, `from` must
    // be long enough to pick the right row: "number": 1, with its comma cannot match number 10.
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    text.replace(at, from.size(), to);
    WriteAll(dir_ / file, text);
  }

  /// Adds a scene to the copy's build list.
  void AddScene(const std::string& name, const std::string& json) {
    WriteAll(dir_ / "scenes" / (name + ".json"), json);
    // Puts the name first in the list, so "Spell" gives "scenes": ["Spell", and then the old
    // entries. The comma needs a list that already has an entry, and the spacing must match
    // build.json exactly.
    Edit("build.json", "\"scenes\": [", "\"scenes\": [\"" + name + "\", ");
  }

  fs::path dir_;  // the copy's content folder
};

// True when a single fault meets all three conditions: the rule must be equal, while the key and
// the text need only contain their parts, so an empty part matches anything. `all` is appended to,
// so callers clear it between calls.
bool Reports(const std::vector<ContentFault>& faults, const std::string& rule, const std::string& keyPart,
             const std::string& messagePart, std::string& all) {
  // A loop of its own, ahead of the search, so that `all` lists every fault even when the search
  // returns early. The EXPECT_FALSE callers print it in just that case.
  for (const ContentFault& f : faults) {
    all += f.Text() + "\n";
  }
  for (const ContentFault& f : faults) {
    if (f.rule == rule && f.Key().find(keyPart) != std::string::npos &&
        f.Text().find(messagePart) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// One row of the table below: how to break the copy and which fault must follow. The name becomes
// part of the test's name, so it has to be unique and made of letters, digits or underscores.
struct BrokenRule {
  const char* name;
  std::function<void(ContentCopy&)> breakIt;
  const char* rule;
  const char* keyPart;      // in the fault's key: where it is
  const char* messagePart;  // in its text: what it is
};

// GoogleTest finds this by its name and signature and prints the case's name with it, instead of
// the raw bytes of the struct.
void PrintTo(const BrokenRule& c, std::ostream* os) { *os << c.name; }

class ContentRuleCases : public ContentCopy, public ::testing::WithParamInterface<BrokenRule> {};

// Checks the copy both before and after the change. The first check proves that the expected fault
// comes from the change and was not in the shipped content already.
TEST_P(ContentRuleCases, TheCheckReportsTheBrokenRuleWhereItWasBroken) {
  const BrokenRule& c = GetParam();
  std::vector<ContentFault> before = Check();
  std::string all;
  ASSERT_FALSE(Reports(before, c.rule, c.keyPart, c.messagePart, all)) << "already reported before the change";
  c.breakIt(*this);
  all.clear();
  EXPECT_TRUE(Reports(Check(), c.rule, c.keyPart, c.messagePart, all)) << all;
}

const BrokenRule kCases[] = {
    {"DarkTextOnADarkPanel",
     [](ContentCopy& t) {
       // The shipped label writes no color at this place, so the edit adds a nearly black one. The
       // key must name the label and the text must name the object behind it.
       t.Edit("scenes/Main_Scene.json", R"({"type": "Text", "text": "LATER", "fontSize": 26})",
              R"({"type": "Text", "color": [0.2, 0.2, 0.24], "text": "LATER", "fontSize": 26})");
     },
     "contrast", "content/scenes/Main_Scene.json: Panels/RateUsPanel/RateNoButton/Label: Text.color",
     "against Panels/RateUsPanel/RateNoButton under it"},
    {"UnresolvedReference",
     [](ContentCopy& t) {
       // Two swapped letters make the path lead to no object. The fault is expected at the
       // template that holds the reference.
       t.Edit("templates/Missions.json", R"("Position": "Missions/Levels/Level${level.number}/Start")",
              R"("Position": "Missions/Levels/Level${level.number}/Strat")");
     },
     "load", "content/templates/Missions.json", "Strat"},
    {"PerLevelListShort",
     [](ContentCopy& t) {
       t.AddScene(
           "Briefing", R"({"objects": [{"name": "Panel", "components": [
             {"type": "MissonStatements", "missionStatements": ["Destroy the guards"]}]}]})");
     },
     "per-level-list", "content/scenes/Briefing.json: Panel: MissonStatements.missionStatements", "1 entry"},
    {"PerRobotListShort",
     [](ContentCopy& t) {
       // One material where the message must ask for 4, the number of robots in the shipped table.
       t.AddScene(
           "Looks", R"({"objects": [{"name": "Bike", "components": [
             {"type": "BikeTexture", "BikeMaterials": ["materials/ButtonBlink.json"]}]}]})");
     },
     "per-robot-list", "Looks.json: Bike: BikeTexture.BikeMaterials", "needs 4"},
    {"BindingToAMissingOperation",
     [](ContentCopy& t) {
       // The target "Go" exists and Button is a real type, so the operation's name is the only
       // thing left to report.
       t.AddScene("Menu", R"({"objects": [
         {"name": "Go", "components": [{"type": "Button", "onClick": [{"target": "Go", "call": "Button.Explode"}]}]}]})");
     },
     "load", "content/scenes/Menu.json: Go", "Explode"},
    {"DuplicateKey",
     [](ContentCopy& t) {
       t.AddScene(
           "Twice", "{\"objects\": [\n  {\"name\": \"A\", \"components\": [], \"components\": []}\n]}");
     },
     "load", "content/scenes/Twice.json", "line 2: key \"components\" appears twice"},
    {"MissingSprite",
     [](ContentCopy& t) {
       t.AddScene(
           "Icons", R"({"objects": [{"name": "Icon", "components": [{"type": "Image", "sprite": "sprites/nothing.png"}]}]})");
     },
     "sprite", "content/scenes/Icons.json: Icon: Image.sprite", "no picture sprites/nothing.png"},
    {"MissingSpriteByName",
     [](ContentCopy& t) {
       // A sprite without an extension is looked up as a picture in the sprites folder, so
       // "no_badge" is reported as sprites/no_badge.png. The case before it writes the path out in
       // full.
       t.AddScene("Badges", R"({"objects": [{"name": "Badge", "components": [{"type": "Image", "sprite": "no_badge"}]}]})");
     },
     "sprite", "content/scenes/Badges.json: Badge: Image.sprite", "no picture sprites/no_badge.png"},
    {"MissingClip",
     [](ContentCopy& t) {
       t.AddScene(
           "Sounds", R"({"objects": [{"name": "Horn", "components": [{"type": "AudioSource", "clip": "no_such_horn"}]}]})");
     },
     "clip", "content/scenes/Sounds.json: Horn: AudioSource.clip", "no_such_horn"},
    {"LevelTargetOutOfReach",
     [](ContentCopy& t) {
       // Level 1 made a red-car level: the scene has no red car that counts on it.
       t.Edit("defs/levels.json", R"("number": 1, "mission": "Enemies")", R"("number": 1, "mission": "RedCars")");
     },
     "level-target", "content/scenes/GamePlay.json: Missions/Levels/Level1: level_setting.enemies",
     "level 1 needs 5 red cars, and the scene can count 0"},
    {"StartPointInsideABuilding",
     [](ContentCopy& t) {
       // Block00's first building stands round (-68, 0, -68).
       t.Edit("defs/levels.json", R"("enemies": 5, "start": [0, 0, 0])", R"("enemies": 5, "start": [-68, 0, -68])");
     },
     "start-point", "content/scenes/GamePlay.json: Missions/Levels/Level1/Start", "inside Town/Blocks/Block00/Building0"},
    {"StartPointOffTheGround",
     [](ContentCopy& t) { t.Edit("defs/levels.json", R"("start": [12, 0, 0])", R"("start": [500, 0, 0])"); },
     "start-point", "content/scenes/GamePlay.json: Missions/Levels/Level2/Start", "no ground under it"},
    {"TriggerAndTagNeverMeet",
     [](ContentCopy& t) {
       // The tag is on Hero and the collider on its untagged child, with no rigid body to join
       // them, so the trigger meets nothing tagged Player. The test after the table shows the
       // arrangement that does work.
       t.AddScene("Spell", R"({"objects": [
         {"name": "PickUp", "components": [{"type": "Collider", "isTrigger": true}, {"type": "LightPower"}]},
         {"name": "Hero", "tag": "Player", "children": [{"name": "Body", "components": [{"type": "Collider"}]}]}]})");
     },
     "trigger-tag", "content/scenes/Spell.json: PickUp: LightPower", "Hero has the tag, not such a collider"},
};

INSTANTIATE_TEST_SUITE_P(ContentRules, ContentRuleCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BrokenRule>& param) { return std::string(param.param.name); });

TEST_F(ContentCopy, ASolidPartOfATaggedBodyMeetsASolidPickUp) {
  // As the robot is built: the tag and the rigid body on the form, its solid collider on an
  // untagged child. A collision reports the body, so the pick-up can be taken.
  AddScene("Spell", R"({"objects": [
    {"name": "PickUp", "components": [{"type": "Collider"}, {"type": "LightPower"}]},
    {"name": "Hero", "tag": "Player", "components": [{"type": "Rigidbody"}],
     "children": [{"name": "Body", "components": [{"type": "Collider"}]}]}]})");
  std::string all;
  // The empty message part matches any text, so any trigger-tag fault on this PickUp fails the
  // test.
  EXPECT_FALSE(Reports(Check(), "trigger-tag", "Spell.json: PickUp", "", all)) << all;
}

TEST_F(ContentCopy, ATypeRegisteredButPlacedNowhereIsReportedUntilListedWithAReason) {
  // Registered after SetUp has looked for the type, so when this is the first registration the
  // copy has no line for it and the check must report it.
  engine::TypeRegistry::Global().Register<ContentCheckProbe>();
  std::string all;
  EXPECT_TRUE(Reports(Check(), "unplaced", "ContentCheckProbe", "placed in no scene", all)) << all;

  // A line without " -- " and a reason moves the report from the unplaced rule to the
  // unplaced-list rule.
  std::ofstream(dir_ / "unplaced-behaviours.txt", std::ios::app) << "\nContentCheckProbe\n";
  all.clear();
  EXPECT_TRUE(Reports(Check(), "unplaced-list", "ContentCheckProbe", "give the reason", all)) << all;

  // The bare line stays in the file above this one. The assertion that follows asks about the
  // unplaced rule alone.
  std::ofstream(dir_ / "unplaced-behaviours.txt", std::ios::app) << "ContentCheckProbe -- a test's own type\n";
  all.clear();
  std::vector<ContentFault> listed = Check();
  EXPECT_FALSE(Reports(listed, "unplaced", "ContentCheckProbe", "", all)) << all;

  // Placed in a scene of the build list, the line is out of date.
  AddScene("Probe", R"({"objects": [{"name": "P", "components": [{"type": "ContentCheckProbe"}]}]})");
  all.clear();
  EXPECT_TRUE(Reports(Check(), "unplaced-list", "ContentCheckProbe", "take it off the list", all)) << all;
}

// Takes one fault through three states: found but not listed gives 1, found and listed gives 0,
// listed but no longer found gives 1.
TEST_F(ContentCopy, KnownFaultsPassOnlyWhileTheyAreStillFound) {
  AddScene("Sounds", R"({"objects": [{"name": "Horn", "components": [{"type": "AudioSource", "clip": "no_such_horn"}]}]})");
  const fs::path known = dir_ / "known-content-faults.txt";
  std::string shipped = ReadAll(known);
  game::CheckContentSettings settings{dir_, FORMSHIFT_SOUNDS_DIR, known};

  std::ostringstream out1;
  EXPECT_EQ(game::CheckContent(settings, out1), 1);
  EXPECT_NE(out1.str().find("error: content/scenes/Sounds.json: object Horn: AudioSource.clip"), std::string::npos)
      << out1.str();

  // The shipped lines are kept and one is added, so the result turns on the horn alone. A known
  // line reads rule, file, object and field, then the reason after " -- ", whereas the printed
  // fault has the word "object" before the name.
  WriteAll(known, shipped + "\nclip: content/scenes/Sounds.json: Horn: AudioSource.clip -- a test's horn\n");
  std::ostringstream out2;
  EXPECT_EQ(game::CheckContent(settings, out2), 0) << out2.str();
  EXPECT_NE(out2.str().find("known: content/scenes/Sounds.json: object Horn"), std::string::npos);

  fs::remove(dir_ / "scenes" / "Sounds.json");
  // The scene leaves both the folder and the build list, so that the list does not name a missing
  // file. The text removed is exactly what AddScene put in, comma and space included.
  Edit("build.json", "\"Sounds\", ", "");
  std::ostringstream out3;
  EXPECT_EQ(game::CheckContent(settings, out3), 1);
  EXPECT_NE(out3.str().find("is no longer found: take the line out"), std::string::npos) << out3.str();
}

// What CI runs: the binary on the shipped content.
TEST(CheckContentCommand, TheShippedContentPassesWithItsKnownFaults) {
  const std::string command = std::string(FORMSHIFT_BINARY) + " check-content --content " + FORMSHIFT_CONTENT_DIR;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // pclose waits for the command and returns a wait status, not an exit code, so WIFEXITED has to
  // hold before WEXITSTATUS means anything.
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << out;
  // The leading space matters: without it "10 faults," would match too.
  EXPECT_NE(out.find(" 0 faults,"), std::string::npos) << out;
  EXPECT_NE(out.find("0 stale known lines"), std::string::npos) << out;
}

}  // namespace
