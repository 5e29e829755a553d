// Animator states that play clips: fields, transforms and active flags driven over time, events
// that call operations at their time, and clips or tracks that are missing or wrong.

#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include "platform/scene/SceneLibrary.h"
#include "platform/ui/Widgets.h"
#include "tests/platform/anim/AnimFixture.h"

namespace engine {
namespace {

// Runs Animators in a world frame by frame and checks what a playing clip changes: component
// fields, transforms, active flags and the calls its events make. A test usually writes its clip
// as JSON, builds the objects its tracks name, starts a state with PlayClip or Play, then steps
// time with Frame or Advance. Results are read from the driven objects, a Recorder's calls and the
// captured log. Paths in a clip start at the object that holds the Animator. Several tests share
// this clip, whose last key, event and length all fall at 1.5 s.
constexpr const char* kFill = R"({
  "length": 1.5,
  "tracks": [{"path": "Bar", "component": "Image", "field": "fillAmount", "keys": [[0, 0], [1.5, 0.95]]}],
  "events": [{"time": 1.5, "call": "Recorder.Mark"}]
})";

TEST_F(AnimFixture, BarFillsToItsLastKeyAtTheClipsTimeAndNotBefore) {
  WriteClip("Fill", kFill);
  GameObject& screen = world.CreateObject("Loading");
  Image& bar = screen.CreateChild("Bar").AddComponent<Image>();
  // The clip's event gives no path, so it is aimed at the object with the Animator, and the
  // Recorder has to sit there and not on Bar.
  auto& rec = screen.AddComponent<Recorder>();
  PlayClip(screen, "Fill", "Fill");

  world.Frame(0.25);
  EXPECT_NEAR(bar.fillAmount, 0.95 * 0.25 / 1.5, 1e-6);
  Advance(1.0);
  world.Frame(0.24);  // 1.49 s
  EXPECT_NEAR(bar.fillAmount, 0.95 * 1.49 / 1.5, 1e-5);
  EXPECT_LT(bar.fillAmount, 0.95f);
  EXPECT_TRUE(rec.calls.empty());
  world.Frame(0.01);  // 1.5 s
  EXPECT_FLOAT_EQ(bar.fillAmount, 0.95f);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"Mark"});
  Advance(1.0);  // past the end: the last value holds and the event does not come back
  EXPECT_FLOAT_EQ(bar.fillAmount, 0.95f);
  EXPECT_EQ(rec.calls.size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(AnimFixture, AFinishedClipLeavesItsFieldsToTheGame) {
  WriteClip("Fill", kFill);
  GameObject& screen = world.CreateObject("Loading");
  Image& bar = screen.CreateChild("Bar").AddComponent<Image>();
  screen.AddComponent<Recorder>();
  PlayClip(screen, "Fill", "Fill");
  Advance(1.5);
  // By now the clip has written its last value. If its track went on holding that value, later
  // frames would pull the bar back to 0.95.
  bar.fillAmount = 1;  // the real progress arrives
  Advance(0.5);
  EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
}

TEST_F(AnimFixture, EventFiresAtItsTimeOnceAndAgainEachLoop) {
  WriteClip("Pulse", R"({"length": 1, "loop": true,
    "events": [{"time": 0, "call": "Say", "argument": "start"}, {"time": 0.5, "call": "Count", "argument": 5}]})");
  GameObject& o = world.CreateObject("Pulser");
  auto& rec = o.AddComponent<Recorder>();
  Animator& a = PlayClip(o, "Pulse", "Pulse");
  // Each row holds every call since the start, because the recorder is not cleared between frames.
  // An event that fired twice in one pass would show up as an extra entry.
  struct Step {
    double frame;  // seconds of this frame
    std::vector<std::string> calls;
  } steps[] = {
      {0.25, {"Say start"}},  // 0.25: the start event fired in the clip's first animation step
      {0.24, {"Say start"}},  // 0.49: not yet
      {0.01, {"Say start", "Count 5"}},
      {0.25, {"Say start", "Count 5"}},                          // 0.75: once per pass
      {0.24, {"Say start", "Count 5"}},                          // 0.99
      {0.01, {"Say start", "Count 5", "Say start"}},             // 1.0: the next loop starts
      {0.25, {"Say start", "Count 5", "Say start"}},             // 1.25
      {0.25, {"Say start", "Count 5", "Say start", "Count 5"}},  // 1.5
  };
  for (const Step& s : steps) {
    world.Frame(s.frame);
    SCOPED_TRACE(a.StateTime());
    EXPECT_EQ(rec.calls, s.calls);
  }
}

