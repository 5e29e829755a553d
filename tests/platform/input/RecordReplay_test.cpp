// A session played through the window's input and recorded replays headless, by the automation
// runner, to the same positions and the same saved progress.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/automation/ScriptObjects.h"
#include "platform/automation/ScriptRecorder.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/input/SdlInput.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "tests/platform/input/InputFixture.h"

namespace engine {
namespace {

using namespace engine::testing;

// Plays a session through SdlInput while a ScriptRecorder writes it out, then runs that text in a
// second world that is given no SdlInput, and compares what both left behind. Record and Replay
// load the same fixture scene and return plain snapshots, so their worlds are gone when a test
// compares them. The runs share this folder but not a database, so saved values can reach a replay
// only through the script. The folder must outlive both runs, since its destructor deletes
// everything in it; the process id in its name keeps parallel runs apart.
struct TempDir {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("formshift-record-" + std::to_string(getpid()));
  TempDir() { std::filesystem::create_directories(path); }
  ~TempDir() { std::filesystem::remove_all(path); }
};

// The store and the loader go in before the scene is loaded. EXPECT is used because ASSERT needs a
// function that returns void.
std::unique_ptr<World> FieldWorld(const std::filesystem::path& store) {
  auto world = std::make_unique<World>();
  world->SetPrefs(SqlitePrefStore::Open(store.string()));
  world->SetSceneLoader([](World&, const std::string& n) { return BuildFixtureScene(n); });
  EXPECT_TRUE(world->LoadSceneNow("Field"));
  return world;
}

// Keyed by the form ScriptObjects gives an object, so that the two worlds can be matched; objects
// with the same form would collapse into one entry.
std::map<std::string, Vec3> Positions(World& world) {
  std::map<std::string, Vec3> out;
  ScriptObjects objects(world);
  world.ForEachObject([&](GameObject& o) { out[objects.FormOf(o)] = o.GetTransform().GetPosition(); });
  return out;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What a player does, frame by frame: keys, the pad, the mouse, a click and a name typed.
using Drive = std::map<int, std::function<void(SdlInput&, World&, ScriptRecorder&)>>;

// Frame numbers count from the start of the recording. W, pressed before it, and the sideways pad
// axis are never let go, so the player is still moving when the last frame ends.
Drive PlayerSession() {
  // Captures by value, as the function it returns is called long after these arguments are gone.
  auto key = [](SDL_Scancode code, bool down) {
    return [=](SdlInput& in, World&, ScriptRecorder&) { in.HandleEvent(KeyEvent(code, down)); };
  };
  Drive d;
  d[3] = key(SDL_SCANCODE_D, true);
  d[10] = key(SDL_SCANCODE_SPACE, true);
  d[12] = key(SDL_SCANCODE_SPACE, false);
  d[15] = key(SDL_SCANCODE_C, true);  // clicks CarButton: one more coin saved
  d[16] = key(SDL_SCANCODE_C, false);
  d[20] = [](SdlInput& in, World&, ScriptRecorder&) {
    in.HandleEvent(MouseButtonEvent(SDL_BUTTON_RIGHT, true, 300, 300));
    in.HandleEvent(MouseMotionEvent(307, 298, 7, -2));
  };
  d[21] = [](SdlInput& in, World&, ScriptRecorder&) { in.HandleEvent(MouseMotionEvent(310, 290, 3, -8)); };
  d[24] = [](SdlInput& in, World&, ScriptRecorder&) { in.HandleEvent(MouseButtonEvent(SDL_BUTTON_RIGHT, false)); };
  d[30] = [](SdlInput& in, World&, ScriptRecorder&) {
    in.HandleEvent(KeyEvent(SDL_SCANCODE_D, false));
    in.HandleEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, -20000));
    in.HandleEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTX, 12345));
  };
  d[40] = [](SdlInput& in, World&, ScriptRecorder&) {  // a press and release between two frames
    in.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, true));
    in.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, false));
  };
  d[45] = [](SdlInput&, World& w, ScriptRecorder& rec) {  // the window's text field, as its edit ends
    GameObject& field = *w.Find("Canvas/Name");
    // This edit does not pass through SdlInput, so the recorder has to be told separately. The
    // quotes put the script's escaping to the test, and of the 16 characters typed the session
    // saves only the first 8.
    rec.Type(field, "Robo \"X\" the 2nd");
    field.FindComponent<InputField>()->Type("Robo \"X\" the 2nd");
  };
  d[50] = [](SdlInput& in, World&, ScriptRecorder&) { in.HandleEvent(PadAxisEvent(SDL_CONTROLLER_AXIS_LEFTY, 0)); };
  d[55] = key(SDL_SCANCODE_ESCAPE, true);              // Pause_Btn
  d[57] = [](SdlInput& in, World&, ScriptRecorder&) {  // a drag that lands, moves and lifts in two frames
    // Comes before the press, so the drag counts from 610, not 600: 700 - 610 = 90.
    in.HandleEvent(MouseMotionEvent(600, 100, 0, 0));
    in.HandleEvent(MouseButtonEvent(SDL_BUTTON_LEFT, true, 610, 100));
    in.HandleEvent(MouseMotionEvent(640, 104, 30, 4));
  };
  d[58] = [](SdlInput& in, World&, ScriptRecorder&) {
    in.HandleEvent(MouseMotionEvent(650, 104, 10, 0));
    in.HandleEvent(MouseMotionEvent(700, 110, 50, 6));
  };
  d[60] = [](SdlInput& in, World&, ScriptRecorder&) {
    in.HandleEvent(MouseButtonEvent(SDL_BUTTON_LEFT, false, 700, 110));
  };
  d[62] = [](SdlInput& in, World&, ScriptRecorder&) {  // a finger taps and drags within one frame
    in.HandleEvent(FingerEvent(SDL_FINGERDOWN, 5, {100, 100}));
    in.HandleEvent(FingerEvent(SDL_FINGERMOTION, 5, {180, 100}));
  };
  d[64] = [](SdlInput& in, World&, ScriptRecorder&) { in.HandleEvent(FingerEvent(SDL_FINGERUP, 5, {180, 100})); };
  return d;
}

