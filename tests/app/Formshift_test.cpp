// The real `formshift` binary, run as a developer or CI would run it: a tiny content folder and a
// temporary SQLite store of its own, so nothing touches the user's data.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/catalogue_server/ServerProcess.h"

namespace {

namespace fs = std::filesystem;

// What one run left behind. The status is the shell's exit status, or -1 when the shell did not
// exit normally.
struct Result {
  int status = -1;
  std::string out, err;
};

// Overlapping matches count too, since the search resumes one character after the last hit: "aa"
// is found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A file that cannot be opened reads as an empty string, the same as a run that printed nothing.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Quotes one word for the shell. Within single quotes only the quote itself is special, so each
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Shell(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class FormshiftBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/formshift-app-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    content_ = dir_ / "content";
    fs::create_directories(content_ / "scenes");
    // The order matters: Start is build index 0 and Second is index 1, and the scene tests ask for
    // them by name and by number.
    Write(content_ / "build.json", R"({ "scenes": ["Start", "Second"] })");
    // Scripts below check that Score reads "hi" and that Panel is inactive, so a change here
    // changes what they must expect.
    Write(content_ / "scenes" / "Start.json", R"({"objects": [
      {"name": "Canvas", "children": [
        {"name": "Score", "components": [{"type": "Text", "text": "hi"}]},
        {"name": "Panel", "active": false}
      ]}
    ]})");
    Write(content_ / "scenes" / "Second.json", R"({"objects": [{"name": "Gate", "position": [1, 2, 3]}]})");
    // Only a path. The store is made by the first run that opens it, and one test relies on its
    // absence to show that nothing started.
    prefs_ = dir_ / "prefs.db";
  }
  void TearDown() override {
    // With an error code a failed removal is ignored instead of throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The temporary stream closes at the end of the statement, so the text is on disk before a run
  // reads it. An earlier file of the same name is replaced.
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  fs::path Script(const std::string& name, const std::string& text) {
    fs::path p = dir_ / name;
    Write(p, text);
    return p;
  }

  /// Runs the binary with `args` in a clean environment: no inherited store or content settings,
  /// no display, and a home of its own.
  Result Run(const std::string& args, const std::string& env = "") {
    static int n = 0;
    fs::path out = dir_ / ("out" + std::to_string(n) + ".txt");
    fs::path err = dir_ / ("err" + std::to_string(n++) + ".txt");
    std::string cmd = "cd " + Shell(dir_.string()) +
                      " && env -u FORMSHIFT_PREFS -u FORMSHIFT_CONTENT -u FORMSHIFT_STORE_PAGE -u FORMSHIFT_MORE_GAMES"
                      " -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" +
                      Shell((dir_ / "home").string()) + " " + env + " " + Shell(binary_.string()) + " " + args +
                      " </dev/null >" + Shell(out.string()) + " 2>" + Shell(err.string());
    int raw = std::system(cmd.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    return r;
  }

  // Names no store, which leaves that choice to `more` or to the environment.
  std::string Headless(const fs::path& script, const std::string& more = "") {
    return "run --headless --script " + Shell(script.string()) + " --content " + Shell(content_.string()) + " " + more;
  }
  // Every run of a test that uses this shares one store, which is how values carry from one run to
  // the next.
  std::string WithPrefs(const fs::path& script, const std::string& more = "") {
    return Headless(script, "--prefs " + Shell(prefs_.string()) + " " + more);
  }

  /// Runs go from a copy of the binary and the project's shared libraries beside it, inside the
  /// test's own folder: another user may not enter the folder the project was built in (a clone
  /// made by `mktemp -d` is 0700), so the build's own files cannot be what that user runs.
  void RunFromOwnCopy() {
    const fs::path built = fs::path(FORMSHIFT_BINARY);
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    fs::copy_file(built, bin / built.filename());
    for (const auto& entry : fs::directory_iterator(built.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && name.rfind("lib", 0) == 0 && name.find(".so") != std::string::npos) {
        fs::copy_file(entry.path(), bin / name);
      }
    }
    binary_ = bin / built.filename();
    libraries_ = "LD_LIBRARY_PATH=" + Shell(bin.string());
  }

  fs::path dir_, content_, prefs_;
  fs::path binary_ = FORMSHIFT_BINARY;
  std::string libraries_;  // set when the runs go from a copy
};

// The first run saves a whole number, a string and a fraction; a second process must find all of
// them, and must not find a name that was never set.
TEST_F(FormshiftBinary, APrefSetInOneRunIsThereInTheNext) {
  Result first = Run(WithPrefs(Script("set.fsa", "set pref Coins 12\nset pref Name \"Robo\"\nset pref Volume 0.5\n")));
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_TRUE(fs::exists(prefs_));

  Result second = Run(WithPrefs(Script("check.fsa",
                                       "expect pref Coins 12\nexpect pref Name \"Robo\"\n"
                                       "expect pref Volume 0.5\nexpect no pref Other\n")));
  EXPECT_EQ(second.status, 0) << second.out << second.err;

  Result wrong = Run(WithPrefs(Script("wrong.fsa", "frames 1\nexpect pref Coins 13\n")));
  EXPECT_EQ(wrong.status, 1) << wrong.out << wrong.err;
  EXPECT_NE(wrong.out.find("wrong.fsa:2: expect pref Coins 13: expected 13, found 12"), std::string::npos) << wrong.out;
}

// A file that is no database must not stop the run. It is renamed with its contents intact, and a
// new store takes its place under the old name, which the second run then reads.
TEST_F(FormshiftBinary, ADamagedStoreIsMovedAsideAndTheGameGoesOn) {
  Write(prefs_, std::string(5000, 'x'));  // not a database at all
  Result r = Run(WithPrefs(Script("play.fsa", "frames 2\nset pref Coins 3\nexpect pref Coins 3\n")));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find(prefs_.string()), std::string::npos) << "the message names the file: " << r.err;
  bool aside = false;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    // rfind from position 0 can only match at the start, so this asks whether the name begins with
    // the prefix; what follows the dash is left open.
    if (entry.path().filename().string().rfind("prefs.db.damaged-", 0) == 0) {
      aside = ReadAll(entry.path()) == std::string(5000, 'x');
    }
  }
  EXPECT_TRUE(aside) << "the damaged file is kept, byte for byte";
  // The fresh store works across runs.
  Result again = Run(WithPrefs(Script("again.fsa", "expect pref Coins 3\n")));
  EXPECT_EQ(again.status, 0) << again.out << again.err;
}