// Plays a state from the every-frame pass of its second frame, as a game behaviour would.
class PlayOnSecondFrame : public Behaviour {
 public:
  Ref<Animator> animator;
  int frames = 0;
  void Update() override {
    // The count goes up before the comparison, so Play runs in the second Update and not again; a
    // repeat would restart the clip each frame.
    if (++frames == 2) animator->Play("Pulse");
  }
};

TEST_F(AnimFixture, AStartEventFiresInTheAnimationPhaseOfTheFramePlayWasCalledIn) {
  WriteClip("Pulse", R"({"length": 1, "events": [{"time": 0, "call": "Say", "argument": "start"}]})");
  GameObject& o = world.CreateObject("Pulser");
  auto& rec = o.AddComponent<Recorder>();
  auto& a = o.AddComponent<Animator>();
  // States and clips pair up by index, and the empty clip name leaves Idle with nothing to play.
  a.states = {"Idle", "Pulse"};
  a.clips = {"", "Pulse"};
  o.AddComponent<PlayOnSecondFrame>().animator = Ref<Animator>(&a);
  world.Frame(0.25);
  EXPECT_TRUE(rec.calls.empty());
  world.Frame(0.25);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"Say start"});
  // The clip advances by the whole 0.25 s frame although Play came partway through it, since the
  // animation phase runs after Update.
  EXPECT_NEAR(a.StateTime(), 0.25, 1e-6);
}

TEST_F(AnimFixture, EventsJumpedInOneFrameAllFireInOrder) {
  // Written out of order on purpose: they fire by time, equal times in file order.
  WriteClip("Burst", R"({"length": 0.4, "loop": true, "events": [
    {"time": 0.3, "call": "Count", "argument": 3}, {"time": 0.1, "call": "Count", "argument": 1},
    {"time": 0.2, "call": "Count", "argument": 2}, {"time": 0.2, "call": "Say", "argument": "two"}]})");
  GameObject& o = world.CreateObject("Burst");
  auto& rec = o.AddComponent<Recorder>();
  PlayClip(o, "Burst", "Burst");
  // One frame goes from 0 to 0.3 s, and the event at 0.3 s itself is included.
  world.Frame(0.3);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Count 1", "Count 2", "Say two", "Count 3"}));
  rec.calls.clear();
  // The last 0.1 s of the first pass holds no event. The other 0.2 s carry into the second pass
  // and reach its events up to and including 0.2 s, so Count 3 is not due.
  world.Frame(0.3);  // 0.6: over the loop's end and into the next pass
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Count 1", "Count 2", "Say two"}));
}

TEST_F(AnimFixture, DrivesActiveFlagsPositionsScalesAndRotations) {
  WriteClip("Reveal", R"({"length": 1, "tracks": [
    {"path": "Panel/Star", "property": "active", "keys": [[0, false], [0.5, true]]},
    {"path": "Panel/Star", "property": "position", "keys": [[0, [0, 0, 0]], [1, [2, 4, -2]]]},
    {"path": "Panel/Star", "property": "scale", "channel": "y", "keys": [[0, 0], [1, 3]]},
    {"path": "Panel", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]})");
  GameObject& root = world.CreateObject("Results");
  GameObject& panel = root.CreateChild("Panel");
  GameObject& star = panel.CreateChild("Star");
  // The scale track drives y alone, so x and z get distinctive values to show that they survive.
  star.GetTransform().SetLocalScale({5, 1, 7});
  PlayClip(root, "Reveal", "Reveal");
  // The rows are linear in time: at 0.49 s the position is 0.49 of (2, 4, -2), the y scale 0.49 of
  // 3 and the yaw 0.49 of 90. In the first two rows the star is inactive, yet its transform still
  // moves. The last row is past the end and repeats the final values.
  struct Step {
    double frame;
    bool active;
    Vec3 position, scale;
    float yaw;
  } steps[] = {
      {0.25, false, {0.5f, 1, -0.5f}, {5, 0.75f, 7}, 22.5f},
      {0.24, false, {0.98f, 1.96f, -0.98f}, {5, 1.47f, 7}, 44.1f},
      {0.01, true, {1, 2, -1}, {5, 1.5f, 7}, 45},
      {0.25, true, {1.5f, 3, -1.5f}, {5, 2.25f, 7}, 67.5f},
      {0.25, true, {2, 4, -2}, {5, 3, 7}, 90},
      {0.25, true, {2, 4, -2}, {5, 3, 7}, 90},
  };
  for (const Step& s : steps) {
    world.Frame(s.frame);
    SCOPED_TRACE(world.GetTime());
    EXPECT_EQ(star.IsActiveSelf(), s.active);
    Vec3 p = star.GetTransform().GetLocalPosition(), sc = star.GetTransform().GetLocalScale();
    EXPECT_NEAR(p.x, s.position.x, 1e-4);
    EXPECT_NEAR(p.y, s.position.y, 1e-4);
    EXPECT_NEAR(p.z, s.position.z, 1e-4);
    EXPECT_NEAR(sc.x, s.scale.x, 1e-4);
    EXPECT_NEAR(sc.y, s.scale.y, 1e-4);
    EXPECT_NEAR(sc.z, s.scale.z, 1e-4);
    EXPECT_NEAR(panel.GetTransform().GetLocalEulerAngles().y, s.yaw, 1e-3);
  }
}

