// The game in a window on SDL's offscreen driver: scripts play in it and screenshots show what a
// player would see.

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

// Pixels lie row by row, four bytes each. The rectangle's far edges are excluded, so (600, 300,
// 680, 420) covers 80 by 120 pixels.
struct Shot {
  std::vector<unsigned char> px;
  int width = 0, height = 0;
  /// Pixels in the rectangle for which `pick` holds.
  template <class F>
  int Count(int x0, int y0, int x1, int y1, F pick) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // At width 1280, pixel (600, 300) starts at byte (300 * 1280 + 600) * 4 = 1538400. Keep x1
        // within the width: past it the index runs on into the next row.
        const unsigned char* p = &px.at((static_cast<std::size_t>(y) * width + x) * 4);
        n += pick(p[0], p[1], p[2]);
      }
    }
    return n;
  }
};

// The first robot and its vehicles are red.
bool Red(int r, int g, int b) { return r > 110 && r > 2 * g && r > 2 * b; }

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("formshift-window-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  /// Plays `script` in an offscreen window; returns the exit status, output in `out`.
  int Play(const std::string& script, std::string& out, const std::string& more = "") {
    const fs::path file = dir_ / "s.fsa";
    std::ofstream(file) << script;
    const fs::path log = dir_ / "out.txt";
    const std::string cmd =
        "cd " + dir_.string() +
        " && env -u DISPLAY -u WAYLAND_DISPLAY " + env_ + " SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME=" +
        (dir_ / "config").string() + " " +
        FORMSHIFT_BINARY + " run --script " + file.string() + " --prefs " + (dir_ / "prefs.db").string() +
        " --scene GamePlay --no-vsync " + more + " >" + log.string() + " 2>&1";
    const int raw = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  Shot Load(const std::string& name) {
    Shot s;
    std::string error;
    s.px = engine::ReadPng((dir_ / name).string(), s.width, s.height, error);
    // An EXPECT, since ASSERT cannot be used in a function that returns a value; the caller's size
    // checks come next.
    EXPECT_FALSE(s.px.empty()) << error;
    return s;
  }

  fs::path dir_;
  std::string env_;  // more NAME=VALUE settings for the run
};

TEST_F(WindowRun, ThePlaySceneShowsTheRobotAtTheCentreAndAfterASwitchTheCar) {
  std::string out;
  // Played as a player starts a level: the cut-scene skipped, the briefing typed, start pressed.
  ASSERT_EQ(Play("set pref CurrentLevel 1\nadvance 4.2\npress cutsceneskipbtnNew\nadvance 6\npress StartBtn\n"
                 "advance 0.3\n"
                 "screenshot robot.png\n"
                 "press Canvas/RobotInput/CarButton\n"
                 "advance 2\n"
                 "expect active Vehicles/Car1\n"
                 "screenshot car.png\n",
                 out),
            0)
      << out;
  const Shot robot = Load("robot.png"), car = Load("car.png");
  ASSERT_EQ(robot.width, 1280);
  ASSERT_EQ(robot.height, 720);
  // The robot stands in the middle of the screen, upright: red from its chest to its shoulders.
  const int chest = robot.Count(600, 300, 680, 420, Red);
  EXPECT_GT(chest, 80 * 120 / 3) << "the robot's red body fills the centre";
  // Between the bars along the top and the controls along the bottom, only the robot is red.
  EXPECT_EQ(robot.Count(0, 230, 400, 470, Red), 0) << "and nothing red stands to its left";
  EXPECT_EQ(robot.Count(880, 230, 1060, 470, Red), 0) << "nor to its right";

  // The car: low and wide across the lower middle, behind its camera; the robot's place is empty.
  EXPECT_LT(car.Count(600, 300, 680, 420, Red), chest / 10) << "the robot has gone";
  EXPECT_GT(car.Count(480, 420, 880, 540, Red), 200 * 60 / 3) << "the car's red body fills the lower middle";
  int left = -1, right = -1;
  for (int x = 0; x < 880; ++x) {
    if (car.Count(x, 470, x + 1, 471, Red)) {
      if (left < 0) left = x;
      right = x;
    }
  }
  EXPECT_GT(right - left, 180) << "as wide as a car, from " << left << " to " << right;
  EXPECT_LT(left, 640);
  EXPECT_GT(right, 640);
}

TEST_F(WindowRun, TheWindowTakesItsSizeAndAScreenshotNeedsOne) {
  std::string out;
  ASSERT_EQ(Play("frames 2\nscreenshot small.png\n", out, "--width 800 --height 600"), 0) << out;
  const Shot small = Load("small.png");
  EXPECT_EQ(small.width, 800);
  EXPECT_EQ(small.height, 600);

  const fs::path file = dir_ / "h.fsa";
  std::ofstream(file) << "frames 1\nscreenshot no.png\n";
  // Built by hand because Play leaves out --headless. The window is missing on purpose here.
  const std::string cmd = std::string(FORMSHIFT_BINARY) + " run --headless --script " + file.string() + " --prefs " +
                          (dir_ / "prefs.db").string() + " >" + (dir_ / "h.txt").string() + " 2>&1";
  const int raw = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  std::ifstream in(dir_ / "h.txt");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_NE(ss.str().find("h.fsa:2: screenshot no.png: screenshot needs a window"), std::string::npos) << ss.str();
  EXPECT_FALSE(fs::exists(dir_ / "no.png"));
}

TEST_F(WindowRun, AScriptInTheWindowPlaysAtRealSpeed) {
  std::string out;
  // A steady clock, so a change of the system time cannot upset the measure. It includes the start
  // of the program, so it can prove a lower bound but no upper one.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Play("advance 1\nexpect scene GamePlay\n", out), 0) << out;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.95) << "one second of play takes a second";
}

// The rate button in the window opens the store page with the system's opener: the link as its
// one argument, never through a shell (a fake opener first on PATH records what it was given).
TEST_F(WindowRun, TheRateButtonOpensTheStorePageWithTheSystemOpener) {
  const fs::path bin = dir_ / "bin", record = dir_ / "opened.txt";
  fs::create_directories(bin);
  {
    std::ofstream opener(bin / "xdg-open");
    opener << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > " << record.string() << ".part && mv " << record.string()
           << ".part " << record.string() << "\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  // Quoted once for the test's own shell; a shell between the game and the opener would run it.
  const std::string link = "https://example.com/s?a=1;touch${IFS}pwned&b=$(touch${IFS}pwned)|x";
  env_ = "PATH=" + bin.string() + ":$PATH";
  std::string out;
  ASSERT_EQ(Play("advance 0.5\ncall vGameController.Rate_now\nadvance 0.5\n", out,
                 "--store-page '" + link + "'"),
            0)
      << out;
  // The opener runs on its own; give it a few seconds at most.
  for (int i = 0; i < 100 && !fs::exists(record); ++i) usleep(50 * 1000);
  std::ifstream in(record);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + link + "\n") << out;
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(WindowRun, WithoutAWorkingVideoDriverTheRunSaysSoOnceAndGoesOnHeadless) {
  const fs::path file = dir_ / "n.fsa";
  std::ofstream(file) << "frames 3\nexpect scene GamePlay\n";
  const std::string cmd = "env SDL_VIDEODRIVER=no-such-driver " + std::string(FORMSHIFT_BINARY) + " run --script " +
                          file.string() + " --scene GamePlay --prefs " + (dir_ / "prefs.db").string() + " >" +
                          (dir_ / "n.txt").string() + " 2>&1";
  const int raw = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  std::ifstream in(dir_ / "n.txt");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  EXPECT_NE(text.find("formshift: no display for a window"), std::string::npos) << text;
  EXPECT_NE(text.find("; running headless\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("formshift:", text.find("formshift:") + 1), std::string::npos) << "one line: " << text;
}

}  // namespace