// Covers the store's other sources: FORMSHIFT_PREFS names the file itself, while XDG_DATA_HOME
// names a folder in which the binary makes formshift/prefs.db.
TEST_F(FormshiftBinary, WithoutPrefsOptionTheStoreComesFromTheEnvironment) {
  fs::path envStore = dir_ / "from-env.db";
  // Headless and not WithPrefs, because --prefs would settle the store and the variable would go
  // untested.
  Result set = Run(Headless(Script("set.fsa", "set pref Level 4\n")), "FORMSHIFT_PREFS=" + Shell(envStore.string()));
  ASSERT_EQ(set.status, 0) << set.out << set.err;
  EXPECT_TRUE(fs::exists(envStore));
  // --prefs names the same file: the value is there.
  Result check = Run(Headless(Script("check.fsa", "expect pref Level 4\n"), "--prefs " + Shell(envStore.string())));
  EXPECT_EQ(check.status, 0) << check.out << check.err;

  // Neither given: the user's data folder.
  Result xdg =
      Run(Headless(Script("xdg.fsa", "set pref Level 5\n")), "XDG_DATA_HOME=" + Shell((dir_ / "xdg").string()));
  ASSERT_EQ(xdg.status, 0) << xdg.out << xdg.err;
  EXPECT_TRUE(fs::exists(dir_ / "xdg" / "formshift" / "prefs.db"));
}