TEST_F(AnimFixture, DrivesEachKindOfFieldWholeOrByChannel) {
  WriteClip("Gauge", R"({"length": 1, "tracks": [
    {"component": "Gauge", "field": "level", "keys": [[0, 0], [1, 10]]},
    {"component": "Gauge", "field": "count", "keys": [[0, 0], [1, 9]]},
    {"component": "Gauge", "field": "lit", "keys": [[0, false], [0.5, true], [0.75, false]]},
    {"component": "Gauge", "field": "offset", "keys": [[0, [0, 0]], [1, [4, -4]]]},
    {"component": "Gauge", "field": "size", "channel": "z", "keys": [[0, 1], [1, 3]]},
    {"component": "Gauge", "field": "tint", "channel": "a", "keys": [[0, 0], [1, 1]]}]})");
  GameObject& o = world.CreateObject("Dial");
  auto& g = o.AddComponent<Gauge>();
  g.size = {7, 8, 0};
  PlayClip(o, "Gauge", "Gauge");
  // The count track runs from 0 to 9 and is rounded when written to the int field: 2.25, 4.5, 6.75
  // and 9 become 2, 5, 7 and 9. The lit flag changes at 0.5 and 0.75 s, each value holding until
  // the next key.
  struct Step {
    double frame;
    float level;
    int count;
    bool lit;
    Vec2 offset;
    float sizeZ, alpha;
  } steps[] = {
      {0.25, 2.5f, 2, false, {1, -1}, 1.5f, 0.25f},  // 2.25 rounds to 2
      {0.25, 5, 5, true, {2, -2}, 2, 0.5f},          // 4.5 rounds away from 0
      {0.25, 7.5f, 7, false, {3, -3}, 2.5f, 0.75f},  // stepped: the key at 0.75 holds
      {0.25, 10, 9, false, {4, -4}, 3, 1},
  };
  for (const Step& s : steps) {
    world.Frame(s.frame);
    SCOPED_TRACE(world.GetTime());
    EXPECT_NEAR(g.level, s.level, 1e-4);
    EXPECT_EQ(g.count, s.count);
    EXPECT_EQ(g.lit, s.lit);
    EXPECT_NEAR(g.offset.x, s.offset.x, 1e-4);
    EXPECT_NEAR(g.offset.y, s.offset.y, 1e-4);
    EXPECT_NEAR(g.size.z, s.sizeZ, 1e-4);
    EXPECT_NEAR(g.tint.a, s.alpha, 1e-4);
    // A channel leaves the rest of its value alone.
    EXPECT_EQ(g.size.x, 7);
    EXPECT_EQ(g.size.y, 8);
    EXPECT_EQ(g.tint.r, 1);
    EXPECT_EQ(g.tint.g, 0);
    EXPECT_EQ(g.tint.b, 0);
  }
}

