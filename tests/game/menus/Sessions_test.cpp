// Whole sessions as a player plays them, on the real binary and a real store file: a first
// session from a fresh store, then a second run of the same store.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class Sessions : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/formshift-sessions-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  /// Plays one script of this folder on the shared store; the exit status, with the output in `out`.
  int Play(const std::string& script, std::string& out) {
    return PlayFile(std::string(FORMSHIFT_TESTS_DIR) + "/game/menus/" + script, out);
  }
  /// `env`: settings put in the environment; `args`: more of the command line.
  int PlayFile(const std::string& script, std::string& out, const std::string& env = "", const std::string& args = "") {
    const fs::path output = dir_ / (fs::path(script).filename().string() + ".out");
    const std::string cmd = "env -u FORMSHIFT_STORE_PAGE -u FORMSHIFT_MORE_GAMES " + env + " " +
                            Shell(FORMSHIFT_BINARY) + " run --headless --script " + Shell(script) + " --content " +
                            Shell(FORMSHIFT_CONTENT_DIR) + " --prefs " + Shell((dir_ / "prefs.db").string()) + " " +
                            args + " </dev/null >" + Shell(output.string()) + " 2>&1";
    const int raw = std::system(cmd.c_str());
    std::ifstream in(output);
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  fs::path dir_;
};

TEST_F(Sessions, AFirstSessionThenASecondRunOfTheSameStore) {
  std::string out;
  ASSERT_EQ(Play("first_session.fsa", out), 0) << out;
  EXPECT_NE(out.find("first session: profile made, T2 bought"), std::string::npos) << out;
  ASSERT_EQ(Play("second_session.fsa", out), 0) << out;
  EXPECT_NE(out.find("second session: everything kept"), std::string::npos) << out;
}

TEST_F(Sessions, TheSecondSessionAloneFindsAFreshStoreAndSaysWhy) {
  // Without the first session the store is empty: the boot scene waits for the tutorial.
  std::string out;
  EXPECT_EQ(Play("second_session.fsa", out), 1) << out;
  EXPECT_NE(out.find("second_session.fsa:6: expect inactive TutorialWindow: expected inactive, found active"),
            std::string::npos)
      << out;
}

TEST_F(Sessions, StorePagesComeFromTheCommandLineOrTheEnvironment) {
  const fs::path script = dir_ / "links.fsa";
  std::ofstream(script) << "set pref Tutorial 1\nset pref Name 1\nload Main_Scene\nadvance 3\n"
                           "press MoreGamesButton\npress RateButton\npress RateYesButton\n";
  struct Case {
    const char* what;
    std::string more;
    const char* store;
    const char* developer;
  } cases[] = {
      {"unset", "", "no address is set for the game's store page; nothing opened",
       "no address is set for the developer's store page; nothing opened"},
      {"environment", "FORMSHIFT_STORE_PAGE=https://store.example/a FORMSHIFT_MORE_GAMES=https://store.example/b",
       "opening the game's store page: https://store.example/a",
       "opening the developer's store page: https://store.example/b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out;
    ASSERT_EQ(PlayFile(script.string(), out, c.more), 0) << out;
    EXPECT_NE(out.find(c.store), std::string::npos) << out;
    EXPECT_NE(out.find(c.developer), std::string::npos) << out;
  }
  // The command line wins over the environment.
  std::string out;
  ASSERT_EQ(PlayFile(script.string(), out, "FORMSHIFT_STORE_PAGE=https://store.example/env",
                     "--store-page https://store.example/cli"),
            0)
      << out;
  EXPECT_NE(out.find("opening the game's store page: https://store.example/cli"), std::string::npos) << out;
}

}  // namespace