struct Recorded {
  std::map<std::string, Vec3> positions;
  std::map<std::string, PrefValue, std::less<>> prefs;
  // The next draw from the world's random generator after the last frame; it shows up runs that
  // drew a different number of values.
  float nextRandom = 0;
  float dragged = 0;
  std::string script;
};

// Plays 20 frames unrecorded (F9 comes mid-session), then records `frames` more.
Recorded Record(const TempDir& dir, const Drive& drive, int frames) {
  RegisterFixtureTypes();
  auto world = FieldWorld(dir.path / "played.db");
  // The replay's store starts without these, so they can match only if the script carries them.
  world->Prefs().SetInt("Coins", 5);
  world->Prefs().SetFloat("Volume", 0.25f);
  auto& input = world->GetServices().SetInput(std::make_unique<SdlInput>(*world, KeyBindings::Defaults()));
  // No key-down for W falls inside the recording, so the recorder has to pick it up as already
  // held.
  input.HandleEvent(KeyEvent(SDL_SCANCODE_W, true));  // held through the start of the recording
  for (int i = 0; i < 20; ++i) {
    input.BeforeFrame();
    world->Frame();
  }
  {
    // The scope ends the recorder before its file is read back below.
    ScriptRecorder recorder(*world, dir.path / "session.fsa", 4242);
    EXPECT_TRUE(recorder.IsOpen()) << recorder.GetError();
    input.SetRecorder(&recorder);
    for (int i = 0; i < frames; ++i) {
      if (auto it = drive.find(i); it != drive.end()) it->second(input, *world, recorder);
      // The order within a frame matters: events come first, the input turns them into this
      // frame's state, the recorder takes its turn before the world steps, and FrameDone closes
      // the frame after it.
      input.BeforeFrame();
      recorder.BeforeFrame();
      world->Frame();
      recorder.FrameDone();
    }
    // Unhooks the recorder while it is still alive, so the input is not left with a pointer to a
    // destroyed object.
    input.SetRecorder(nullptr);
  }
  Recorded r;
  r.positions = Positions(*world);
  r.prefs = world->Prefs().Entries();
  r.nextRandom = world->GetRandom().Value();
  r.dragged = world->Find("Player")->FindComponent<Walker>()->dragged;
  r.script = ReadFile(dir.path / "session.fsa");
  return r;
}

struct Replayed {
  int status = -1;
  std::string output;
  std::map<std::string, Vec3> positions;
  std::map<std::string, PrefValue, std::less<>> prefs;
  float nextRandom = 0;
  float dragged = 0;
};