TEST_F(AnimFixture, ReplayingAStateRestartsItsClip) {
  WriteClip("Fill", kFill);
  GameObject& screen = world.CreateObject("Loading");
  Image& bar = screen.CreateChild("Bar").AddComponent<Image>();
  auto& rec = screen.AddComponent<Recorder>();
  Animator& a = PlayClip(screen, "Fill", "Fill");
  Advance(1.5);
  EXPECT_EQ(rec.calls.size(), 1u);
  a.Play("Fill");
  // Play resets the time at once, before any frame has run.
  EXPECT_EQ(a.StateTime(), 0);
  world.Frame(0.25);
  EXPECT_NEAR(bar.fillAmount, 0.95 * 0.25 / 1.5, 1e-6);
  Advance(1.25);
  EXPECT_FLOAT_EQ(bar.fillAmount, 0.95f);
  EXPECT_EQ(rec.calls.size(), 2u);
  EXPECT_EQ(a.PlayCount(), 2);
}

TEST_F(AnimFixture, AnEventThatReplaysItsStateStopsTheRestOfThatPass) {
  // All three events are due at 0.5 s and run in file order. The middle one plays the state again,
  // which drops the rest of the old pass, so Count 2 is never recorded.
  WriteClip("Again", R"({"length": 1, "events": [
    {"time": 0.5, "call": "Count", "argument": 1}, {"time": 0.5, "call": "Animator.Play", "argument": "Again"},
    {"time": 0.5, "call": "Count", "argument": 2}]})");
  GameObject& o = world.CreateObject("Looper");
  auto& rec = o.AddComponent<Recorder>();
  Animator& a = PlayClip(o, "Again", "Again");
  world.Frame(0.25);
  world.Frame(0.25);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"Count 1"});
  EXPECT_EQ(a.PlayCount(), 2);
  world.Frame(0.25);
  world.Frame(0.25);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Count 1", "Count 1"}));
}

TEST_F(AnimFixture, TimeScaleZeroAndSpeedZeroFreezeTheClip) {
  WriteClip("Fill", kFill);
  GameObject& screen = world.CreateObject("Loading");
  Image& bar = screen.CreateChild("Bar").AddComponent<Image>();
  screen.AddComponent<Recorder>();
  Animator& a = PlayClip(screen, "Fill", "Fill");
  world.Frame(0.25);
  // The world's time scale and the Animator's own speed each stop the clip on their own, so the
  // fill stays at its 0.25 s value through both long waits.
  world.SetTimeScale(0);
  Advance(3);
  EXPECT_NEAR(bar.fillAmount, 0.95 * 0.25 / 1.5, 1e-6);
  world.SetTimeScale(1);
  a.speed = 0;
  Advance(3);
  EXPECT_NEAR(bar.fillAmount, 0.95 * 0.25 / 1.5, 1e-6);
  // At double speed a 0.25 s frame adds 0.5 s, taking the clip from 0.25 to 0.75 s, half its
  // length, and the bar to 0.475.
  a.speed = 2;
  world.Frame(0.25);
  EXPECT_NEAR(bar.fillAmount, 0.95 * 0.75 / 1.5, 1e-6);
}

