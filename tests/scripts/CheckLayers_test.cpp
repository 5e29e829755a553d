// scripts/check-layers run for real: on this tree, and on small trees of its own that break one
// rule each, so a rule that stopped firing shows here.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both the script under test and the real layers.txt and docs/engine.md are found from here.
// parent_path() drops the last component, so FORMSHIFT_TESTS_DIR must not end in a slash:
// "/src/tests" gives "/src", but "/src/tests/" would give "/src/tests".
const fs::path kRoot = fs::path(FORMSHIFT_TESTS_DIR).parent_path();

// What one run left behind. A status of -1 means no normal exit was seen; it also counts as "not
// 0", which is why the tests that expect a refusal look for its wording in err too.
struct Result {
  int status = -1;
  std::string err;
};

// Runs the script through the shell, drops its stdout and reads its stderr back from the file
// `err`. The redirection truncates that file, so one path can serve run after run. The single
// quotes let paths hold spaces, but not a single quote.
Result RunCheck(const fs::path& script, const fs::path& tree, const fs::path& err) {
  std::ostringstream cmd;
  cmd << "'" << script.string() << "' '" << tree.string() << "' >/dev/null 2>'" << err.string() << "'";
  int raw = std::system(cmd.str().c_str());
  std::ifstream in(err);
  std::ostringstream s;
  s << in.rdbuf();
  // std::system returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512,
  // and WEXITSTATUS turns it back into 2.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, s.str()};
}

// Gives each test a new folder of its own under /tmp, which serves as the small tree to check and
// also holds the captured stderr.
class CheckLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array rather than
    // a pointer to a literal.
    char pattern[] = "/tmp/formshift-layers-XXXXXX";
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to write with an
    // empty dir_.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error_code remove_all reports failure instead of throwing, so a failed cleanup does
    // not fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Creates the missing folders and replaces any earlier file at `rel`. The temporary stream
  // closes at the end of its statement, so the text is on disk before a script run starts.
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((dir_ / rel).parent_path());
    std::ofstream(dir_ / rel) << text;
  }
  fs::path dir_;
};

TEST_F(CheckLayers, ThisTreeRespectsItsLayers) {
  Result r = RunCheck(kRoot / "scripts" / "check-layers", kRoot, dir_ / "check.err");
  EXPECT_EQ(r.status, 0) << r.err;
}

// Each case is a tree of one file; "" means the include is allowed.
struct Case {
  // `complaint` is matched as a part of stderr: some cases spell out file, line number and rule,
  // others only the words that tell their rule apart.
  std::string file, text, complaint;
};