// Each script states which scene it woke up in, by name or by build index, so the option is
// checked through the running game and not through its output.
TEST_F(FormshiftBinary, TheFirstSceneIsBuildIndexZeroUnlessOneIsGiven) {
  struct Case {
    std::string more;
    std::string script;
  };
  // Between them the rows cover no option, a name, an index, and the form joined by an equals
  // sign. They also find Score both by its path and by its bare name.
  const std::vector<Case> cases = {
      {"", "expect scene Start\nexpect scene 0\nexpect text Canvas/Score \"hi\"\nexpect inactive Panel\n"},
      {"--scene Second", "expect scene Second\nexpect position Gate 1 2 3\n"},
      {"--scene 1", "expect scene Second\n"},
      {"--scene=Second", "expect scene 1\nload Start\nexpect text Score \"hi\"\n"},
  };
  for (const Case& c : cases) {
    Result r = Run(WithPrefs(Script("scene.fsa", c.script), c.more));
    EXPECT_EQ(r.status, 0) << c.more << "\n" << r.out << r.err;
  }
  // The content folder may come from the environment instead.
  Result env = Run("run --headless --script " + Shell(Script("env.fsa", "expect scene Start\n").string()) +
                       " --prefs " + Shell(prefs_.string()),
                   "FORMSHIFT_CONTENT=" + Shell(content_.string()));
  EXPECT_EQ(env.status, 0) << env.out << env.err;
}

// The statuses a caller can rely on: 0 for a pass, 1 for a failed expect, 2 for a script that
// cannot be read, parsed or carried out, and 3 for a bad command line or for content or a scene
// that cannot be loaded.
TEST_F(FormshiftBinary, ExitStatusesSayWhatWentWrong) {
  fs::path ok = Script("ok.fsa", "frames 1\n");
  struct Case {
    const char* name;
    std::string args;
    int status;
    std::string fragment;  // in stdout or stderr
  };
  // The scripts are written while this table is built, so they are all on disk before the first
  // run. Only missing.fsa is never written, which is the point of its row.
  const std::vector<Case> cases = {
      {"passes", WithPrefs(ok), 0, ""},
      {"an expect fails", WithPrefs(Script("fail.fsa", "expect text Score \"no\"\n")), 1,
       "expected \"no\", found \"hi\""},
      {"a syntax error", WithPrefs(Script("syntax.fsa", "frames 1\nfly away\n")), 2,
       "syntax.fsa:2: syntax error: unknown command"},
      {"an unknown object", WithPrefs(Script("object.fsa", "press Nowhere\n")), 2, "no object is named \"Nowhere\""},
      {"a missing script", WithPrefs(dir_ / "missing.fsa"), 2, "cannot read the script"},
      {"an unknown option", WithPrefs(ok, "--bogus"), 3, "unknown option --bogus"},
      {"an option without its value", WithPrefs(ok, "--seed"), 3, "--seed needs a value"},
      {"a bad seed", WithPrefs(ok, "--seed many"), 3, "--seed needs a whole number"},
      {"a scene that cannot load", WithPrefs(ok, "--scene Nowhere"), 3, "could not be loaded"},
      {"no content folder",
       "run --headless --script " + Shell(ok.string()) + " --content " + Shell((dir_ / "none").string()), 3,
       "no content folder"},
      {"run with no display", "run --script " + Shell(ok.string()) + " --prefs " + Shell(prefs_.string()), 0,
       "no display: DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset; running headless"},
      {"run without a script", "run --headless", 3, "run needs --script FILE"},
      {"an unknown command", "fly", 3, "unknown command \"fly\""},
      {"help", "--help", 0, "formshift run --headless --script FILE"},
      {"seeded", WithPrefs(ok, "--seed 42"), 0, ""},
  };
  for (const Case& c : cases) {
    Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.name << "\nstdout:\n" << r.out << "stderr:\n" << r.err;
    // Both streams are searched together, so a row does not say which one carries its message. An
    // empty fragment is found in any text, and such rows check the status alone.
    EXPECT_NE((r.out + r.err).find(c.fragment), std::string::npos)
        << c.name << ": wanted " << c.fragment << "\nstdout:\n"
        << r.out << "stderr:\n"
        << r.err;
  }
}

