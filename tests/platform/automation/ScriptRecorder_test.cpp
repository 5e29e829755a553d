// The recorder writes a session as the script a replay needs: the state it began in, then each
// act of the player with the frames between.

#include "platform/automation/ScriptRecorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/automation/ScriptSyntax.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"

namespace engine {
namespace {

std::filesystem::path TempFile(const char* name) {
  return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Without its first two lines (when it was recorded, how to replay it).
std::string Body(const std::string& script) {
  std::size_t at = 0;
  for (int i = 0; i < 2; ++i) at = script.find('\n', at) + 1;
  return script.substr(at);
}

// Menu: Canvas / Play, Row / Slot, Slot, "Big Button"; a root also named Slot.
SceneBuild BuildMenu() {
  SceneBuild b;
  b.name = "Menu";
  b.buildIndex = 0;
  auto canvas = GameObject::CreateDetached("Canvas");
  canvas->CreateChild("Play");
  GameObject& row = canvas->CreateChild("Row");
  row.CreateChild("Slot");
  row.CreateChild("Slot");
  canvas->CreateChild("Big Button");
  b.roots.push_back(std::move(canvas));
  b.roots.push_back(GameObject::CreateDetached("Slot"));
  return b;
}

struct RecorderTest : ::testing::Test {
  World world;
  std::filesystem::path file = TempFile("session.fsa");

  void SetUp() override {
    world.SetPrefs(std::make_unique<MemoryPrefStore>());
    world.SetSceneLoader([](World&, const std::string&) { return BuildMenu(); });
    ASSERT_TRUE(world.LoadSceneNow("Menu"));
  }
  void TearDown() override { std::filesystem::remove(file); }
  void Frames(ScriptRecorder& r, int n) {
    for (int i = 0; i < n; ++i) {
      r.BeforeFrame();
      world.Frame();
      r.FrameDone();
    }
  }
};

TEST_F(RecorderTest, ASessionIsItsStartingStateThenEachActWithTheFramesBetween) {
  world.Prefs().SetInt("Score", 300);
  world.Prefs().SetFloat("Volume", 1.0f);
  world.Prefs().SetString("PlayerName", "Ann \"A\"\nB");
  {
    ScriptRecorder r(world, file, 77);
    ASSERT_TRUE(r.IsOpen()) << r.GetError();
    world.SetTimeScale(0.7f);  // set before the first frame: part of the starting state
    r.Stick("JoyStick1", {0, 1});  // held as the recording starts
    Frames(r, 1);                  // the frame that loads the scene again
    Frames(r, 3);
    r.Hold("Gas");
    r.Stick("JoyStick1", {0, 1});  // unchanged: nothing written
    r.Stick("JoyStick2", {0.1f, -0.333333343f});
    Frames(r, 2);
    r.Press(*world.Find("Canvas/Play"));
    r.Press(world.Find("Canvas/Row")->GetChild(1));
    r.Press(*world.Find("Canvas/Big Button"));
    r.Tap(*world.Roots()[1]);
    r.Type(*world.Find("Canvas/Play"), "a \\ b");
    r.Release("Gas");
    Frames(r, 5);
  }
  EXPECT_EQ(Body(ReadFile(file)),
            "set seed 77\n"
            "set pref PlayerName \"Ann \\\"A\\\"\\nB\"\n"
            "set pref Score 300\n"
            "set pref Volume 1.0\n"
            "set timescale 0.699999988\n"
            "stick JoyStick1 0 1\n"
            "load Menu\n"
            "frames 3\n"
            "hold Gas\n"
            "stick JoyStick2 0.100000001 -0.333333343\n"
            "frames 2\n"
            "press Canvas/Play\n"
            "press Canvas/Row/#1\n"
            "press \"Canvas/Big Button\"\n"
            "tap /Slot\n"
            "type Canvas/Play \"a \\\\ b\"\n"
            "release Gas\n"
            "frames 5\n");
  EXPECT_EQ(world.GetSceneName(), "Menu");
}

TEST_F(RecorderTest, AFileThatCannotBeWrittenRecordsNothingAndSaysWhere) {
  ScriptRecorder r(world, "/nonexistent-folder/session.fsa", 1);
  EXPECT_FALSE(r.IsOpen());
  EXPECT_NE(r.GetError().find("/nonexistent-folder/session.fsa"), std::string::npos);
  r.Hold("Gas");
  Frames(r, 2);  // no crash, nothing written
}

// Written as it happens: what was played before a crash is already in the file.
TEST_F(RecorderTest, LongRunsOfFramesReachTheFileWithoutWaitingForTheEnd) {
  ScriptRecorder r(world, file, 1);
  Frames(r, 1 + 1300);
  const std::string body = Body(ReadFile(file));
  EXPECT_NE(body.find("load Menu\nframes 600\nframes 600\n"), std::string::npos) << body;
  r.Finish();
  EXPECT_NE(Body(ReadFile(file)).find("frames 600\nframes 600\nframes 100\n"), std::string::npos);
}

TEST(ScriptRecorderWords, WordsAndNumbersReadBackTheSame) {
  struct Case {
    const char* text;
    const char* word;
  } cases[] = {
      {"JoyStick1", "JoyStick1"},           {"Canvas/#2", "Canvas/#2"},
      {"Play Button", "\"Play Button\""},   {"#2", "\"#2\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""}, {"a\\b", "\"a\\\\b\""},
      {"two\nlines", "\"two\\nlines\""},    {"", "\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ScriptRecorder::Word(c.text), c.word);
    std::string error;
    auto words = SplitScriptLine("press " + ScriptRecorder::Word(c.text), error);
    ASSERT_TRUE(words) << error;
    ASSERT_EQ(words->size(), 2u);
    EXPECT_EQ((*words)[1].text, c.text);
  }
  for (float f : {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 1.0f / 3, 1e-7f, -0.999999881f, 0.615384638f}) {
    SCOPED_TRACE(f);
    auto back = ParseScriptNumber(ScriptRecorder::FloatText(f));
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<float>(*back), f);
  }
}

}  // namespace
}  // namespace engine
