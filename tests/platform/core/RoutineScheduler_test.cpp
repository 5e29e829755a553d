// Routines and delayed calls: where in the frame each kind of wait resumes, what stops them.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/core/FrameJournal.h"

namespace engine::frametest {
namespace {

using Lines = std::vector<std::string>;
using RoutineSchedulerTest = FrameTest;

// Starts coroutines and delayed calls in a test world, then reads a journal of frame-stamped lines
// to see in which frame, and after which callback, each one went on. A test mutes the callbacks it
// does not need, lets frames pass with Run and compares the lines left. At full speed a frame adds
// 0.02 to game time, so a delay counted from frame 1 is due at 0.02 plus that delay. Later tests
// cover what ends a routine or a call early: deactivation, destruction, cancelling and thrown
// faults.
enum class Await { NextFrame, Seconds, FixedStep, Until, Signal, ChildThatWaits, ChildThatDoesNot };

struct AwaitPlan {
  Await kind;
  double seconds = 0;
  // Copies of a plan share this flag and the signal below, so a raise made through the test's copy
  // reaches the one inside the routine. The initializers run per plan, so no two cases share them.
  std::shared_ptr<bool> flag = std::make_shared<bool>(false);
  std::shared_ptr<Signal> signal = std::make_shared<Signal>();
};

// With waits false the body never suspends, so the parent must go on in the same frame; with true
// it ends one frame later. The "child ends" line is what the parent's "resumed" has to follow
// directly.
Routine Child(bool waits) {
  Note("child runs");
  if (waits) co_await NextFrame();
  Note("child ends");
}

// The plan is taken by value so that the coroutine frame keeps its own copy. A reference could
// dangle, since the body goes on frames after the caller's argument is gone.
Routine AwaitThenNote(AwaitPlan plan) {
  Note("began");
  switch (plan.kind) {
    case Await::NextFrame: co_await NextFrame(); break;
    case Await::Seconds: co_await Wait(plan.seconds); break;
    case Await::FixedStep: co_await NextFixedStep(); break;
    case Await::Until: {
      // The lambda owns a share of the flag, so the condition can be polled for as long as the
      // wait lasts.
      auto raised = [flag = plan.flag] { return *flag; };
      co_await Until(raised);
      break;
    }
    case Await::Signal: co_await WaitSignal{plan.signal}; break;
    case Await::ChildThatWaits: co_await Child(true); break;
    case Await::ChildThatDoesNot: co_await Child(false); break;
  }
  Note("resumed");
}

// Has no end of its own, so only something outside can stop it. It waits before the first note,
// which makes the number of ticks equal the number of frames in which it was resumed.
Routine Ticker() {
  for (;;) {
    co_await NextFrame();
    Note("tick");
  }
}

// "<frame> after <the line before>", or "never".
std::string WhereResumed(const std::vector<std::string>& lines) {
  // Starts at 1 because the answer needs a line before; a "resumed" on the very first line would
  // be passed over.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    auto space = lines[i].find(' ');
    if (lines[i].substr(space + 1) != "resumed") continue;
    const std::string& before = lines[i - 1];
    // Lines "2 A.Update" and "2 resumed" give "2 after A.Update": the frame comes from the resumed
    // line, and the frame number of the line before is cut off.
    return lines[i].substr(0, space) + " after " + before.substr(before.find(' ') + 1);
  }
  return "never";
}

TEST_F(RoutineSchedulerTest, EachKindOfWaitResumesInItsPhaseOfTheRightFrame) {
  // The routine starts inside A's every-frame callback of frame 1; B raises the flag or signal.
  struct WaitCase {
    const char* name;
    AwaitPlan plan;
    // Multiplies game time. At 0.25 a frame adds 0.005, so four frames make up the 0.02 of a
    // physics step and the wait ends in frame 4. At 0 no step comes, yet a next-frame wait still
    // resumes.
    float scale;
    // Empty means nothing is raised. Frame 0 means before the world runs, and the callback name is
    // then unused.
    std::optional<std::pair<int, const char*>> raise;  // frame and B's callback that raises
    const char* expected;
  };
  // In frame 1 time is 0.02, so 0.04 is due at 0.06, frame 3, and 0.05 at 0.07, which is first
  // passed at 0.08, frame 4. At half speed frame 1 is at 0.01, so 0.04 is due at 0.05, frame 5.
  // Almost paused, a frame adds 0.0000002 and the wait is due at 0.0000007, so it lasts until
  // frame 4; comparing with a tolerance of a microsecond would end it in frame 2.
  const std::vector<WaitCase> cases = {
      {"next frame", {Await::NextFrame}, 1, {}, "2 after A.Update"},
      {"next frame while paused", {Await::NextFrame}, 0, {}, "2 after A.Update"},
      {"zero seconds", {Await::Seconds, 0}, 1, {}, "2 after A.Update"},
      {"negative seconds", {Await::Seconds, -1}, 1, {}, "2 after A.Update"},
      {"seconds landing on a frame", {Await::Seconds, 0.04}, 1, {}, "3 after A.Update"},
      {"seconds between frames", {Await::Seconds, 0.05}, 1, {}, "4 after A.Update"},
      {"seconds at half speed", {Await::Seconds, 0.04}, 0.5f, {}, "5 after A.Update"},
      {"seconds while paused", {Await::Seconds, 0.04}, 0, {}, "never"},
      {"seconds while almost paused", {Await::Seconds, 0.0000005}, 0.00001f, {}, "4 after A.Update"},
      {"next physics step", {Await::FixedStep}, 1, {}, "2 after A.FixedUpdate"},
      {"next physics step at quarter speed", {Await::FixedStep}, 0.25f, {}, "4 after A.FixedUpdate"},
      {"next physics step while paused", {Await::FixedStep}, 0, {}, "never"},
      {"condition already true", {Await::Until}, 1, std::pair{0, ""}, "2 after A.Update"},
      {"condition raised in an every-frame callback", {Await::Until}, 1, std::pair{3, "Update"}, "3 after A.Update"},
      {"condition raised after the routine phase", {Await::Until}, 1, std::pair{3, "LateUpdate"}, "4 after A.Update"},
      {"signal already set", {Await::Signal}, 1, std::pair{0, ""}, "2 after A.Update"},
      {"signal set in an every-frame callback", {Await::Signal}, 1, std::pair{3, "Update"}, "3 after A.Update"},
      {"signal set after the routine phase", {Await::Signal}, 1, std::pair{3, "LateUpdate"}, "4 after A.Update"},
      // Waiting on another routine resumes when it finishes, not a frame later.
      {"a routine that waits a frame", {Await::ChildThatWaits}, 1, {}, "2 after child ends"},
      {"a routine that ends at once", {Await::ChildThatDoesNot}, 1, {}, "1 after child ends"},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    World& world = NewWorld();
    world.SetTimeScale(c.scale);
    Recorder& a = Make("A");
    // FixedUpdate and Update stay in the journal, as they are the landmarks the expected strings
    // name. LateUpdate is muted, so only the cases that raise in Update (frame 3) and in
    // LateUpdate (frame 4) show that routines resume between the two.
    a.mute = {"Created", "Enabled", "Start", "AnimationStep", "LateUpdate", "GUI"};
    Recorder& b = Make("B");
    // Muting drops the journal line but the hook in b.on still runs. B's Update must stay silent,
    // or "resumed" would follow it instead of A.Update.
    b.mute = {"Created", "Enabled", "Start", "FixedUpdate", "Update", "AnimationStep", "LateUpdate", "GUI"};
    Take();
    AwaitPlan plan = c.plan;
    auto raise = [plan] {
      *plan.flag = true;
      plan.signal->done = true;
    };
    // Even a wait that is met before it begins gives way once: the routine starts in frame 1 and
    // is expected back in frame 2, not later in frame 1.
    if (c.raise && c.raise->first == 0) raise();
    if (c.raise && c.raise->first > 0) {
      const int frame = c.raise->first;
      b.on[c.raise->second] = [&world, frame, raise] {
        if (world.GetFrameCount() == static_cast<uint64_t>(frame)) raise();
      };
    }
    a.on["Update"] = [&world, &a, plan] {
      // Update comes every frame, so without the frame check a new routine would start in each of
      // them.
      if (world.GetFrameCount() == 1) a.StartRoutine(AwaitThenNote(plan));
    };
    // The latest expected frame is 5, so "never" means not within eight frames.
    Run(8);
    const Lines lines = Take();
    EXPECT_EQ(WhereResumed(lines), c.expected);
    // Starting runs the body at once, up to its first wait.
    auto began = std::find(lines.begin(), lines.end(), "1 began");
    // Both asserts guard the step back to the previous line below.
    ASSERT_NE(began, lines.end());
    ASSERT_NE(began, lines.begin());
    EXPECT_EQ(*(began - 1), "1 A.Update");
  }
}

Routine AwaitSignalOf(std::shared_ptr<Signal> signal) { co_await WaitSignal{signal}; }
Routine AwaitFlagOf(std::shared_ptr<bool> flag) {
  auto raised = [flag] { return *flag; };
  co_await Until(raised);
}
Routine AwaitChildHolding(std::shared_ptr<bool> flag) { co_await AwaitFlagOf(flag); }

// What a wait holds is let go exactly once: a reference count that drops twice frees the
// signal of a download still in flight.
TEST_F(RoutineSchedulerTest, AWaitReleasesWhatItHoldsOnceTheRoutineEnds) {
  struct HoldCase {
    const char* name;
    // Builds the routine from the test's pointers. The copies passed in are gone when the call
    // returns, so any extra owner counted afterwards belongs to the routine.
    std::function<Routine(std::shared_ptr<Signal>, std::shared_ptr<bool>)> make;
  };
  const std::vector<HoldCase> cases = {
      {"signal", [](std::shared_ptr<Signal> s, std::shared_ptr<bool>) { return AwaitSignalOf(s); }},
      {"condition", [](std::shared_ptr<Signal>, std::shared_ptr<bool> f) { return AwaitFlagOf(f); }},
      {"another routine", [](std::shared_ptr<Signal>, std::shared_ptr<bool> f) { return AwaitChildHolding(f); }},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    Recorder& r = Make("R");
    auto signal = std::make_shared<Signal>();
    auto flag = std::make_shared<bool>(false);
    r.StartRoutine(c.make(signal, flag));
    Run(2);
    // The test itself holds one reference to each, which makes 2. Adding the counts lets one check
    // serve all cases, whichever of the two the routine holds.
    EXPECT_GT(signal.use_count() + flag.use_count(), 2);  // still waiting: the routine holds one
    // Both are raised, so the routine ends whichever one it waits on.
    signal->done = true;
    *flag = true;
    Run(2);
    EXPECT_EQ(world().Routines().RunningCount(), 0u);
    // Only the test's own reference may remain; a wait that kept its share after the end would
    // leave 2.
    EXPECT_EQ(signal.use_count(), 1);
    EXPECT_EQ(flag.use_count(), 1);
  }
}

// Counts resumes, not time; with zero frames it ends without waiting at all.
Routine WaitFrames(int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
}
Routine AwaitFramesThenNote(int frames) {
  co_await WaitFrames(frames);
  Note("resumed");
}

// Many routines ending at once make the scheduler close the gaps they leave; a routine waiting
// on another must still be found and resumed where it moved to.
TEST_F(RoutineSchedulerTest, AWaitOnAnotherRoutineOutlivesManyRoutinesEnding) {
  Recorder& r = Make("R");
  r.mute = {"Start", "FixedUpdate", "Update", "AnimationStep", "LateUpdate", "GUI"};
  // These start first and all end in frame 1, so the places ahead of the waiting routine and its
  // child empty together.
  for (int i = 0; i < 100; ++i) r.StartRoutine(WaitFrames(1));
  // Started before frame 1, its child resumes in frames 1, 2 and 3, and the parent goes on in
  // frame 3 itself.
  r.StartRoutine(AwaitFramesThenNote(3));
  Take();
  Run(2);
  // The waiting parent and its child each count as a running routine.
  EXPECT_EQ(world().Routines().RunningCount(), 2u);
  Run(2);
  EXPECT_EQ(Take(), (Lines{"3 resumed"}));
  EXPECT_EQ(world().Routines().RunningCount(), 0u);
}

TEST_F(RoutineSchedulerTest, DeactivationAndDestructionStopRoutinesButDisablingDoesNot) {
  struct StopCase {
    const char* name;
    std::function<void(Recorder& r, RoutineId id, World& w)> act;  // between frames 1 and 2
    int ticksInThreeFrames;
  };
  // Stopping by deactivation is final: activating the object again does not bring the routine
  // back. Disabling the behaviour never stops it.
  const std::vector<StopCase> cases = {
      {"nothing done", [](Recorder&, RoutineId, World&) {}, 3},
      {"behaviour disabled", [](Recorder& r, RoutineId, World&) { r.SetEnabled(false); }, 3},
      {"behaviour disabled and enabled again",
       [](Recorder& r, RoutineId, World&) {
         r.SetEnabled(false);
         r.SetEnabled(true);
       },
       3},
      {"object deactivated", [](Recorder& r, RoutineId, World&) { r.GetGameObject().SetActive(false); }, 0},
      {"object deactivated and activated again",
       [](Recorder& r, RoutineId, World&) {
         r.GetGameObject().SetActive(false);
         r.GetGameObject().SetActive(true);
       },
       0},
      {"parent deactivated", [](Recorder& r, RoutineId, World&) { r.GetGameObject().GetParent()->SetActive(false); },
       0},
      // Destruction waits for the end of the frame: the routine still runs in that frame.
      {"object destroyed", [](Recorder& r, RoutineId, World& w) { w.Destroy(r.GetGameObject()); }, 1},
      {"parent destroyed", [](Recorder& r, RoutineId, World& w) { w.Destroy(*r.GetGameObject().GetParent()); }, 1},
      {"behaviour destroyed", [](Recorder& r, RoutineId, World& w) { w.Destroy(r); }, 1},
      {"another behaviour of the object destroyed",
       [](Recorder& r, RoutineId, World& w) { w.Destroy(*r.GetGameObject().FindComponent<Collider>()); }, 3},
      {"all routines stopped", [](Recorder& r, RoutineId, World&) { r.StopAllRoutines(); }, 0},
      {"that routine stopped", [](Recorder& r, RoutineId id, World&) { r.StopRoutine(id); }, 0},
      {"another routine stopped", [](Recorder& r, RoutineId id, World&) { r.StopRoutine(id + 1000); }, 3},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    World& world = NewWorld();
    GameObject& parent = world.CreateObject("P");
    Recorder& r = Make("R", &parent);
    r.mute = {"Created", "Enabled",       "Disabled",   "Start", "FixedUpdate",
              "Update",  "AnimationStep", "LateUpdate", "GUI",   "Destroyed"};
    // Gives the object a second component, so that one case can destroy a neighbour and leave the
    // recorder alone.
    r.GetGameObject().AddComponent<Collider>();
    Run(1);
    // Started between frames, the routine ticks first in frame 2, so three ticks mean it was
    // untouched. An id of 0 would mean that it was refused.
    RoutineId id = r.StartRoutine(Ticker());
    ASSERT_NE(id, 0u);
    c.act(r, id, world);
    Run(3);
    // Counts journal lines and does not touch r, which is gone by now in the cases that destroy
    // it.
    EXPECT_EQ(static_cast<int>(Matching("tick").size()), c.ticksInThreeFrames);
  }
}

TEST_F(RoutineSchedulerTest, StartingOnAnInactiveObjectLogsAndRunsNothing) {
  Recorder& r = Make("Sleeper");
  r.GetGameObject().SetActive(false);
  Take();
  LogCapture log;
  EXPECT_EQ(r.StartRoutine(AwaitThenNote({Await::NextFrame})), 0u);
  // The refusal must be final: these frames would show a start that was merely put off.
  Run(2);
  EXPECT_TRUE(Matching("began").empty());
  EXPECT_TRUE(log.Contains("Sleeper", LogLevel::Error));
}

Routine FailAfterAFrame(int* attempts) {
  co_await NextFrame();
  // Counted before the throw, so the test can tell that both routines got this far even though
  // only one error is logged.
  ++*attempts;
  throw SceneDataError("index 3 is outside targets (2 entries)");
}

TEST_F(RoutineSchedulerTest, AFaultInARoutineEndsItAndIsLoggedOnceWithTheObjectPath) {
  GameObject& root = world().CreateObject("Level");
  Recorder& r = Make("Spawner", &root);
  LogCapture log;
  int attempts = 0;
  r.StartRoutine(FailAfterAFrame(&attempts));
  r.StartRoutine(FailAfterAFrame(&attempts));
  r.StartRoutine(Ticker());
  Run(3);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(Matching("tick").size(), 3u);  // the others go on
  // Two routines of the same object fail with the same message, and the second is not logged
  // again.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Level/Spawner", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Recorder", LogLevel::Error));
  EXPECT_TRUE(log.Contains("outside targets", LogLevel::Error));
}

Routine AwaitACondition(std::function<bool()> condition) {
  co_await Until(condition);
  Note("resumed");
}

// The scheduler calls the condition itself, so the throw comes from outside the routine's body.
// Catching only std::exception would let the thrown int escape through Run.
TEST_F(RoutineSchedulerTest, AConditionThatThrowsEndsItsRoutineWhateverItThrows) {
  struct ThrowCase {
    const char* name;
    std::function<bool()> condition;
    const char* logged;
  };
  const std::vector<ThrowCase> cases = {
      {"a scene-data fault", []() -> bool { throw SceneDataError("no object tagged Finish"); },
       "Recorder.routine condition: no object tagged Finish"},
      {"not an exception", []() -> bool { throw 3; }, "Recorder.routine condition: unknown fault"},
  };
  for (const ThrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    Recorder& r = Make("Waiter");
    r.mute = kEveryFrame;
    LogCapture log;
    r.StartRoutine(AwaitACondition(c.condition));
    EXPECT_NO_THROW(Run(2));
    EXPECT_TRUE(Matching("resumed").empty());
    // This is what shows the routine is gone. The single error below would not be enough, since a
    // repeated fault may be logged just once.
    EXPECT_EQ(world().Routines().RunningCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(std::string("Waiter: ") + c.logged, LogLevel::Error));
  }
}

TEST_F(RoutineSchedulerTest, DelayedCallsFireOnScaledTimeUntilCancelledOrDestroyed) {
  // Invoked after frame 1 (game time 0.02 at full speed).
  struct InvokeCase {
    const char* name;
    std::vector<double> delays;
    float scale;
    std::function<void(Recorder& r, World& w)> act;
    std::vector<int> pingFrames;
  };
  auto none = [](Recorder&, World&) {};
  // Calls made at 0.02 with a delay of 0.04 fire at 0.06, frame 3; at half speed they are made at
  // 0.01 and fire at 0.05, frame 5. Two delays given as 0.04 and 0.02 fire in order of due time,
  // frames 2 and 3. Unlike routines, pending calls survive deactivation of the object or its
  // parent.
  const std::vector<InvokeCase> cases = {
      {"no delay", {0}, 1, none, {2}},
      {"a negative delay", {-1}, 1, none, {2}},
      {"a delay landing on a frame", {0.04}, 1, none, {3}},
      {"two delays", {0.04, 0.02}, 1, none, {2, 3}},
      {"half speed", {0.04}, 0.5f, none, {5}},
      {"paused", {0.04}, 0, none, {}},
      {"behaviour disabled", {0.04}, 1, [](Recorder& r, World&) { r.SetEnabled(false); }, {3}},
      {"object inactive", {0.04}, 1, [](Recorder& r, World&) { r.GetGameObject().SetActive(false); }, {3}},
      {"parent inactive", {0.04}, 1, [](Recorder& r, World&) { r.GetGameObject().GetParent()->SetActive(false); }, {3}},
      {"object destroyed first", {0.04}, 1, [](Recorder& r, World& w) { w.Destroy(r.GetGameObject()); }, {}},
      {"behaviour destroyed first", {0.04}, 1, [](Recorder& r, World& w) { w.Destroy(r); }, {}},
      {"cancelled by name", {0.04}, 1, [](Recorder& r, World&) { r.CancelInvoke("Ping"); }, {}},
      {"all cancelled", {0.04}, 1, [](Recorder& r, World&) { r.CancelInvoke(); }, {}},
      {"another name cancelled", {0.04}, 1, [](Recorder& r, World&) { r.CancelInvoke("Pong"); }, {3}},
  };
  for (const InvokeCase& c : cases) {
    SCOPED_TRACE(c.name);
    World& world = NewWorld();
    world.SetTimeScale(c.scale);
    GameObject& parent = world.CreateObject("P");
    Recorder& r = Make("R", &parent);
    r.mute = {"Created", "Enabled",       "Disabled",   "Start", "FixedUpdate",
              "Update",  "AnimationStep", "LateUpdate", "GUI",   "Destroyed"};
    // Tells later whether the recorder still exists; the plain reference r must not be used once
    // it has been destroyed.
    Ref<Recorder> ref(&r);
    Run(1);
    for (double d : c.delays) r.Invoke("Ping", d);
    EXPECT_TRUE(r.IsInvoking("Ping"));
    EXPECT_FALSE(r.IsInvoking("Pong"));
    c.act(r, world);
    Run(6);
    std::vector<int> frames;
    // stoi stops at the space, so "3 R.Ping" gives 3.
    for (const std::string& line : Matching("R.Ping")) frames.push_back(std::stoi(line));
    EXPECT_EQ(frames, c.pingFrames);
    // Skipped when the recorder is gone or not every call fired; in the paused case the call is
    // still pending.
    if (ref && c.pingFrames.size() == c.delays.size()) {
      EXPECT_FALSE(ref->IsInvoking());  // a call that fired is no longer pending
    }
  }
}

TEST_F(RoutineSchedulerTest, ADelayedCallOfAnUnknownNameLogsAndSchedulesNothing) {
  Recorder& r = Make("Door");
  LogCapture log;
  r.Invoke("Open", 0.1);
  // Without a name this asks about any pending call, so a bad name must leave nothing behind.
  EXPECT_FALSE(r.IsInvoking());
  EXPECT_TRUE(log.Contains("Door", LogLevel::Error));
  EXPECT_TRUE(log.Contains("Open", LogLevel::Error));
}

}  // namespace
}  // namespace engine::frametest