TEST_F(AnimFixture, AStateWithoutAClipStillPlays) {
  GameObject& o = world.CreateObject("Figure");
  auto& a = o.AddComponent<Animator>();
  a.states = {"Idle", "Run"};
  // Run names a clip with no file, but the test plays only Idle, whose empty clip name leaves
  // nothing to load.
  a.clips = {"", "NotWritten"};
  a.Play("Idle");
  Advance(0.5);
  EXPECT_EQ(a.CurrentClip(), nullptr);
  EXPECT_NEAR(a.StateTime(), 0.5, 1e-6);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(AnimFixture, AMissingOrBadClipIsLoggedOnceAndTheStatePlaysOn) {
  // The first three faults belong to a file and are named by its path. The last is a clip name
  // refused as a path, so its message names the clip instead.
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    const char* error;
  } cases[] = {
      {"Nope", nullptr, "content/animations/Nope.json: no such file"},
      {"Broken", R"({"length": 1,)", "content/animations/Broken.json: parse error at line 1"},
      {"Late", R"({"length": 1, "events": [{"time": 2, "call": "Mark"}]})",
       "content/animations/Late.json: length: a key or event at 2 s is past the clip's length of 1 s"},
      {"../Outside", nullptr, "clip ../Outside: a path that leaves the content folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text) WriteClip(c.name, c.text);
    log.Clear();
    GameObject& o = world.CreateObject("Figure");
    auto& a = o.AddComponent<Animator>();
    a.states = {"Show"};
    a.clips = {c.name};
    a.Play("Show");
    Advance(0.5);
    // Playing again resets the state time, which is why it reads 0.5 and not 1 below, but must not
    // log the fault a second time.
    a.Play("Show");
    Advance(0.5);
    EXPECT_EQ(a.CurrentState(), "Show");
    EXPECT_NEAR(a.StateTime(), 0.5, 1e-6);
    EXPECT_EQ(a.CurrentClip(), nullptr);
    EXPECT_TRUE(log.Contains(std::string("Figure: Animator.AnimationStep: state Show: ") + c.error, LogLevel::Error))
        << (log.Lines().empty() ? "" : log.Lines().back().text);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    world.Destroy(o);
    world.Frame(0);
  }
}

TEST_F(AnimFixture, ATrackWithoutItsObjectOrFieldIsLoggedOnceAndTheOthersGoOn) {
  WriteClip("Partly", R"({"length": 1, "tracks": [
    {"path": "Ghost", "property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 1, 1]]]},
    {"path": "Bar", "component": "Text", "field": "fontSize", "keys": [[0, 10], [1, 20]]},
    {"path": "Bar", "component": "Image", "field": "fillLevel", "keys": [[0, 0], [1, 1]]},
    {"path": "Bar", "component": "Image", "field": "sprite", "keys": [[0, 0], [1, 1]]},
    {"path": "Bar", "component": "Image", "field": "color", "channel": "a", "keys": [[0, 0], [1, 1]]},
    {"path": "Bar", "component": "Image", "field": "fillAmount", "keys": [[0, 0], [1, 1]]}]})");
  GameObject& screen = world.CreateObject("Loading");
  Image& bar = screen.CreateChild("Bar").AddComponent<Image>();
  Animator& a = PlayClip(screen, "Fill", "Partly");
  Advance(0.5);
  a.Play("Fill");
  Advance(0.5);
  EXPECT_FLOAT_EQ(bar.fillAmount, 0.5f);
  // Tracks are numbered from 0 in file order. These faults show up when the clip plays and not
  // when it is parsed, because the file alone does not tell which objects and field types it will
  // meet. The fifth uses a valid channel name on a field that has no such part.
  const char* faults[] = {
      "track 0 (Ghost position): no object Loading/Ghost",
      "track 1 (Bar Text.fontSize): object Loading/Bar has no Text",
      "track 2 (Bar Image.fillLevel): Image has no field fillLevel",
      "track 3 (Bar Image.sprite): field sprite is a text, which a clip cannot drive",
      "track 4 (Bar Image.color.a): field color (a vector) has no channel a",
  };
  for (const char* f : faults) {
    EXPECT_TRUE(log.Contains(std::string("Loading: Animator.AnimationStep: clip Partly, ") + f, LogLevel::Error)) << f;
  }
  // Five faulty tracks give five errors over two plays, so neither later frames nor the replay log
  // a fault again.
  EXPECT_EQ(log.Count(LogLevel::Error), 5);
}

