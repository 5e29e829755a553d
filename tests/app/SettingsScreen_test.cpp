// The settings screen played in an offscreen window with real clicks and keys: what it changes
// is in force at once, and again after the game is started anew.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/PngFiles.h"

namespace {

namespace fs = std::filesystem;

// Starts the built game as a child process, each time driven by a script of clicks and keys, then
// checks its exit status, output, screenshots and the files it leaves. Each test begins with an
// empty folder, and Play writes the script there, runs the game and hands back its log. Starts
// within one test share that folder's store and settings, so a second Play stands for a restart
// and the order of the calls matters.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened gives an empty string, so a settings file the game never wrote
  // shows up as a failed find in the test.
  s << in.rdbuf();
  return s.str();
}

class SettingsScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders.
    dir_ = fs::temp_directory_path() / ("formshift-settings-screen-" + std::to_string(::getpid()));
    // Tests in one process share this path and process ids get reused, so leftovers go first: old
    // settings would change the values the scripts expect at the start.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // With an error code, a failed removal does not throw out of the clean-up.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  /// One start of the game in the window with its own store and settings folder.
  int Play(const std::string& scene, const std::string& script, std::string& out, const std::string& more = "") {
    // Counts starts across all tests in the process, so each keeps its own script and log: the
    // first uses s0.fsa and out0.txt, and the increment waits for the second name.
    static int n = 0;
    const fs::path file = dir_ / ("s" + std::to_string(n) + ".fsa");
    const fs::path log = dir_ / ("out" + std::to_string(n++) + ".txt");
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game reads it.
    std::ofstream(file) << script;
    // The game runs from inside dir_, so a bare name in a screenshot command lands where
    // ExpectShotSize looks. Both output streams go to the log, which the tests print when a run
    // fails.
    const std::string cmd =
        "cd " + dir_.string() +
        " && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " +
        FORMSHIFT_BINARY + " run --script " + file.string() + " --prefs " + (dir_ / "prefs.db").string() +
        " --config " + (dir_ / "config").string() + " --scene " + scene + " --no-vsync " + more + " >" + log.string() +
        " 2>&1";
    const int raw = std::system(cmd.c_str());
    out = ReadAll(log);
    // Exit statuses run from 0 to 255, so -1 cannot be mistaken for one when the shell did not
    // exit normally.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  void ExpectShotSize(const std::string& name, int width, int height) {
    int w = 0, h = 0;
    std::string error;
    EXPECT_FALSE(engine::ReadPng((dir_ / name).string(), w, h, error).empty()) << error;
    EXPECT_EQ(w, width) << name;
    EXPECT_EQ(h, height) << name;
  }

  fs::path dir_;
};

// The level started as a player starts it: the cut-scene skipped, the briefing typed, start.
const char* const kStartLevel =
    "set pref CurrentLevel 1\nadvance 4.2\npress cutsceneskipbtnNew\nadvance 6\npress StartBtn\nadvance 0.3\n";

