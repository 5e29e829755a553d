#include "platform/core/PlayerSettings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/core/SettingsService.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("formshift-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(SettingsFiles, ASavedFileReadsBackWhole) {
  PlayerSettings s;
  s.musicVolume = 0.3f;
  s.effectsVolume = 0;
  s.fullscreen = true;
  s.width = 1600;
  s.height = 900;
  s.shadows = false;
  std::string error;
  // The folder does not exist yet: the first save makes it.
  ASSERT_TRUE(s.Save(dir_ / "settings.txt", error)) << error;
  EXPECT_FALSE(fs::exists(dir_ / "settings.txt.new"));
  EXPECT_EQ(PlayerSettings::Load(dir_ / "settings.txt"), s);
}

TEST_F(SettingsFiles, BadLinesAreLoggedAndKeepTheirDefaults) {
  LogCapture log;
  const PlayerSettings s = PlayerSettings::Parse(
      "# comment\n"
      "music_volume = 0.5\n"
      "effects_volume = 2\n"
      "width = 100\n"
      "height = 900\n"
      "fullscreen = maybe\n"
      "colour = red\n"
      "shadows off\n",
      "settings.txt");
  EXPECT_FLOAT_EQ(s.musicVolume, 0.5f);
  EXPECT_FLOAT_EQ(s.effectsVolume, 1);
  EXPECT_EQ(s.width, 1280);
  EXPECT_EQ(s.height, 900);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_TRUE(s.shadows);
  EXPECT_TRUE(log.Contains("settings.txt:3: \"2\" does not suit effects_volume", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("settings.txt:4: \"100\" does not suit width", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("settings.txt:6: \"maybe\" does not suit fullscreen", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("settings.txt:7: no setting is called \"colour\"", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("settings.txt:8: expected NAME = VALUE", LogLevel::Warning));
}

TEST_F(SettingsFiles, AMissingFileOrAFolderGivesTheDefaults) {
  EXPECT_EQ(PlayerSettings::Load(dir_ / "none.txt"), PlayerSettings{});
  fs::create_directories(dir_ / "settings.txt");
  LogCapture log;
  EXPECT_EQ(PlayerSettings::Load(dir_ / "settings.txt"), PlayerSettings{});
  EXPECT_TRUE(log.Contains("is not a file", LogLevel::Warning));
}

TEST_F(SettingsFiles, TheServiceSavesEachChangeAtOnceClampedIntoRange) {
  SettingsService service;
  service.SetFile(dir_ / "settings.txt", PlayerSettings{});
  PlayerSettings s;
  s.musicVolume = 7;
  s.effectsVolume = std::nanf("");
  s.width = 99999;
  service.Change(s);
  EXPECT_FLOAT_EQ(service.Get().musicVolume, 1);
  EXPECT_FLOAT_EQ(service.Get().effectsVolume, 0);
  EXPECT_EQ(service.Get().width, 16384);
  EXPECT_EQ(PlayerSettings::Load(dir_ / "settings.txt"), service.Get());
}

TEST_F(SettingsFiles, AChangeThatCannotBeSavedStillHoldsThisRun) {
  fs::create_directories(dir_ / "settings.txt");  // a folder where the file would go
  SettingsService service;
  service.SetFile(dir_ / "settings.txt", PlayerSettings{});
  PlayerSettings s;
  s.shadows = false;
  LogCapture log;
  service.Change(s);
  EXPECT_FALSE(service.Get().shadows);
  EXPECT_TRUE(log.Contains("the change holds for this run only", LogLevel::Warning));
}

TEST(DefaultConfigDir, FollowsTheEnvironment) {
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string config = savedConfig ? savedConfig : "", home = savedHome ? savedHome : "";
  setenv("HOME", "/home/p", 1);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(DefaultConfigDir(), fs::path("/cfg/formshift"));
  setenv("XDG_CONFIG_HOME", "relative", 1);  // invalid by the base-directory rules
  EXPECT_EQ(DefaultConfigDir(), fs::path("/home/p/.config/formshift"));
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DefaultConfigDir(), fs::path("/home/p/.config/formshift"));
  savedConfig ? setenv("XDG_CONFIG_HOME", config.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
  savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

TEST(DefaultConfigDir, WithNoAbsoluteHomeThereIsNoFolderToWriteIn) {
  if (getuid() != 0) GTEST_SKIP() << "needs root, to become an account with no entry";
  // A child becomes a user the account database does not know: no folder under the working one.
  pid_t child = fork();
  if (child == 0) {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    if (setgid(54321) != 0 || setuid(54321) != 0) _exit(10);
    if (!DefaultConfigDir().empty()) _exit(11);
    setenv("HOME", "relative/home", 1);
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    _exit(DefaultConfigDir().empty() ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: setuid, 11: no home, 12: relative home";
}

}  // namespace
}  // namespace engine