TEST_F(CheckLayers, EachRuleFiresAndAllowedIncludesPass) {
  const std::vector<Case> cases = {
      {"platform/prefs/A.cpp", "#include \"platform/core/World.h\"\n",
       "platform/prefs/A.cpp:1 includes \"platform/core/World.h\": platform/prefs may not include platform/core"},
      {"platform/base/Log.h", "// x\n#include \"platform/prefs/PrefStore.h\"\n",
       "platform/base/Log.h:2 includes \"platform/prefs/PrefStore.h\""},
      {"platform/core/A.h", "#include \"platform/scene/SceneLibrary.h\"\n",
       "platform/core may not include platform/scene"},
      {"platform/core/A.h", "#include \"game/GameTypes.h\"\n", "platform/core may not include game"},
      {"platform/ui/A.h", "  #  include \"platform/kits/FollowCameras.h\"\n",
       "platform/ui may not include platform/kits"},
      {"game/forms/A.cpp", "#include \"platform/automation/ScriptRunner.h\"\n",
       "game/forms may not include platform/automation"},
      // The game's folders are layers too: an enemy never reaches up into the level controllers.
      {"game/enemies/A.cpp", "#include \"game/missions/LevelManager.h\"\n",
       "game/enemies/A.cpp:1 includes \"game/missions/LevelManager.h\": game/enemies may not include game/missions"},
      {"game/state/A.h", "#include \"game/forms/Transformation.h\"\n", "game/state may not include game/forms"},
      {"game/forms/A.h", "#include \"game/GameTypes.h\"\n", "game/forms may not include game"},
      {"game/weather/A.cpp", "#include \"platform/core/World.h\"\n", "game/weather is no known layer"},
      {"platform/scene/A.cpp", "#include <sqlite3.h>\n", "includes <sqlite3.h>, which only platform/prefs may use"},
      {"tests/platform/core/A_test.cpp", "#include \"game/GameTypes.h\"\n", "tests/platform may not include game"},
      {"platform/weather/A.cpp", "#include \"platform/core/World.h\"\n", "platform/weather is no known layer"},
      {"game/promo/A.cpp", "#include <curl/curl.h>\n", "includes <curl/curl.h>, which only platform/net may use"},
      // A layer reaches what the layers under it reach.
      {"platform/kits/A.cpp", "#include \"platform/base/Log.h\"\n#include \"platform/ui/Bindings.h\"\n", ""},
      {"game/A.cpp", "#include \"platform/PlatformTypes.h\"\n#include \"platform/scene/SceneLibrary.h\"\n", ""},
      {"game/missions/A.cpp", "#include \"game/enemies/KillCounter.h\"\n#include \"platform/base/Log.h\"\n", ""},
      {"game/enemies/A.cpp", "#include \"game/state/LevelRun.h\"\n#include \"platform/kits/EnemyKits.h\"\n", ""},
      {"app/main.cpp", "#include \"platform/automation/ScriptRunner.h\"\n#include \"game/GameTypes.h\"\n", ""},
      {"platform/prefs/A.cpp", "#include <sqlite3.h>\n#include \"platform/base/Log.h\"\n", ""},
      {"tests/platform/scene/A_test.cpp", "#include \"platform/ui/Bindings.h\"\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.text);
    std::error_code ec;
    // Files of the case before must go, or a forbidden include left there would make a later
    // allowed case fail. These four are the top folders the cases write into; a case under a new
    // one needs its own line here.
    fs::remove_all(dir_ / "platform", ec);
    fs::remove_all(dir_ / "game", ec);
    fs::remove_all(dir_ / "tests", ec);
    fs::remove_all(dir_ / "app", ec);
    Write(c.file, c.text);
    Result r = RunCheck(kRoot / "scripts" / "check-layers", dir_, dir_ / "check.err");
    if (c.complaint.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
    } else {
      EXPECT_NE(r.status, 0);
      // A non-zero status alone would also come from a script that could not run, so the message
      // has to name the expected rule.
      EXPECT_NE(r.err.find(c.complaint), std::string::npos) << r.err;
    }
  }
}

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// This tree's layers.txt with `from` replaced by `to`, written into the test's folder.
fs::path EditedTable(const fs::path& dir, const std::string& from, const std::string& to) {
  std::string text = ReadAll(kRoot / "layers.txt");
  // Only the first match is replaced, and `from` must match the table's column spacing exactly.
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // EXPECT_NE lets the function go on, and replace() at npos would throw, hence the second check.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  fs::path table = dir / "layers.txt";
  std::ofstream(table) << text;
  return table;
}

// Like RunCheck, but the rules come from `table` through --table.
Result RunCheckWithTable(const fs::path& table, const fs::path& tree, const fs::path& err) {
  std::ostringstream cmd;
  cmd << "'" << (kRoot / "scripts" / "check-layers").string() << "' --table '" << table.string() << "' '"
      << tree.string() << "' >/dev/null 2>'" << err.string() << "'";
  int raw = std::system(cmd.str().c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(err)};
}

TEST_F(CheckLayers, ACycleInTheTableIsRefused) {
  // The store built on the core: the core already uses the store.
  fs::path table = EditedTable(dir_, "platform/prefs      | platform/base ", "platform/prefs      | platform/base platform/core ");
  Write("platform/core/A.h", "#include \"platform/base/Log.h\"\n");

  Result r = RunCheckWithTable(table, dir_, dir_ / "check.err");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("form a cycle"), std::string::npos) << r.err;
}

TEST_F(CheckLayers, TheTableDecidesWhatALayerMayInclude) {
  // The same include passes or fails with the line of its layer alone.
  Write("game/shop/A.cpp", "#include \"game/forms/Transformation.h\"\n");
  Result before = RunCheck(kRoot / "scripts" / "check-layers", dir_, dir_ / "check.err");
  EXPECT_NE(before.status, 0);
  EXPECT_NE(before.err.find("game/shop may not include game/forms"), std::string::npos) << before.err;

  // The tree stays as it was; only the shop's line gains game/forms, so the change from refused to
  // accepted can come from the table alone.
  fs::path table = EditedTable(dir_, "game/shop           | game/state ", "game/shop           | game/forms game/state ");
  Result after = RunCheckWithTable(table, dir_, dir_ / "check.err");
  EXPECT_EQ(after.status, 0) << after.err;
}

TEST_F(CheckLayers, TheDocsCopyOfTheTableMustMatchIt) {
  const std::string doc = ReadAll(kRoot / "docs" / "engine.md");
  Write("docs/engine.md", doc);
  // The unchanged copy has to pass first, so that the refusal below can be put down to the one
  // edited row.
  Result same = RunCheck(kRoot / "scripts" / "check-layers", dir_, dir_ / "check.err");
  EXPECT_EQ(same.status, 0) << same.err;

  // A layer's line changed in the doc alone.
  std::string drifted = doc;
  const std::string row = "| `platform/ui` | `platform/core` |";
  size_t at = drifted.find(row);
  // Stops the test here if the doc's row is worded differently, before replace() is called with
  // npos.
  ASSERT_NE(at, std::string::npos);
  drifted.replace(at, row.size(), "| `platform/ui` | `platform/core`, `platform/render` |");
  Write("docs/engine.md", drifted);
  Result differs = RunCheck(kRoot / "scripts" / "check-layers", dir_, dir_ / "check.err");
  EXPECT_NE(differs.status, 0);
  EXPECT_NE(differs.err.find("docs/engine.md's layer table differs from layers.txt"), std::string::npos) << differs.err;

  // --write-doc puts the table's own copy back.
  std::ostringstream cmd;
  cmd << "'" << (kRoot / "scripts" / "check-layers").string() << "' --write-doc '" << dir_.string() << "' >/dev/null";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0);
  // The whole file is compared, so --write-doc must restore the row and leave the text around the
  // table untouched.
  EXPECT_EQ(ReadAll(dir_ / "docs" / "engine.md"), doc);
}

}  // namespace