TEST_F(SettingsScreen, VolumeSizeAndAKeyChangedByAPlayerHoldAtOnceAndAfterARestart) {
  std::string out;
  // The later checks need what this run saves, so a failure here ends the test. One click down
  // takes the volume from 100 % to 90 %, which the file holds as 0.9.
  ASSERT_EQ(Play("Settings",
                 "expect text SettingsPanel/Music/Value \"100 %\"\n"
                 "click SettingsPanel/Music/Down\n"
                 "frames 2\n"
                 "expect text SettingsPanel/Music/Value \"90 %\"\n"
                 "click SettingsPanel/Resolution/Up\n"
                 "frames 3\n"
                 "screenshot resized.png\n"
                 "click SettingsPanel/Keys/NextPage\n"
                 "frames 1\n"
                 "click SettingsPanel/Keys/NextPage\n"
                 "frames 1\n"
                 "expect text SettingsPanel/Keys/Row7/Label \"turn into the car:  C\"\n"
                 "click SettingsPanel/Keys/Row7\n"
                 "frames 1\n"
                 "expect text SettingsPanel/Keys/Row7/Label \"turn into the car:  press the new key or button (Esc "
                 "keeps it)\"\n"
                 "key H\n"
                 "frames 2\n"
                 "expect text SettingsPanel/Keys/Row7/Label \"turn into the car:  H\"\n",
                 out),
            0)
      << out;
  // The window took the new size at once.
  ExpectShotSize("resized.png", 1366, 768);
  // Kept whole, to compare with the file after the run with size flags.
  const std::string settings = ReadAll(dir_ / "config" / "settings.txt");
  EXPECT_NE(settings.find("music_volume = 0.9\n"), std::string::npos) << settings;
  // One search over both lines also requires the height to follow the width directly.
  EXPECT_NE(settings.find("width = 1366\nheight = 768\n"), std::string::npos) << settings;
  EXPECT_NE(ReadAll(dir_ / "config" / "bindings.txt").find("to_car = H\n"), std::string::npos);

  // Started again with no size on the command line: the settings' size, volume and key hold.
  ASSERT_EQ(Play("Settings",
                 "frames 2\n"
                 "screenshot again.png\n"
                 "expect text SettingsPanel/Music/Value \"90 %\"\n"
                 "click SettingsPanel/BackButton\n"
                 "frames 3\n"
                 "expect scene Main_Scene\n"
                 "load GamePlay\n" +
                     std::string(kStartLevel) +
                     "expect inactive Vehicles/Car1\n"
                     "key H\n"
                     "advance 2\n"
                     "expect active Vehicles/Car1\n",
                 out),
            0)
      << out;
  ExpectShotSize("again.png", 1366, 768);

  // A flag still wins over the file, and changes nothing in it.
  ASSERT_EQ(Play("Settings", "frames 2\nscreenshot flag.png\n", out, "--width 800 --height 600"), 0) << out;
  ExpectShotSize("flag.png", 800, 600);
  // The run drew at 800 by 600, yet the file must still match byte for byte, with 1366 by 768 in
  // it.
  EXPECT_EQ(ReadAll(dir_ / "config" / "settings.txt"), settings);
}

TEST_F(SettingsScreen, ThePauseOpensItOverTheLevelAndBackReturnsToThePause) {
  std::string out;
  // The folder is new, so the shadows have their default and a single click must turn them off.
  // Leaving the panel must show the pause canvas again with the scene still GamePlay.
  ASSERT_EQ(Play("GamePlay",
                 std::string(kStartLevel) + "click PlayHud/Pause_Btn\n"
                                            "frames 2\n"
                                            "expect active PlayHud/MPause_canvas\n"
                                            "click PlayHud/MPause_canvas/SettingsButton\n"
                                            "frames 2\n"
                                            "expect active PlayHud/SettingsPanel\n"
                                            "click PlayHud/SettingsPanel/Shadows/Change\n"
                                            "frames 2\n"
                                            "expect text PlayHud/SettingsPanel/Shadows/Change/Value \"Off\"\n"
                                            "screenshot pause-settings.png\n"
                                            "click PlayHud/SettingsPanel/BackButton\n"
                                            "frames 2\n"
                                            "expect inactive PlayHud/SettingsPanel\n"
                                            "expect active PlayHud/MPause_canvas\n"
                                            "expect scene GamePlay\n",
                 out),
            0)
      << out;
  EXPECT_NE(ReadAll(dir_ / "config" / "settings.txt").find("shadows = false\n"), std::string::npos);
}

TEST_F(SettingsScreen, BindingsBesideTheStoreMoveOnceToTheSettingsFolder) {
  // Play puts prefs.db in this same folder, so this is a bindings file beside the store, written
  // before the first start.
  std::ofstream(dir_ / "bindings.txt") << "jump = J\n";
  std::string out;
  ASSERT_EQ(Play("Settings", "frames 2\nexpect log \"the key bindings moved from\"\n", out), 0) << out;
  EXPECT_FALSE(fs::exists(dir_ / "bindings.txt"));
  EXPECT_NE(ReadAll(dir_ / "config" / "bindings.txt").find("jump = J"), std::string::npos);
  // The next start finds them in their new place and says nothing more.
  ASSERT_EQ(Play("Settings", "frames 2\nexpect no log \"the key bindings moved\"\n", out), 0) << out;
}

}  // namespace
