// The real binary on a store the player may read but not write: the run reads the saved values,
// says at start that progress is not saved, and the next writable run saves again. File modes
// bind only a player: under root the runs go as nobody.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before a run
// starts.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each test gets its own directory with a one-scene content folder. The runs of a test share
// prefs.db in it, which is how one run sees what another saved.
class ReadOnlyStoreRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array, not a pointer to a literal, because mkdtemp writes the final name into it.
    char pattern[] = "/tmp/formshift-app-ro-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "content" / "scenes");
    Write(dir_ / "content" / "build.json", R"({ "scenes": ["Start"] })");
    Write(dir_ / "content" / "scenes" / "Start.json", R"({"objects": [{"name": "Gate"}]})");
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // Under root the runs go as id 65534, which must own the directory to create its store there.
    // The recursive iterator does not yield dir_ itself, hence the separate chown.
    if (geteuid() == 0) {
      for (const auto& entry : fs::recursive_directory_iterator(dir_))
        ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
      ASSERT_EQ(chown(dir_.c_str(), 65534, 65534), 0);
    }
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  struct Result {
    int status = -1;
    std::string out, err;
  };

  /// Runs a script of `lines` with --trace as the player.
  Result Run(const std::string& lines) {
    // Numbers the files of a run, so a later run does not overwrite an earlier script or output.
    static int n = 0;
    std::string name = "run" + std::to_string(n++);
    fs::path script = dir_ / (name + ".fsa");
    Write(script, lines);
    // Root passes over file modes, so without the change of user the 0444 store would still be
    // writable.
    std::string as = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // The shell opens the output files before setpriv starts, so they belong to the user running
    // the tests. The two variables are removed so that the player's own settings stay out.
    std::string cmd = "cd " + dir_.string() + " && env -u FORMSHIFT_PREFS -u XDG_DATA_HOME HOME=" + dir_.string() +
                      " " + as + FORMSHIFT_BINARY + " run --headless --trace --script " + script.string() +
                      " --content " + (dir_ / "content").string() + " --prefs " + (dir_ / "prefs.db").string() +
                      " </dev/null >" + (dir_ / (name + ".out")).string() + " 2>" + (dir_ / (name + ".err")).string();
    int raw = std::system(cmd.c_str());
    Result r;
    // system returns a wait status; -1 stands for anything but a normal exit.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadAll(dir_ / (name + ".out"));
    r.err = ReadAll(dir_ / (name + ".err"));
    return r;
  }

  fs::path dir_;
};

// Coins tell the story: 5 is saved, 7 is set while the store is read-only, the next run must still
// find 5, and the 9 it sets must reach the last run.
TEST_F(ReadOnlyStoreRun, ReadsTheSavedValuesSaysSoOnceAndTheNextRunSaves) {
  Result first = Run("set pref coins 5\nset pref name \"Ada\"\n");
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  const fs::path store = dir_ / "prefs.db";
  // Just the file loses its write bits; the directory stays writable, so a side file could still
  // appear, which the -shm check looks for.
  ASSERT_EQ(chmod(store.c_str(), 0444), 0);

  Result readOnly = Run("expect pref coins 5\nexpect pref name \"Ada\"\nset pref coins 7\nset pref level 2\n");
  EXPECT_EQ(readOnly.status, 0) << readOnly.out << readOnly.err;
  EXPECT_EQ(Count(readOnly.out, "(progress is not saved this run)"), 1) << readOnly.out;
  EXPECT_EQ(Count(readOnly.err, "cannot be written (the file is read-only)"), 1) << readOnly.err;
  // Counting line ends proves that the warning is the whole of the error output.
  EXPECT_EQ(Count(readOnly.err, "\n"), 1) << "one line says it all: " << readOnly.err;
  EXPECT_FALSE(fs::exists(dir_ / "prefs.db-shm")) << "the read-only run left a file behind";

  ASSERT_EQ(chmod(store.c_str(), 0644), 0);
  Result writable = Run("expect pref coins 5\nset pref coins 9\n");
  EXPECT_EQ(writable.status, 0) << writable.out << writable.err;
  EXPECT_EQ(Count(writable.out, "(progress is not saved this run)"), 0) << writable.out;
  EXPECT_EQ(writable.err, "");
  Result check = Run("expect pref coins 9\nexpect pref name \"Ada\"\n");
  EXPECT_EQ(check.status, 0) << check.out << check.err;
}

}  // namespace
