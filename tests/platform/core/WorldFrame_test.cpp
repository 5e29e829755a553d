// The order of one frame, when start runs, and how time advances.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/core/FrameJournal.h"

namespace engine::frametest {
namespace {

using Lines = std::vector<std::string>;
using WorldFrame = FrameTest;

// Notes its label once, after one wait of the chosen kind, and then ends. The label is taken by
// value, so it lives in the coroutine's own frame and is still valid after the wait.
Routine NoteAfter(std::string label, bool fixedStep) {
  if (fixedStep) {
    co_await NextFixedStep();
  } else {
    co_await NextFrame();
  }
  Note(label);
}

// Puts one piece of work into each phase before the first frame, so a single expected list fixes
// the order of them all. Within a pass A comes before B because it was created first.
TEST_F(WorldFrame, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
  Recorder& a = Make("A");
  Recorder& b = Make("B");
  auto& triggerA = a.GetGameObject().AddComponent<Collider>();
  triggerA.isTrigger = true;
  a.GetGameObject().AddComponent<Rigidbody>();
  auto& colliderB = b.GetGameObject().AddComponent<Collider>();
  // The step length is a float, and a plain cast could cut a value just under 20 down to 19.
  // Rounding first keeps the text stable.
  world().SetPhysicsStep(
      [](float dt) { Note("physics " + std::to_string(static_cast<int>(std::lround(dt * 1000))) + "ms"); });
  world().SetRenderer([] { Note("draw"); });
  // Both routines run up to their first wait inside StartRoutine and note nothing there. Their
  // labels appear only in frame 1, one after the physics step and the other after the Update pass.
  a.StartRoutine(NoteAfter("routine after the fixed step", true));
  a.StartRoutine(NoteAfter("routine after the frame", false));
  // A delay of zero still waits for the frame: Ping runs after the routines and before the
  // animation step, not inside this call.
  a.Invoke("Ping", 0.0);
  world().SetOverlap(triggerA, colliderB, true);
  // The pair already overlaps as a trigger. A queued collision is delivered all the same, after
  // the trigger callbacks of the step.
  world().QueueCollision(triggerA, colliderB);
  // Only the second object is told of the hit, with the first one named as the other side.
  world().QueueParticleHit(a.GetGameObject(), b.GetGameObject());
  world().QueueTap(a.GetGameObject());
  world().QueueInput([] { Note("input"); });
  // Asked for before the frame, yet B takes part in every pass up to LateUpdate. It leaves before
  // drawing, which is why the list has a GUI line for A and none for B.
  world().Destroy(b.GetGameObject());
  EXPECT_EQ(Take(), (Lines{"0 A.Created", "0 A.Enabled", "0 B.Created", "0 B.Enabled"}));

  Run(1);
  EXPECT_EQ(Take(), (Lines{
                        "1 A.Start",
                        "1 B.Start",
                        "1 A.FixedUpdate",
                        "1 B.FixedUpdate",
                        "1 physics 20ms",
                        "1 A.TriggerEnter(B)",
                        "1 B.TriggerEnter(A)",
                        "1 A.CollisionEnter(B)",
                        "1 B.CollisionEnter(A)",
                        "1 B.ParticleHit(A)",
                        "1 routine after the fixed step",
                        "1 A.Tap",
                        "1 input",
                        "1 A.Update",
                        "1 B.Update",
                        "1 routine after the frame",
                        "1 A.Ping",
                        "1 A.AnimationStep",
                        "1 B.AnimationStep",
                        "1 A.LateUpdate",
                        "1 B.LateUpdate",
                        "1 B.Disabled",
                        "1 B.Destroyed",
                        "1 draw",
                        "1 A.GUI",
                    }));
}

// A load asked for in frame 1 is carried out at the very start of frame 2. The old scene gets no
// more passes, and the new one is started and stepped before the input queued for that frame.
TEST_F(WorldFrame, SceneSwitchAskedForLastFrameComesBeforeAnythingElse) {
  world().SetSceneLoader([](World&, const std::string& name) {
    SceneBuild build;
    build.name = name;
    // The recorder pointer stays good after the root is moved into the build. Moving a unique_ptr
    // hands over ownership and leaves the object where it is.
    auto [root, rec] = Detached("New");
    rec->mute = {"AnimationStep", "GUI"};
    build.roots.push_back(std::move(root));
    return build;
  });
  Recorder& old = Make("Old");
  old.mute = {"AnimationStep", "GUI"};
  // The hook fires once, since Old is destroyed before a second LateUpdate could reach it.
  old.on["LateUpdate"] = [this] { world().LoadScene("Next"); };
  world().QueueInput([] { Note("input"); });
  Take();

  Run(1);
  EXPECT_EQ(world().GetSceneName(), "");  // asked for during this frame: not yet
  Take();
  // Queued again so that frame 2 has input of its own, which shows that the scene switch comes
  // before the input phase.
  world().QueueInput([] { Note("input"); });
  Run(1);
  EXPECT_EQ(world().GetSceneName(), "Next");
  EXPECT_EQ(Take(), (Lines{"2 Old.Disabled", "2 Old.Destroyed", "2 New.Created", "2 New.Enabled", "2 New.Start",
                           "2 New.FixedUpdate", "2 input", "2 New.Update", "2 New.LateUpdate"}));
}

// Where in the frame an object is spawned decides when it starts and gets its first callbacks.
TEST_F(WorldFrame, SpawnedObjectsStartBeforeTheNextPassThatReachesThem) {
  struct SpawnCase {
    const char* name;
    const char* phase;  // the spawner's callback that spawns; "" before the first frame
    // The length matters for spawns inside a physics step. With 0.04 the second step of frame 1
    // already reaches N, while with 0.02 its first FixedUpdate comes in frame 2.
    double realDelta;
    // An object does not join the pass that spawned it. Start is run before the next pass that
    // reaches the object: spawned in Update it starts in time for LateUpdate, spawned in
    // LateUpdate it starts in the next frame.
    Lines expected;
  };
  const std::vector<SpawnCase> cases = {
      {"before the first frame",
       "",
       0.02,
       {"0 N.Created", "0 N.Enabled", "1 N.Start", "1 N.FixedUpdate", "1 N.Update", "1 N.LateUpdate", "2 N.FixedUpdate",
        "2 N.Update", "2 N.LateUpdate"}},
      {"in a physics-step callback",
       "FixedUpdate",
       0.02,
       {"1 N.Created", "1 N.Enabled", "1 N.Start", "1 N.Update", "1 N.LateUpdate", "2 N.FixedUpdate", "2 N.Update",
        "2 N.LateUpdate"}},
      {"in the first of two physics steps",
       "FixedUpdate",
       0.04,
       {"1 N.Created", "1 N.Enabled", "1 N.Start", "1 N.FixedUpdate", "1 N.Update", "1 N.LateUpdate", "2 N.FixedUpdate",
        "2 N.FixedUpdate", "2 N.Update", "2 N.LateUpdate"}},
      {"in a trigger callback",
       "TriggerEnter",
       0.02,
       {"1 N.Created", "1 N.Enabled", "1 N.Start", "1 N.Update", "1 N.LateUpdate", "2 N.FixedUpdate", "2 N.Update",
        "2 N.LateUpdate"}},
      {"in the input phase",
       "input",
       0.02,
       {"1 N.Created", "1 N.Enabled", "1 N.Start", "1 N.Update", "1 N.LateUpdate", "2 N.FixedUpdate", "2 N.Update",
        "2 N.LateUpdate"}},
      {"in an every-frame callback",
       "Update",
       0.02,
       {"1 N.Created", "1 N.Enabled", "1 N.Start", "1 N.LateUpdate", "2 N.FixedUpdate", "2 N.Update",
        "2 N.LateUpdate"}},
      {"in a routine",
       "routine",
       0.02,
       {"1 N.Created", "1 N.Enabled", "1 N.Start", "1 N.LateUpdate", "2 N.FixedUpdate", "2 N.Update",
        "2 N.LateUpdate"}},
      {"in an after-update callback",
       "LateUpdate",
       0.02,
       {"1 N.Created", "1 N.Enabled", "2 N.Start", "2 N.FixedUpdate", "2 N.Update", "2 N.LateUpdate"}},
  };
  for (const SpawnCase& c : cases) {
    SCOPED_TRACE(c.name);
    World& world = NewWorld();
    // Hooks such as FixedUpdate run in both frames, and twice in a frame with two steps. The flag
    // limits each case to one N, so the expected lines describe a single object.
    bool spawned = false;
    auto spawn = [&world, &spawned] {
      if (spawned) return;
      spawned = true;
      GameObject& n = world.CreateObject("N");
      // Created and Enabled are noted inside AddComponent, before the mute set is assigned. Muting
      // here affects later callbacks only.
      n.AddComponent<Recorder>().mute = {"AnimationStep", "GUI"};
    };
    GameObject& s = world.CreateObject("S");
    Recorder& spawner = s.AddComponent<Recorder>();
    const std::string phase = c.phase;
    // A TriggerEnter on the spawner needs a real contact. S becomes a trigger with a rigid body,
    // and a second object supplies the collider it overlaps.
    if (phase == "TriggerEnter") {
      s.AddComponent<Collider>().isTrigger = true;
      s.AddComponent<Rigidbody>();
      GameObject& other = world.CreateObject("Other");
      world.SetOverlap(*s.FindComponent<Collider>(), other.AddComponent<Collider>(), true);
    }
    if (phase.empty()) {
      spawn();
    } else if (phase == "input") {
      world.QueueInput(spawn);
    } else if (phase == "routine") {
      struct Local {
        // The action is a by-value parameter, so the coroutine frame holds its own copy and can
        // call it after the wait.
        static Routine SpawnNextFrame(std::function<void()> act) {
          co_await NextFrame();
          act();
        }
      };
      // The routine resumes in frame 1 after the Update pass. N misses Update in that frame and
      // gets LateUpdate, just as if it had been spawned in Update.
      spawner.StartRoutine(Local::SpawnNextFrame(spawn));
    } else {
      // The remaining phase names are the recorder's own hook names, so they can be used as keys
      // directly.
      spawner.on[phase] = spawn;
    }
    for (int i = 0; i < 2; ++i) world.Frame(c.realDelta);
    // The space before the name keeps the match to lines about the object N itself.
    EXPECT_EQ(Matching(" N."), c.expected);
  }
}

// Start runs once per behaviour lifetime; re-enabling fires "enabled" instead.
TEST_F(WorldFrame, StartRunsOnceAtTheFirstFrameTheBehaviourIsActiveAndEnabled) {
  struct StartCase {
    const char* name;
    // Runs before any frame, so the lines it causes carry the number 0. Those caused between the
    // frames carry 1, because the count moves on only when the next frame begins.
    std::function<void(Recorder&)> beforeFirstFrame;
    std::function<void(Recorder&)> betweenFrames;
    Lines expected;
  };
  auto disable = [](Recorder& r) { r.SetEnabled(false); };
  auto enable = [](Recorder& r) { r.SetEnabled(true); };
  auto none = [](Recorder&) {};
  const std::vector<StartCase> cases = {
      {"disabled and enabled again before the first frame",
       [](Recorder& r) {
         // Leaves the behaviour on by the time frame 1 looks, so Start comes at its normal moment.
         // The extra Disabled and Enabled neither use it up nor delay it.
         r.SetEnabled(false);
         r.SetEnabled(true);
       },
       none,
       {"0 R.Created", "0 R.Enabled", "0 R.Disabled", "0 R.Enabled", "1 R.Start", "1 R.Update", "2 R.Update"}},
      {"disabled before the first frame, enabled after it",
       disable,
       enable,
       {"0 R.Created", "0 R.Enabled", "0 R.Disabled", "1 R.Enabled", "2 R.Start", "2 R.Update"}},
      {"disabled and enabled again after starting",
       none,
       [](Recorder& r) {
         // Start has already run in frame 1. Switching on again brings Enabled alone, and Update
         // goes on in frame 2.
         r.SetEnabled(false);
         r.SetEnabled(true);
       },
       {"0 R.Created", "0 R.Enabled", "1 R.Start", "1 R.Update", "1 R.Disabled", "1 R.Enabled", "2 R.Update"}},
      {"object deactivated and activated again after starting",
       none,
       [](Recorder& r) {
         // Deactivating the object gives the same lines as disabling the behaviour, because
         // Enabled and Disabled follow the combined state of both.
         r.GetGameObject().SetActive(false);
         r.GetGameObject().SetActive(true);
       },
       {"0 R.Created", "0 R.Enabled", "1 R.Start", "1 R.Update", "1 R.Disabled", "1 R.Enabled", "2 R.Update"}},
      {"object deactivated before the first frame, activated after it",
       [](Recorder& r) { r.GetGameObject().SetActive(false); },
       [](Recorder& r) { r.GetGameObject().SetActive(true); },
       {"0 R.Created", "0 R.Enabled", "0 R.Disabled", "1 R.Enabled", "2 R.Start", "2 R.Update"}},
      {"disabled for good", disable, none, {"0 R.Created", "0 R.Enabled", "0 R.Disabled"}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    World& world = NewWorld();
    Recorder& r = world.CreateObject("R").AddComponent<Recorder>();
    r.mute = {"FixedUpdate", "AnimationStep", "LateUpdate", "GUI"};
    c.beforeFirstFrame(r);
    world.Frame(0.02);
    c.betweenFrames(r);
    world.Frame(0.02);
    EXPECT_EQ(Matching(" R."), c.expected);
  }
}

// Adoption goes down each tree before moving to the next root: A, A1, B, B1. Every object gets
// Created and Enabled together, and Start waits for the first frame, when the whole scene exists.
TEST_F(WorldFrame, EverySceneObjectIsCreatedAndEnabledBeforeAnyStarts) {
  std::vector<std::unique_ptr<GameObject>> roots;
  for (const char* name : {"A", "B"}) {
    auto [root, rec] = Detached(name);
    // Muted while still detached, before anything can be noted. Start is not in this set, as the
    // expected list shows.
    rec->mute = kEveryFrame;
    GameObject& child = root->CreateChild(std::string(name) + "1");
    child.AddComponent<Recorder>().mute = kEveryFrame;
    roots.push_back(std::move(root));
  }
  world().AdoptAll(std::move(roots));
  Run(1);
  EXPECT_EQ(Take(), (Lines{"0 A.Created", "0 A.Enabled", "0 A1.Created", "0 A1.Enabled", "0 B.Created", "0 B.Enabled",
                           "0 B1.Created", "0 B1.Enabled", "1 A.Start", "1 A1.Start", "1 B.Start", "1 B1.Start"}));
}

// Fixed steps come from scaled time; the maximum timestep caps a long frame.
TEST_F(WorldFrame, TimeScaleAndTheMaximumTimestepDriveStepsAndDeltas) {
  struct TimeCase {
    const char* name;
    // Scaling comes before the cap. A frame of 0.25 s at double speed becomes 0.5 s and is cut to
    // 1/3 s, which gives 16 steps; capping first would let the full 0.5 s through as 25.
    float scale;
    double realDelta;
    int frames;
    // One second of game time holds 50 steps of 0.02 s. Under the cap a frame gives 16, since 1/3
    // divided by 0.02 is 16.67. Three such frames give 48 and not 50, although time still reaches
    // 1.0.
    uint64_t steps;
    double delta;  // the last frame's scaled delta
    double time;
  };
  const std::vector<TimeCase> cases = {
      {"normal speed", 1, 1.0 / 60, 60, 50, 1.0 / 60, 1.0},
      {"half speed", 0.5f, 1.0 / 60, 60, 25, 1.0 / 120, 0.5},
      {"double speed", 2, 1.0 / 60, 30, 50, 1.0 / 30, 1.0},
      {"paused", 0, 1.0 / 60, 60, 0, 0, 0},
      {"almost paused", 0.00001f, 1.0 / 60, 60, 0, 0.00001 / 60, 0.00001},
      {"two steps in one frame", 1, 0.05, 1, 2, 0.05, 0.05},
      {"a long frame is capped", 1, 1.0, 1, 16, 1.0 / 3, 1.0 / 3},
      {"a fast long frame is capped", 2, 0.25, 1, 16, 1.0 / 3, 1.0 / 3},
      {"three long frames", 1, 1.0, 3, 48, 1.0 / 3, 1.0},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    World& world = NewWorld();
    Recorder& r = world.CreateObject("Clock").AddComponent<Recorder>();
    // Muting stops only the journal line. The hooks set on the same callbacks still run, and they
    // collect the numbers that are checked.
    r.mute = {"FixedUpdate", "Update", "AnimationStep", "LateUpdate", "GUI", "Start"};
    std::vector<float> fixedDeltas;
    std::vector<std::pair<uint64_t, double>> fixedTimes, updateTimes, lateTimes;
    int updates = 0;
    int lates = 0;
    // No case expects a negative delta, so the check fails if Update is not reached at all.
    float lastDelta = -1;
    r.on["FixedUpdate"] = [&] {
      fixedDeltas.push_back(r.DeltaTime());
      // Stores the frame number with the time. Frames count from 1, so a step in frame 1 is later
      // compared with the first entry of updateTimes.
      fixedTimes.emplace_back(world.GetFrameCount(), r.Time());
    };
    r.on["Update"] = [&] {
      ++updates;
      lastDelta = r.DeltaTime();
      updateTimes.emplace_back(world.GetFrameCount(), r.Time());
    };
    r.on["LateUpdate"] = [&] {
      ++lates;
      lateTimes.emplace_back(world.GetFrameCount(), r.Time());
    };
    world.SetTimeScale(c.scale);
    for (int i = 0; i < c.frames; ++i) world.Frame(c.realDelta);

    EXPECT_EQ(world.GetFixedStepCount(), c.steps);
    EXPECT_EQ(fixedDeltas.size(), c.steps);
    // Time scale changes how many steps there are, not how long each one is.
    for (float d : fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
    EXPECT_EQ(updates, c.frames);  // every-frame and after-update run even when paused
    EXPECT_EQ(lates, c.frames);
    // The tolerance is small enough for the almost paused case, where the delta is 0.00001 / 60,
    // about 1.7e-7, and must still differ from 0.
    EXPECT_NEAR(lastDelta, c.delta, 1e-7);
    EXPECT_NEAR(world.GetTime(), c.time, 1e-9);
    // One value of time for the whole frame.
    for (auto [frame, t] : fixedTimes) EXPECT_DOUBLE_EQ(t, updateTimes.at(frame - 1).second) << "frame " << frame;
    // Both lists get one entry per frame in the same order, so equal indexes mean the same frame.
    for (std::size_t i = 0; i < lateTimes.size(); ++i) EXPECT_DOUBLE_EQ(lateTimes[i].second, updateTimes[i].second);
  }
}

// Loops without end and notes what the recorder reports as its delta each time it resumes. The raw
// pointer is good here because the recorder is the one running the routine.
Routine NoteDeltaAfter(bool fixedStep, Recorder* r) {
  for (;;) {
    if (fixedStep) {
      co_await NextFixedStep();
    } else {
      co_await NextFrame();
    }
    Note(std::string(fixedStep ? "after the step " : "after the frame ") + std::to_string(r->DeltaTime()));
  }
}

// Whatever runs as part of a physics step reads the fixed step as its delta.
TEST_F(WorldFrame, TheDeltaIsTheFixedStepEverywhereInsideAPhysicsStep) {
  Recorder& a = Make("A");
  a.GetGameObject().AddComponent<Collider>().isTrigger = true;
  a.GetGameObject().AddComponent<Rigidbody>();
  Recorder& b = Make("B");
  // Silences B for everything this frame brings it, so the expected list holds only what is read
  // through A.
  b.mute = {"Created",       "Enabled",    "Start", "FixedUpdate",  "Update",
            "AnimationStep", "LateUpdate", "GUI",   "TriggerEnter", "TriggerStay"};
  world().SetOverlap(*a.GetGameObject().FindComponent<Collider>(), b.GetGameObject().AddComponent<Collider>(), true);
  a.mute = {"Created",       "Enabled",    "Start", "FixedUpdate", "Update",
            "AnimationStep", "LateUpdate", "GUI",   "TriggerEnter"};
  for (const char* callback : {"FixedUpdate", "TriggerEnter", "Update", "LateUpdate"}) {
    // The name is captured by value because the loop variable ends with each turn. It points at a
    // string literal, which stays valid for the whole program.
    a.on[callback] = [&a, callback] { Note(std::string("in ") + callback + " " + std::to_string(a.DeltaTime())); };
  }
  a.StartRoutine(NoteDeltaAfter(true, &a));
  a.StartRoutine(NoteDeltaAfter(false, &a));
  // Notes the step length passed in and the delta A reads at the same moment; inside the step the
  // two must agree.
  world().SetPhysicsStep(
      [&a](float dt) { Note("physics " + std::to_string(dt) + " " + std::to_string(a.DeltaTime())); });
  Take();
  // Long enough for one 0.02 s step with 0.005 s left over, and different from the step length.
  // That is what lets the list tell a step's delta from the frame's.
  Run(1, 0.025);
  EXPECT_EQ(Take(), (Lines{"1 in FixedUpdate 0.020000", "1 physics 0.020000 0.020000", "1 in TriggerEnter 0.020000",
                           "1 after the step 0.020000", "1 in Update 0.025000", "1 after the frame 0.025000",
                           "1 in LateUpdate 0.025000"}));
}

TEST_F(WorldFrame, GuiCallbacksRunAfterDrawingAndOnlyWithARenderer) {
  struct GuiCase {
    const char* name;
    bool renderer;
    Lines expected;
  };
  const std::vector<GuiCase> cases = {
      {"headless", false, {"1 G.LateUpdate", "2 G.LateUpdate"}},
      {"with a renderer", true, {"1 G.LateUpdate", "1 draw", "1 G.GUI", "2 G.LateUpdate", "2 draw", "2 G.GUI"}},
  };
  for (const GuiCase& c : cases) {
    SCOPED_TRACE(c.name);
    World& world = NewWorld();
    // Assigned after AddComponent has noted Created and Enabled, which the Take that follows
    // clears away.
    world.CreateObject("G").AddComponent<Recorder>().mute = {"Start", "FixedUpdate", "Update", "AnimationStep"};
    Take();
    // The renderer decides on both lines: without one there is no draw and the GUI callback is
    // skipped as well.
    if (c.renderer) world.SetRenderer([] { Note("draw"); });
    world.Frame(0.02);
    world.Frame(0.02);
    EXPECT_EQ(Take(), c.expected);
  }
}

// B throws in both frames while A and C must still be called each time. The fault is logged on its
// first occurrence only, so two frames leave one error.
TEST_F(WorldFrame, AFaultInAPassEndsThatCallbackOnlyAndTheRestOfThePassRuns) {
  struct PassCase {
    const char* hook;      // the recorder callback that throws
    // The two names can differ: the GUI hook is logged as OnGUI.
    const char* callback;  // as the log names it
    bool exception;        // a std::exception, or something else thrown
  };
  const std::vector<PassCase> cases = {
      {"FixedUpdate", "FixedUpdate", true},     {"Update", "Update", true},          {"Update", "Update", false},
      {"AnimationStep", "AnimationStep", true}, {"LateUpdate", "LateUpdate", false}, {"GUI", "OnGUI", true},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(std::string(c.hook) + (c.exception ? " exception" : " other"));
    World& world = NewWorld();
    // Draws nothing, but the GUI pass runs only when a renderer is set.
    world.SetRenderer([] {});
    world.SetSceneLoader([](World&, const std::string& name) {
      SceneBuild build;
      build.name = name;
      return build;
    });
    std::vector<Recorder*> recorders;
    for (const char* name : {"A", "B", "C"}) {
      Recorder& r = Make(name);
      std::set<std::string> mute = {"Created", "Enabled", "Start", "Disabled", "Destroyed"};
      // Leaves just the callback under test audible, so each frame adds exactly three lines.
      for (const std::string& other : kEveryFrame) {
        if (other != c.hook) mute.insert(other);
      }
      r.mute = mute;
      recorders.push_back(&r);
    }
    if (c.exception) {
      // B is the middle one of three. A shows that the pass had begun, and C shows that it went on
      // after the throw.
      recorders[1]->on[c.hook] = [] { throw SceneDataError("index 4 is outside lanes (2 entries)"); };
    } else {
      // An int carries no message and is not a std::exception, so the log can only say unknown
      // fault.
      recorders[1]->on[c.hook] = [] { throw 4; };
    }
    LogCapture log;
    Take();
    Run(2);
    const std::string h = c.hook;
    // The line of B is there although its hook throws, because the recorder writes its note before
    // calling the hook.
    EXPECT_EQ(Take(), (Lines{"1 A." + h, "1 B." + h, "1 C." + h, "2 A." + h, "2 B." + h, "2 C." + h}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(
        std::string("B: Recorder.") + c.callback + ": " + (c.exception ? "index 4 is outside lanes" : "unknown fault"),
        LogLevel::Error));
    // The pass left the world outside any callback: a scene asked for now loads at once.
    EXPECT_TRUE(world.LoadSceneNow("Next"));
    EXPECT_EQ(world.GetSceneName(), "Next");
    // A load put off to the next frame would leave this warning, so its absence confirms that the
    // world no longer counts itself as inside a callback.
    EXPECT_FALSE(log.Contains("loads next frame", LogLevel::Warning));
  }
}

}  // namespace
}  // namespace engine::frametest