// Each of these paths exists, so a test for existence alone would let them through. /dev/zero
// would also never reach an end if it were read.
TEST_F(FormshiftBinary, AScriptThatIsNoRegularFileIsRefusedAtOnce) {
  fs::create_directories(dir_ / "folder.fsa");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.fsa").c_str(), 0600), 0);
  struct Case {
    fs::path script;
    std::string fragment;  // in stderr
  };
  // A pipe with no writer would block the old reader for ever; it must be refused, not read.
  const std::vector<Case> cases = {
      {dir_ / "folder.fsa", "folder.fsa: cannot read the script: it is a directory"},
      {dir_ / "pipe.fsa", "pipe.fsa: cannot read the script: it is a named pipe"},
      {"/dev/zero", "/dev/zero: cannot read the script: it is a character device"},
  };
  for (const Case& c : cases) {
    Result r = Run(WithPrefs(c.script));
    EXPECT_EQ(r.status, 2) << c.script << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    // The cases share one store path, so a store made by one of them would fail this check for the
    // later ones too.
    EXPECT_FALSE(fs::exists(prefs_)) << "nothing started, so no store was made";
  }
}

// The third command fails on purpose, which gives status 2. Standard output carries the trace, the
// echoed text and the script's error, while the engine's own message about the scene goes to the
// other stream.
TEST_F(FormshiftBinary, TraceShowsEachCommandAndLogLinesGoToStderr) {
  Result r = Run(WithPrefs(Script("trace.fsa", "advance 0.5\necho \"halfway\"\nload Nowhere\n"), "--trace"));
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  // The clock starts at zero, so advancing by 0.5 must show 0.500 after the arrow.
  EXPECT_NE(r.out.find("  advance 0.5  -> t=0.500\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("halfway\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("trace.fsa:3: load Nowhere: the scene did not load"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("scene \"Nowhere\""), std::string::npos) << "the engine's log goes to stderr: " << r.err;
}

// Without a script of its own, play looks for scripts/demo.fsa in the content folder. The first
// run comes before that file exists and must fail with a message saying so.
TEST_F(FormshiftBinary, PlayRunsTheDemonstrationScriptWithTracing) {
  Result missing = Run("--content " + Shell(content_.string()) + " --prefs " + Shell(prefs_.string()));
  EXPECT_EQ(missing.status, 2) << missing.out << missing.err;
  EXPECT_NE(missing.err.find("demonstration script is missing"), std::string::npos) << missing.err;

  fs::create_directories(content_ / "scripts");
  Write(content_ / "scripts" / "demo.fsa", "echo \"the demo\"\nframes 2\n");
  // An empty command and "play" must behave alike. The trailing space keeps the word apart from
  // the option that follows.
  for (const char* command : {"", "play "}) {
    Result r =
        Run(std::string(command) + "--content " + Shell(content_.string()) + " --prefs " + Shell(prefs_.string()));
    EXPECT_EQ(r.status, 0) << command << r.out << r.err;
    // Run clears the display variables, so play has no window to open and must say that it goes on
    // headless.
    EXPECT_NE(r.out.find("runs headless"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("the demo\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  frames 2  -> "), std::string::npos) << "play traces: " << r.out;
  }
}

// A store the player may read but not write: the run reads the saved values, says at start that
// progress is not saved, and the next writable run saves again. File modes bind only a player:
// under root the runs go as nobody.
TEST_F(FormshiftBinary, AReadOnlyStoreIsReadSaidOnceAndTheNextWritableRunSaves) {
  std::string asPlayer;
  if (geteuid() == 0) {
    RunFromOwnCopy();
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chown(dir_.c_str(), 65534, 65534), 0);
    asPlayer = libraries_ + " setpriv --reuid=65534 --regid=65534 --clear-groups";
  }
  int scripts = 0;
  auto run = [&](const std::string& lines) {
    return Run(WithPrefs(Script("ro" + std::to_string(scripts++) + ".fsa", lines), "--trace"), asPlayer);
  };

  Result first = run("set pref coins 5\nset pref name \"Ada\"\n");
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  ASSERT_EQ(chmod(prefs_.c_str(), 0444), 0);

  Result readOnly = run("expect pref coins 5\nexpect pref name \"Ada\"\nset pref coins 7\nset pref level 2\n");
  EXPECT_EQ(readOnly.status, 0) << readOnly.out << readOnly.err;
  EXPECT_EQ(Count(readOnly.out, "(progress is not saved this run)"), 1) << readOnly.out;
  EXPECT_EQ(Count(readOnly.err, "cannot be written (the file is read-only)"), 1) << readOnly.err;
  EXPECT_EQ(Count(readOnly.err, "\n"), 1) << "one line says it all: " << readOnly.err;
  EXPECT_FALSE(fs::exists(dir_ / "prefs.db-shm")) << "the read-only run left a file behind";

  ASSERT_EQ(chmod(prefs_.c_str(), 0644), 0);
  Result writable = run("expect pref coins 5\nset pref coins 9\n");
  EXPECT_EQ(writable.status, 0) << writable.out << writable.err;
  EXPECT_EQ(Count(writable.out, "(progress is not saved this run)"), 0) << writable.out;
  EXPECT_EQ(writable.err, "");
  Result check = run("expect pref coins 9\nexpect pref name \"Ada\"\n");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

TEST_F(FormshiftBinary, TheStorePageComesFromTheCommandLineOrTheEnvironment) {
  // The rated mark is expected with or without an address, so one script serves each case and only
  // the log line differs.
  fs::path rate = Script("rate.fsa",
                         "frames 1\ncall vGameController.Rate_now\nexpect pref rated 1\n"
                         "expect log \"the game's store page\"\necho \"done\"\n");
  // The call needs the real GamePlay scene, so these runs name the game's own content folder and
  // cannot use WithPrefs, which names the tiny one.
  const std::string game = "--content " + Shell(FORMSHIFT_CONTENT_DIR) + " --scene GamePlay";
  struct Case {
    std::string args, env, log;
  } cases[] = {
      {"", "", "no address is set for the game's store page"},
      {"--store-page https://flag.example/game", "", "opening the game's store page: https://flag.example/game"},
      {"", "FORMSHIFT_STORE_PAGE=https://env.example/game", "opening the game's store page: https://env.example/game"},
      {"--store-page=https://flag.example/game", "FORMSHIFT_STORE_PAGE=https://env.example/game",
       "opening the game's store page: https://flag.example/game"},  // the command line wins
  };
  for (const Case& c : cases) {
    // The script is the same throughout, so a failure below would not otherwise tell which case it
    // came from.
    SCOPED_TRACE(c.args + " " + c.env);
    Result r = Run("run --headless --script " + Shell(rate.string()) + " --prefs " + Shell(prefs_.string()) + " " +
                       game + " " + c.args,
                   c.env);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find(c.log), std::string::npos) << r.err;
  }
}

// With no catalogue address the promotion panels stay hidden, and one line says why, however
// often a menu asks.
TEST_F(FormshiftBinary, WithoutACatalogueAddressOneLineSaysThePanelsStayHidden) {
  // The run starts in PromoMenu and then loads it again, so the menu comes up twice while the
  // notice is still counted once.
  fs::path script = Script("promo.fsa",
                           "frames 3\nload PromoMenu\nframes 3\n"
                           "expect inactive Canvas/CrossPromotion/CPShort\nexpect value CallForData.Fetched false\n");
  // Run does not unset these two variables, so they are overridden here; a value in the caller's
  // shell would otherwise reach the binary.
  Result r = Run("run --headless --script " + Shell(script.string()) + " --content " + Shell(FORMSHIFT_CONTENT_DIR) +
                     " --prefs " + Shell(prefs_.string()) + " --scene PromoMenu",
                 "FORMSHIFT_CATALOGUE_URL= FORMSHIFT_OFFLINE_CATALOGUE_URL=");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Count(r.err, "no catalogue address"), 1) << r.err;
  EXPECT_EQ(Count(r.err, "ERROR: "), 0) << r.err;
}

// The promotion panels checked headless against the local catalogue server: `wait jobs` lets the
// downloads in flight finish, in real time, so the script sees the panels as a player would.
TEST_F(FormshiftBinary, HeadlessTheMenuWaitsForItsDownloadsAndShowsThePanels) {
  testing_support::CatalogueServerProcess server({std::string(FORMSHIFT_CONTENT_DIR) + "/catalogue"});
  fs::path script = Script("promo.fsa",
                           "load PromoMenu\nexpect inactive Canvas/CrossPromotion/CPShort\nwait jobs 20\n"
                           "expect active Canvas/CrossPromotion/CPShort\n"
                           "expect active Canvas/CrossPromotion/CrossPromotionScroller\n"
                           "expect value CallForData.Fetched true\n");
  Result r = Run("run --headless --script " + Shell(script.string()) + " --content " + Shell(FORMSHIFT_CONTENT_DIR) +
                     " --prefs " + Shell(prefs_.string()) + " --scene PromoMenu --catalogue-url " + server.Address(),
                 "FORMSHIFT_OFFLINE_CATALOGUE_URL=");
  EXPECT_EQ(r.status, 0) << r.out << r.err;

  // A catalogue that cannot be had: its line reads as the game writes it, with no second level.
  Result refused = Run("run --headless --script " + Shell(script.string()) + " --content " +
                           Shell(FORMSHIFT_CONTENT_DIR) + " --prefs " + Shell(prefs_.string()) +
                           " --scene PromoMenu --catalogue-url http://127.0.0.1:1",
                       "FORMSHIFT_OFFLINE_CATALOGUE_URL=");
  EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
  const std::size_t line = refused.err.find("ERROR: GET http://127.0.0.1:1/games/getjson");
  ASSERT_NE(line, std::string::npos) << refused.err;
  EXPECT_TRUE(line == 0 || refused.err[line - 1] == '\n') << refused.err;
  EXPECT_EQ(refused.err.find("error: ERROR"), std::string::npos) << refused.err;
}

}  // namespace