TEST_F(AnimFixture, ATrackWhoseObjectIsDestroyedStopsAndIsLogged) {
  WriteClip("Move", R"({"length": 2, "tracks": [
    {"path": "Star", "property": "position", "keys": [[0, [0, 0, 0]], [2, [2, 0, 0]]]},
    {"path": "Bar", "component": "Image", "field": "fillAmount", "keys": [[0, 0], [2, 1]]}]})");
  GameObject& root = world.CreateObject("Panel");
  GameObject& star = root.CreateChild("Star");
  Image& bar = root.CreateChild("Bar").AddComponent<Image>();
  PlayClip(root, "Move", "Move");
  world.Frame(0.25);
  // The star goes while its track is still running, at 0.25 s of 2, and its reference is not used
  // after this.
  world.Destroy(star);
  Advance(0.75);
  EXPECT_FLOAT_EQ(bar.fillAmount, 0.5f);
  EXPECT_TRUE(log.Contains("Panel: Animator.AnimationStep: clip Move, track 0 (Star position): its object is gone",
                           LogLevel::Error));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(AnimFixture, EventsReachPathsAndTheirFaultsEndOnlyThatEvent) {
  WriteClip("Calls", R"({"length": 1, "events": [
    {"time": 0.1, "path": "Panel/Star", "call": "Recorder.Say", "argument": "star"},
    {"time": 0.2, "path": "Panel/Star", "call": "Recorder.Break"},
    {"time": 0.3, "path": "Nowhere", "call": "Mark"},
    {"time": 0.4, "call": "Recorder.Vanish"},
    {"time": 0.5, "call": "Count", "argument": "five"},
    {"time": 0.6, "call": "Mark"}]})");
  GameObject& root = world.CreateObject("Results");
  // Two Recorders tell the targets apart: events with the path Panel/Star reach the child's, and
  // those without a path reach the root's.
  auto& own = root.AddComponent<Recorder>();
  auto& star = root.CreateChild("Panel").CreateChild("Star").AddComponent<Recorder>();
  PlayClip(root, "Calls", "Calls");
  world.Frame(0.25);
  world.Frame(0.25);
  world.Frame(0.25);
  EXPECT_EQ(star.calls, std::vector<std::string>{"Say star"});
  // Mark is asked for at 0.3 s and at 0.6 s. The first has no object to go to, so one entry
  // remains, and it shows that the four faults before it did not end the pass.
  EXPECT_EQ(own.calls, std::vector<std::string>{"Mark"});
  // A fault inside the operation or in its argument is logged under the target's component, while
  // a missing object or operation is logged under the Animator with the event's time.
  const char* faults[] = {
      "Results/Panel/Star: Recorder.Break: broken on purpose",
      "Results: Animator.AnimationStep: clip Calls, event at 0.3 s (Mark): no object Results/Nowhere",
      "clip Calls, event at 0.4 s (Recorder.Vanish): Results has no operation Recorder.Vanish",
      "Results: Recorder.Count: argument expects a whole number",
  };
  for (const char* f : faults) EXPECT_TRUE(log.Contains(f, LogLevel::Error)) << f;
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
}

TEST_F(AnimFixture, ClipsAreReadOncePerRun) {
  WriteClip("Fill", kFill);
  GameObject& screen = world.CreateObject("Loading");
  Image& bar = screen.CreateChild("Bar").AddComponent<Image>();
  screen.AddComponent<Recorder>();
  Animator& a = PlayClip(screen, "Fill", "Fill");
  world.Frame(0.25);
  const AnimationClip* first = a.CurrentClip();
  ASSERT_NE(first, nullptr);
  // With the file gone a second read would fail, so the replay has to use the clip already loaded;
  // the equal pointers below show it is the same object.
  std::filesystem::remove(content_ / "animations" / "Fill.json");
  a.Play("Fill");
  world.Frame(0.25);
  EXPECT_EQ(a.CurrentClip(), first);
  EXPECT_NEAR(bar.fillAmount, 0.95 * 0.25 / 1.5, 1e-6);
}

TEST_F(AnimFixture, TheSampleLoadingBarFromASceneFile) {
  // This test plays a clip from the real content folder and writes none of its own, so the root is
  // set before anything loads.
  ContentRoot::Set(FORMSHIFT_CONTENT_DIR);
  SceneLibrary library(FORMSHIFT_CONTENT_DIR);
  // The clips list is shorter than the states list, which leaves Loaded without a clip. The
  // defaultState starts Filling, so the test never calls Play.
  SceneBuild build = library.BuildFromText(world, R"({"objects": [{"name": "Loading", "components": [
      {"type": "Animator", "states": ["Filling", "Loaded"], "clips": ["LoadingBar"], "defaultState": "Filling"}],
      "children": [{"name": "Bar", "components": [{"type": "Image", "fillAmount": 0}]}]}]})",
                                           "content/scenes/Loading.json");
  ASSERT_EQ(build.error, "");
  world.AdoptAll(std::move(build.roots));
  auto* a = world.Find("Loading")->FindComponent<Animator>();
  auto* bar = world.Find("Loading/Bar")->FindComponent<Image>();
  Advance(1.75);
  world.Frame(0.24);  // 1.99 s
  EXPECT_LT(bar->fillAmount, 0.95f);
  EXPECT_EQ(a->CurrentState(), "Filling");
  world.Frame(0.01);  // 2 s
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.95f);
  // The state changes as the clip reaches 2 s, with no call from the test, and the bar keeps its
  // 0.95 under Loaded.
  EXPECT_EQ(a->CurrentState(), "Loaded");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace engine
