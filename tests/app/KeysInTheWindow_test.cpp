// The play scene's keys in a window on SDL's offscreen driver, pressed through the window's own
// event queue as a player's keys are: each changes what its on-screen button changes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

/// Plays a script of tests/app in an offscreen window on a fresh store; its output on failure.
void PlayInTheWindow(const std::string& script) {
  const fs::path dir = fs::temp_directory_path() / ("formshift-keys-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path log = dir / "out.txt";
  const std::string cmd = "cd " + dir.string() +
                          " && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                          "ASAN_OPTIONS=detect_leaks=0 " FORMSHIFT_BINARY " run --script " FORMSHIFT_TESTS_DIR
                          "/app/" + script + " --prefs " + (dir / "prefs.db").string() +
                          " --no-vsync --no-shadows --width 640 --height 360 >" + log.string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream in(log);
  std::stringstream out;
  out << in.rdbuf();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out.str();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(KeysInTheWindow, EachKeyOfThePlaySceneDoesWhatItsButtonDoes) { PlayInTheWindow("keys_in_the_window.fsa"); }

TEST(KeysInTheWindow, EscClosesDialogsAndGoesBackInTheMenus) { PlayInTheWindow("keys_in_the_menus.fsa"); }

}  // namespace