// A session played in the window (the offscreen driver: no display), keys and clicks going through
// SDL's queue as a player's do, recorded with --record, then replayed headless: every object where
// the window left it, every field alike, the same saved progress.
TEST_F(FormshiftBinary, ASessionRecordedInTheWindowReplaysHeadlessToTheSameState) {
  const std::string content = " --content " + Shell(FORMSHIFT_CONTENT_DIR);
  // Ends both the played script and the replayed one, so the two runs dump the same things after
  // the same marker.
  const std::string endState = "echo \"--- end of the session\"\ndump tree\ndump prefs\n";
  // W stays down through both the change to the car and the change to the Bee, so the recording
  // has to carry a held control across them.
  Script("drive.fsa",
         "set pref CurrentItemInPlay 1\n"  // the second robot: the replay must start from it too
         "load GamePlay\n"
         "frames 250\n"
         "click cutsceneskipbtnNew\n"  // the controls come up with play, after the briefing
         "frames 240\n"
         "click StartBtn\n"
         "frames 5\n"
         "key down W\n"
         "frames 10\n"
         "key C\n"  // robot -> car, by its key
         "frames 100\n"
         "click CarToBeeButton\n"  // car -> Bee, by the pointer on the button
         "frames 80\n"
         "key up W\n"
         "key T\n"  // Bee -> robot
         "frames 70\n" +
             endState);
  // Mesa and dbus leak a few KB from modules they unload: a sanitized window keeps every check
  // but the leak one, as the drawing tests do.
  const Result played = Run("run --script drive.fsa --record rec.fsa --prefs a.db" + content,
                            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
  ASSERT_EQ(played.status, 0) << played.out << played.err;
  EXPECT_NE(played.err.find("recording saved to rec.fsa"), std::string::npos) << played.err;
  // The run named rec.fsa by a relative path, and it lands here because Run starts the binary
  // inside this folder.
  const std::string recording = ReadAll(dir_ / "rec.fsa");
  // The recording holds what the input did and not the raw events: W becomes a full stick and a
  // held Gas, and keys and clicks alike become presses on buttons named by their full path. Each
  // line is looked for on its own, so their order is not checked here.
  for (const char* line : {"set pref CurrentItemInPlay 1\n", "load GamePlay\n",
                           "press PlayHud/Instruction_Pannel/StartBtn\n", "stick JoyStick1 0 1\n", "hold Gas\n",
                           "press Canvas/RobotInput/CarButton\n", "press Canvas/CarInput/CarToBeeButton\n",
                           "stick JoyStick1 0 0\n", "release Gas\n", "press Canvas/BeeInput/BeeToRobotButton\n"}) {
    EXPECT_NE(recording.find(line), std::string::npos) << line << " missing from:\n" << recording;
  }

  // Drops what a run printed before the marker, which need not match between the window and the
  // headless replay. Output without a marker gives a fixed text in its place.
  auto endOf = [](const std::string& out) {
    const std::size_t at = out.find("--- end of the session");
    return at == std::string::npos ? std::string("(no end state)") : out.substr(at);
  };
  Script("replay.fsa", recording + endState);
  // A store of its own, b.db, so what the replay ends with comes from the recording and not from
  // the played session's saved values.
  const Result replayed = Run("run --headless --script replay.fsa --prefs b.db" + content);
  ASSERT_EQ(replayed.status, 0) << replayed.out << replayed.err;
  EXPECT_EQ(endOf(replayed.out), endOf(played.out));
  // Shows that the second robot was really in play. It also keeps two runs that both lack the
  // marker from counting as equal, since the fixed text has no Robot2 in it.
  EXPECT_NE(endOf(played.out).find("Robot2"), std::string::npos);
  // Separate processes read the stores back, so this compares what reached the disk, where the
  // dumps above came from the running sessions.
  const Result storeA = Run(Headless(Script("a.fsa", "dump prefs\n"), "--prefs a.db"));
  const Result storeB = Run(Headless(Script("b.fsa", "dump prefs\n"), "--prefs b.db"));
  EXPECT_EQ(storeA.out, storeB.out);
  EXPECT_NE(storeA.out.find("CurrentItemInPlay = 1"), std::string::npos) << storeA.out;

  // The comparison can fail: without the starting state it wrote, the replay ends elsewhere.
  std::string noStart = recording;
  // The line has to be in the recording, as the loop above expects: with no match, find gives npos
  // and erase throws.
  noStart.erase(noStart.find("set pref CurrentItemInPlay 1\n"), std::string("set pref CurrentItemInPlay 1\n").size());
  Script("elsewhere.fsa", noStart + endState);
  // c.db is new as well, so the setting taken out cannot come back from an earlier run.
  const Result elsewhere = Run("run --headless --script elsewhere.fsa --prefs c.db" + content);
  ASSERT_EQ(elsewhere.status, 0) << elsewhere.out << elsewhere.err;
  EXPECT_NE(endOf(elsewhere.out), endOf(played.out));
}

// In the window with no audio device: one line says so, and the game plays on, silent.
TEST_F(FormshiftBinary, NoAudioDeviceIsOneLineAndTheWindowPlaysOnSilent) {
  Script("short.fsa", "frames 3\nexpect text Canvas/Score \"hi\"\n");
  // SDL cannot open a driver it does not know, so audio fails here on any machine, with or without
  // a sound card.
  const Result r = Run("run --script short.fsa --prefs p.db --content " + Shell(content_.string()),
                       "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=no-such-driver ASAN_OPTIONS=detect_leaks=0");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(Count(r.err, "no audio device"), 1) << r.err;
  EXPECT_NE(r.err.find("the game goes on without sound"), std::string::npos) << r.err;
  // The same unusable driver, now with --no-sound: the failure that gave a line above must not
  // even be mentioned.
  const Result quiet = Run("run --script short.fsa --prefs p.db --no-sound --content " + Shell(content_.string()),
                           "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=no-such-driver ASAN_OPTIONS=detect_leaks=0");
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(Count(quiet.err, "audio"), 0) << quiet.err;  // asked for silence: nothing to say
  // Linux lists its sound devices under /dev/snd. Where there are some, the default driver might
  // open and no notice would be due, so this part runs only without them.
  if (!fs::exists("/dev/snd")) {  // no driver named, and no card: not a page of the sound library's errors
    // The PulseAudio and runtime folder settings are overridden too, so the search for a default
    // driver does not follow the caller's own.
    const Result bare = Run("run --script short.fsa --prefs p.db --content " + Shell(content_.string()),
                            "SDL_AUDIODRIVER= PULSE_SERVER= XDG_RUNTIME_DIR= SDL_VIDEODRIVER=offscreen "
                            "ASAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(Count(bare.err, "\n"), 1) << bare.err;
    EXPECT_NE(bare.err.find("no audio device"), std::string::npos) << bare.err;
  }
}