// As `formshift run --headless --script` does: a fresh store, the first scene, the runner.
Replayed Replay(const TempDir& dir, const std::string& script, const std::string& store) {
  RegisterFixtureTypes();
  auto world = FieldWorld(dir.path / store);
  std::ostringstream out;
  Replayed r;
  {
    ScriptRunner runner(*world, out);
    // Takes the text itself, which lets a test replay an edited copy without touching the recorded
    // file.
    r.status = runner.RunText(script, "session.fsa");
  }
  r.output = out.str();
  r.positions = Positions(*world);
  r.prefs = world->Prefs().Entries();
  r.nextRandom = world->GetRandom().Value();
  r.dragged = world->Find("Player")->FindComponent<Walker>()->dragged;
  return r;
}

TEST(RecordReplay, AReplayEndsWhereThePlayerEnded) {
  TempDir dir;
  const Recorded played = Record(dir, PlayerSession(), 70);
  const Replayed replay = Replay(dir, played.script, "replayed.db");
  ASSERT_EQ(replay.status, kScriptPassed) << replay.output << "\nscript:\n" << played.script;

  // The session did move things and save things, so the comparison below means something.
  const Vec3 player = played.positions.at("Player");
  EXPECT_GT(player.x, 0.5f);
  EXPECT_GT(player.z, 0.5f);
  EXPECT_FLOAT_EQ(player.y, 2);                                                   // two jumps
  EXPECT_EQ(std::get<int32_t>(played.prefs.at("Coins")), 7);                      // 5, CarButton, Pause_Btn
  EXPECT_EQ(std::get<std::string>(played.prefs.at("PlayerName")), "Robo \"X\"");  // 8 characters

  // Equal sizes, with every played path found below, mean that neither world has an object the
  // other lacks.
  ASSERT_EQ(replay.positions.size(), played.positions.size());
  for (const auto& [path, p] : played.positions) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(replay.positions.count(path));
    const Vec3 q = replay.positions.at(path);
    EXPECT_FLOAT_EQ(q.x, p.x);
    EXPECT_FLOAT_EQ(q.y, p.y);
    EXPECT_FLOAT_EQ(q.z, p.z);
  }
  EXPECT_EQ(replay.prefs, played.prefs);
  EXPECT_EQ(replay.nextRandom, played.nextRandom);
  EXPECT_FLOAT_EQ(played.dragged, 90 + 80);  // 610 -> 700 with the mouse, 100 -> 180 with a finger
  EXPECT_FLOAT_EQ(replay.dragged, played.dragged);

  // And the saved progress is on disk, not only in memory.
  auto reopened = SqlitePrefStore::Open((dir.path / "replayed.db").string());
  EXPECT_EQ(reopened->Entries(), played.prefs);
}

// The comparison can fail: a replay that misses one frame, or one click, ends elsewhere.
TEST(RecordReplay, AReplayMissingAFrameOrAClickEndsElsewhere) {
  TempDir dir;
  const Recorded played = Record(dir, PlayerSession(), 70);
  std::string noClick = played.script;
  const std::size_t press = noClick.find("press Canvas/CarButton\n");
  ASSERT_NE(press, std::string::npos) << played.script;
  // Taking out the whole line, newline included, leaves a valid script that is one click short:
  // Coins ends at 6 instead of 7.
  noClick.erase(press, std::string("press Canvas/CarButton\n").size());
  const Replayed a = Replay(dir, noClick, "a.db");
  ASSERT_EQ(a.status, kScriptPassed) << a.output;
  EXPECT_NE(a.prefs, played.prefs);

  std::string shortFrames = played.script;
  // W is still held at the end of the session, so one frame fewer in the last such line stops the
  // player short along z.
  const std::size_t frames = shortFrames.rfind("frames ");
  ASSERT_NE(frames, std::string::npos);
  const std::size_t end = shortFrames.find('\n', frames);
  // 7 is the length of "frames ": a line "frames 6" gives n = 6 and is rewritten as "frames 5".
  const int n = std::stoi(shortFrames.substr(frames + 7, end - frames - 7));
  shortFrames.replace(frames, end - frames, "frames " + std::to_string(n - 1));
  const Replayed b = Replay(dir, shortFrames, "b.db");
  ASSERT_EQ(b.status, kScriptPassed) << b.output;
  EXPECT_NE(b.positions.at("Player").z, played.positions.at("Player").z);
}

}  // namespace
}  // namespace engine
