/*
 * Plays short scripts through a ScriptRunner on a small scene built in memory, then compares the
 * returned status and the printed text with what is wanted. A Session joins the world, the output
 * stream and the runner. RunCases makes a fresh Session per table row, while tests that need state
 * to carry over keep one Session across several runs. The behaviours declared first give the
 * scripts fields, operations and statics to reach by name, and the expected messages quote the
 * names, values and child order that BuildMenu sets up. Status 0 means the script passed, 1 that
 * an expectation failed or a player could not do the act, 2 that the script could not be carried
 * out as written.
 */
#include "platform/automation/ScriptRunner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PlatformTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Collider.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Widgets.h"

namespace engine {
namespace {

// Walk is 0 and Drive is 1, which is why a script may write `set value Shape.mode 1` and then read
// Drive. Reordering the names changes that case.
enum class Mode { Walk, Drive };

}  // namespace

// The unnamed namespace is closed around this specialization because an explicit specialization
// must stand in a namespace that encloses its template.
template <>
struct EnumNames<Mode> {
  // The table order shows in the message for an unknown name: "expects one of Walk, Drive".
  static constexpr EnumName<Mode> kNames[] = {{"Walk", Mode::Walk}, {"Drive", Mode::Drive}};
};

namespace {

// --- Test behaviours --------------------------------------------------------------------------

class Counter : public Behaviour {
 public:
  // Scripts use this name in two ways: before a dot, as in Counter.count, and alone, where the
  // class stands for the object that carries it.
  static constexpr const char* kTypeName = "Counter";
  // Shared by the whole process, so it outlives a world. Session sets it back to 0, otherwise a
  // case expecting a total of 5 would also see what earlier cases added.
  static int total;

  // The starting values here and below are quoted in expected messages, so changing one means
  // changing the cases that read it.
  int count = 0;
  float speed = 1.5f;
  std::string label = "start";
  bool flag = false;
  Vec3 offset{1, 2, 3};
  // Filled in by BuildMenu. After DestroyPanel and one frame, a script reads this reference as
  // none.
  Ref<GameObject> panel;
  // Left unset by BuildMenu, so that scripts have a reference that reads as none and that cannot
  // be used as an object.
  Ref<GameObject> empty;
  // Refers to a component rather than an object. A script still compares it by the object that
  // carries the Text, and writing an object without a Text, such as Canvas, is refused.
  Ref<Text> scoreText;
  List<Ref<GameObject>> icons;

  // Raises the instance's count and the shared total together, so after one call with 5 on a new
  // session both read 5.
  void Add(int n) {
    count += n;
    total += n;
  }
  void SetSpeed(float s) { speed = s; }
  void SetLabel(std::string s) { label = std::move(s); }
  // Returns while the routine is still waiting; flag changes in a later frame, once the wait has
  // run out.
  void StartWait() { StartRoutine(WaitThenFlag()); }
  // The exception must not escape the call command. The cases expect it to become a logged error
  // prefixed "Manager: Counter.Fault:", with the script going on to its next line.
  void Fault() { throw SceneDataError("the counter broke"); }
  void Shout() { Log::Info("the counter shouted"); }
  // The panel is still found right after this call and is gone once a frame has run. The case for
  // it checks both moments.
  void DestroyPanel() { Destroy(*panel); }

  // Scripts reach members by the names registered here, not by the C++ ones. The order matters to
  // the tests too: messages for an unknown name list "fields: count, speed," and "operations:
  // Add," in the order of these calls.
  static void Describe(TypeBuilder<Counter>& t) {
    t.Field("count", &Counter::count)
        .Field("speed", &Counter::speed)
        .Field("label", &Counter::label)
        .Field("flag", &Counter::flag)
        .Field("offset", &Counter::offset)
        .Field("panel", &Counter::panel)
        .Field("empty", &Counter::empty)
        .Field("scoreText", &Counter::scoreText)
        .Field("icons", &Counter::icons)
        .Operation("Add", &Counter::Add)
        .Operation("SetSpeed", &Counter::SetSpeed)
        .Operation("SetLabel", &Counter::SetLabel)
        .Operation("StartWait", &Counter::StartWait)
        .Operation("Fault", &Counter::Fault)
        .Operation("Shout", &Counter::Shout)
        .Operation("DestroyPanel", &Counter::DestroyPanel)
        .Static("total", &Counter::total);
  }

 private:
  // A coroutine: it gives up control at the wait and is resumed by the world's frames. The wait
  // runs on scaled time, so at a time scale of 0.5 it takes 3 seconds of frames instead of 1.5.
  Routine WaitThenFlag() {
    // At 60 frames a second this is 90 frames. The timing cases depend on the number: flag is
    // still false after 89 frames and true after the 90th.
    co_await Wait(1.5);
    flag = true;
  }
};
// The static needs this definition outside the class, since it is not declared inline.
int Counter::total = 0;

/// Counts what reaches its object: taps and trigger contacts.
class Probe : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Probe";
  // One contact raises the counter on both sides: after `touch Player Zone` and a physics step,
  // Player.enters and Zone.enters are each 1. Because two objects carry a Probe, the bare form
  // Probe.taps is ambiguous, and scripts write Player.taps.
  int taps = 0, enters = 0, exits = 0;
  void OnTap() override { ++taps; }
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerExit(Collider&) override { ++exits; }
  static void Describe(TypeBuilder<Probe>& t) {
    t.Field("taps", &Probe::taps).Field("enters", &Probe::enters).Field("exits", &Probe::exits);
  }
};

/// Fields of the kinds beyond numbers, texts and references.
class Shape : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Shape";
  // Two components rather than three, so an expectation of `4 5 0` fails even though the first two
  // numbers agree.
  Vec2 size{4, 5};
  // A quarter turn about y. As a quaternion it is (0, 0.7071068, 0, 0.7071068), the four numbers
  // the rotation cases write out.
  Quat turn = Quat::Euler(0, 90, 0);
  // Printed as #ff8000ff: the green channel is 0.5 * 255 = 127.5, which rounds up to 128, or 80 in
  // hexadecimal.
  Color tint{1, 0.5f, 0, 1};
  Mode mode = Mode::Drive;
  PictureRef icon{"pictures/star.png"};
  // Left without a path so that there is an asset field that reads as none.
  PictureRef noIcon;
  // The rows differ in length so that a mixed-up index shows: grid[1][2] is 5, grid[1][3] is past
  // the end of 3 entries, and grid[2] is past the end of 2.
  List<List<int>> grid{List<int>{1, 2}, List<int>{3, 4, 5}};
  // The dump test expects the fields printed in exactly this order.
  static void Describe(TypeBuilder<Shape>& t) {
    t.Field("size", &Shape::size)
        .Field("turn", &Shape::turn)
        .Field("tint", &Shape::tint)
        .Field("mode", &Shape::mode)
        .Field("icon", &Shape::icon)
        .Field("noIcon", &Shape::noIcon)
        .Field("grid", &Shape::grid);
  }
};

/// Run-wide state with no instance in the scene.
class Stats : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Stats";
  // Readable as Stats.runs although no object carries the class. Session restores the value, since
  // a case writes 9 to it.
  static int runs;
  static void Describe(TypeBuilder<Stats>& t) { t.Static("runs", &Stats::runs); }
};
int Stats::runs = 4;

// --- The scenes -------------------------------------------------------------------------------
//
// Menu (index 0):
//   Canvas
//     #0 Score [Text "0"]            #1 Play [Button -> Counter.Add 1]
//     #2 Panel (off)  / Close [Button]   #3 Name [InputField, limit 4]
//     #4 Dup  #5 Dup                 #6 Wait [Button -> Counter.StartWait]
//   Manager [Counter]  panel -> Canvas/Panel, scoreText -> Score, icons -> Icon0, Icon1
//   Icons (10, 0, 0) [Shape]
//     Icon0 / Lock                   Icon1 (10, 0, 0) / #0 Frame (0, 1, 0)  #1 Lock (off)
//   Player (1, 2, 3) tag Player [Collider, Rigidbody, Probe]
//   Zone [Collider trigger, Probe]
//   Hidden (off) / Ghost [Collider]
// Level (index 1): Gate.

SceneBuild BuildMenu() {
  // New objects are made at each call, so loading Menu again brings back these starting values
  // whatever a script changed before.
  SceneBuild b;
  b.name = "Menu";
  b.buildIndex = 0;

  // Built before the canvas because the button bindings need its address. The order of the scene's
  // roots is set separately, by the push_back calls at the end.
  auto manager = GameObject::CreateDetached("Manager");
  auto& counter = manager->AddComponent<Counter>();
  // Makes a click binding aimed at the manager. An omitted argument stays an empty Value, for
  // operations that take none. The stored reference outlives the later std::move of manager,
  // because moving the owning pointer leaves the object where it is.
  auto bind = [&](const char* call, Value argument = {}) {
    return Binding{Ref<GameObject>(manager.get()), call, std::move(argument)};
  };

  auto canvas = GameObject::CreateDetached("Canvas");
  GameObject& score = canvas->CreateChild("Score");
  score.AddComponent<Text>().text = "0";
  // Names the operation with its class, while the Wait button below uses the bare name StartWait.
  // Between them the two buttons cover both spellings.
  canvas->CreateChild("Play").AddComponent<Button>().onClick.push_back(bind("Counter.Add", Value(1)));
  GameObject& panel = canvas->CreateChild("Panel");
  panel.CreateChild("Close").AddComponent<Button>();
  // Switches off the panel but not Close's own flag. Close is thus inactive through its parent,
  // and messages and dumps word that differently from an object whose own flag is off.
  panel.SetActive(false);
  // Long enough for "Rob" and too short for "Robotron", which the typing case expects to be cut to
  // "Robo".
  canvas->CreateChild("Name").AddComponent<InputField>().characterLimit = 4;
  // Two siblings with one name, at child positions 4 and 5. A path by name is ambiguous here, and
  // the message offers #4 and #5.
  canvas->CreateChild("Dup");
  canvas->CreateChild("Dup");
  canvas->CreateChild("Wait").AddComponent<Button>().onClick.push_back(bind("StartWait"));

  auto icons = GameObject::CreateDetached("Icons");
  // The offset makes world and local positions differ: Frame sits at (0, 1, 0) under its parent
  // and at (10, 1, 0) in the world, so a check of the wrong one fails.
  icons->GetTransform().SetLocalPosition({10, 0, 0});
  icons->AddComponent<Shape>();
  GameObject& icon0 = icons->CreateChild("Icon0");
  // Both icons get a child called Lock, which makes the bare name ambiguous across different
  // parents. The message lists the full paths.
  icon0.CreateChild("Lock");
  GameObject& icon1 = icons->CreateChild("Icon1");
  icon1.CreateChild("Frame").GetTransform().SetLocalPosition({0, 1, 0});
  // Off by its own flag under an active parent, the opposite case to Close.
  icon1.CreateChild("Lock").SetActive(false);

  // The references are set once their targets exist. They cross from the manager's tree into two
  // others, so scripts can walk on from a field, as in Counter.icons[1]/Frame.
  counter.panel = Ref<GameObject>(&panel);
  counter.scoreText = score.GetComponent<Text>();
  counter.icons = List<Ref<GameObject>>{Ref<GameObject>(&icon0), Ref<GameObject>(&icon1)};

  auto player = GameObject::CreateDetached("Player");
  player->SetTag("Player");
  // Three different numbers, so swapped axes would show. The distance to (1, 5, 7) is the square
  // root of 0 + 9 + 16, a plain 5 for the distance cases.
  player->GetTransform().SetLocalPosition({1, 2, 3});
  player->AddComponent<Collider>();
  player->AddComponent<Rigidbody>();
  player->AddComponent<Probe>();

  auto zone = GameObject::CreateDetached("Zone");
  // Makes Zone the trigger of the pair. Player's collider is left as it is, so touching Player
  // with itself gives the warning that neither collider is a trigger.
  zone->AddComponent<Collider>().isTrigger = true;
  zone->AddComponent<Probe>();

  auto hidden = GameObject::CreateDetached("Hidden");
  GameObject& ghost = hidden->CreateChild("Ghost");
  // Without this Collider, `tap Ghost` would be refused for lacking one, with status 2. With it
  // the refusal comes from the inactive parent, with status 1.
  ghost.AddComponent<Collider>();
  hidden->SetActive(false);

  // The order of these calls fixes the root numbers: Canvas is #0, so #0/#0 is Canvas/Score. There
  // are 6 roots, the count quoted when a script asks for #9.
  b.roots.push_back(std::move(canvas));
  b.roots.push_back(std::move(manager));
  b.roots.push_back(std::move(icons));
  b.roots.push_back(std::move(player));
  b.roots.push_back(std::move(zone));
  b.roots.push_back(std::move(hidden));
  return b;
}

// Serves as the world's scene loader. A scene is known by its name or by its index written as
// text, so `load Level` and `load 1` lead to the same build.
SceneBuild BuildScene(const std::string& nameOrIndex) {
  if (nameOrIndex == "Menu" || nameOrIndex == "0") return BuildMenu();
  SceneBuild b;
  if (nameOrIndex == "Level" || nameOrIndex == "1") {
    b.name = "Level";
    b.buildIndex = 1;
    b.roots.push_back(GameObject::CreateDetached("Gate"));
    return b;
  }
  // An unknown name gives a build with this error and no roots. The load then fails and the world
  // stays on its current scene, which the message reports as still "Menu".
  b.error = "no scene " + nameOrIndex;
  return b;
}

/// A world on the Menu scene and a runner printing into a string.
struct Session {
  // Members are destroyed in reverse order, so the runner goes before the stream and the world it
  // was given. Keep it declared last.
  World world;
  std::ostringstream out;
  std::unique_ptr<ScriptRunner> runner;

  // The types are registered and the loader is set before the first load, since the scene is built
  // from those types by that loader. The two statics are reset because they belong to the process
  // and not to the world.
  Session() {
    RegisterPlatformTypes();
    TypeRegistry::Global().Register<Counter>();
    TypeRegistry::Global().Register<Probe>();
    TypeRegistry::Global().Register<Stats>();
    TypeRegistry::Global().Register<Shape>();
    Counter::total = 0;
    Stats::runs = 4;
    world.SetSceneLoader([](World&, const std::string& n) { return BuildScene(n); });
    // The runner exists before the scene loads. It counts errors logged before a script starts, so
    // one logged between here and the run fails a later `expect no errors`.
    runner = std::make_unique<ScriptRunner>(world, out);
    // EXPECT and not ASSERT, because a fatal GoogleTest assertion returns from the function and
    // cannot be used in a constructor.
    EXPECT_TRUE(world.LoadSceneNow("Menu"));
  }
  // The label "test.fsa" becomes the start of the messages, as in "test.fsa:1:". World and output
  // are kept between calls, so a second run continues from the first and its text is appended.
  int Run(const std::string& script) { return runner->RunText(script, "test.fsa"); }
};

// One row of a table: a script, the status it must return, and a piece of text its output must
// contain.
struct Case {
  const char* script;
  int status;
  const char* fragment;  // must appear in the output ("" : nothing asked)
};

// Plays the rows independently. An empty fragment is found at position 0 of any text, so such a
// row checks the status alone.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Made inside the loop so that prefs, time scale, log and objects changed by one script do not
    // reach the next.
    Session s;
    int status = s.Run(c.script);
    EXPECT_EQ(status, c.status) << "script:\n" << c.script << "\noutput:\n" << s.out.str();
    EXPECT_NE(s.out.str().find(c.fragment), std::string::npos)
        << "script:\n"
        << c.script << "\nwanted in the output: " << c.fragment << "\noutput:\n"
        << s.out.str();
  }
}

// --- Commands that drive the game -------------------------------------------------------------

TEST(ScriptRunner, PressClicksOnlyWhatAPlayerCouldClick) {
  // The two refusals differ in status. Pressing a real button that is hidden or not interactable
  // is something a player could not do, so it gives 1; pressing an object without a Button is a
  // mistake in the script, so it gives 2. The last row shows that switching the panel on is enough
  // to make Close pressable.
  RunCases({
      {"press Canvas/Play\npress Play\nexpect value Counter.count 2", 0, ""},
      {"press Close", 1,
       "test.fsa:1: press Close: a player could not press Canvas/Panel/Close: it is inactive "
       "(its parent Canvas/Panel is off)"},
      {"set value Canvas/Play.interactable false\npress Play", 1, "not interactable"},
      {"press Score", 2, "test.fsa:1: press Score: Canvas/Score has no Button"},
      {"set active Canvas/Panel true\npress Close\nexpect no errors", 0, ""},
  });
}

TEST(ScriptRunner, CallPassesItsArgumentByTheOperationsKind) {
  // The operation's declared parameter decides what is accepted. A whole number such as 3 is fine
  // for the float of SetSpeed, but 1.5 is refused for the int of Add rather than cut to 1. Target
  // and operation are looked up through the class name or the object's name, and a miss lists what
  // does exist.
  RunCases({
      {"call Counter.Add 5\nexpect value Counter.count 5\nexpect value Counter.total 5", 0, ""},
      {"call Manager.SetSpeed 2.5\nexpect value Counter.speed 2.5", 0, ""},
      {"call Manager.SetSpeed 3\nexpect value Manager.speed 3", 0, ""},
      {"call Counter.SetLabel \"hi there\"\nexpect value Counter.label \"hi there\"", 0, ""},
      {"call Counter.Add \"x\"", 2, "Counter.Add takes an int"},
      {"call Counter.Add 1.5", 2, "Counter.Add takes an int"},
      {"call Counter.Add", 2, "Counter.Add takes an int"},
      {"call Counter.StartWait 3", 2, "takes no argument"},
      {"call Counter.Nope", 2, "Counter has no operation Nope (operations: Add,"},
      {"call Canvas/Score.Nope", 2, "no component of Canvas/Score has an operation Nope (components: Text)"},
      // A faulting operation is contained like any callback; the log says so.
      {"call Counter.Fault\nexpect value Counter.count 0\nexpect no errors", 1,
       "expected no errors, found 1 error: \"Manager: Counter.Fault: the counter broke\""},
  });
}

TEST(ScriptRunner, TypeTapTouchReachTheGame) {
  // The contact rows put `advance 0.1` between touch and check because 6 frames give physics a
  // step in which to report. The row without it expects 0 enters.
  RunCases({
      {"type Canvas/Name \"Rob\"\nexpect text Canvas/Name \"Rob\"", 0, ""},
      {"type Name \"Robotron\"\nexpect text Name \"Robo\"", 0, ""},
      {"type Score \"x\"", 2, "Canvas/Score has no InputField"},
      {"tap Player\nexpect value Player.taps 1", 0, ""},
      {"tap Ghost", 1, "a player could not tap Hidden/Ghost: it is inactive (its parent Hidden is off)"},
      {"tap Canvas", 2, "Canvas has no Collider"},
      {"touch Player Zone\nadvance 0.1\nexpect value Zone.enters 1\nexpect value Player.enters 1\n"
       "untouch Player Zone\nadvance 0.1\nexpect value Zone.exits 1",
       0, ""},
      {"touch Player Zone\nexpect value Zone.enters 0", 0, ""},  // contacts wait for a physics step
      {"touch Canvas Zone", 2, "Canvas has no Collider"},
      {"touch Player Player", 0, "warning: touch Player Player: neither collider is a trigger"},
  });
}

TEST(ScriptRunner, SticksAndHeldButtonsDriveTheWidgetsAPlayerCanSee) {
  // A single session for the first part, since held buttons and stick positions must last from one
  // run to the next.
  Session s;
  // The object is called Stick while the script says JoyStick1: the stick command names an input
  // axis, not an object in the scene.
  GameObject& stickObject = s.world.CreateObject("Stick");
  auto& stick = stickObject.AddComponent<Joystick>();
  // Attached so that the test can hide the stick by disabling its picture while the object stays
  // active.
  auto& stickImage = stickObject.AddComponent<Image>();
  auto& gas = s.world.CreateObject("Gas").AddComponent<HoldButton>();
  InputService& input = s.world.GetServices().GetInput();

  // ASSERT, because the checks below make no sense if this script did not run. The stick's value
  // is readable at once, without a frame between.
  ASSERT_EQ(s.Run("stick JoyStick1 0.5 -1\nhold Gas"), 0) << s.out.str();
  EXPECT_EQ(stick.Read(), (Vec2{0.5f, -1}));
  EXPECT_FALSE(gas.IsHeld());  // a held button is seen from the next frame
  ASSERT_EQ(s.Run("frames 1"), 0);
  EXPECT_TRUE(gas.IsHeld());
  // Pressed marks the frame in which the button went down, and held lasts as long as it is down.
  // One frame later the first is false and the second still true.
  EXPECT_TRUE(input.IsButtonPressed("Gas"));
  ASSERT_EQ(s.Run("frames 1"), 0);
  EXPECT_TRUE(gas.IsHeld());
  EXPECT_FALSE(input.IsButtonPressed("Gas"));

  // What the player cannot see drives nothing, whatever the input says.
  stickImage.SetEnabled(false);
  EXPECT_EQ(stick.Read(), (Vec2{}));
  gas.GetGameObject().SetActive(false);
  EXPECT_FALSE(gas.IsHeld());
  stickImage.SetEnabled(true);
  // The axis still holds (0.5, -1) from the first script. Adding the touch gives (1.25, -0.5), and
  // x is clamped to 1.
  stick.touchValue = {0.75f, 0.5f};
  EXPECT_EQ(stick.Read(), (Vec2{1, -0.5f}));  // touch and keys add up, clamped

  // The frame is needed for the release to be seen: held turns false and released turns true
  // within it.
  ASSERT_EQ(s.Run("release Gas\nstick JoyStick1 0 0\nframes 1"), 0);
  EXPECT_FALSE(input.IsButtonHeld("Gas"));
  EXPECT_TRUE(input.IsButtonReleased("Gas"));
  // Reads the axis in the input service. The touch value set above lives in the widget and does
  // not show here.
  EXPECT_EQ(input.GetAxis("JoyStick1"), (Vec2{}));

  RunCases({
      {"stick JoyStick1 1.5 0", 2, "a stick reads -1 to 1 on each axis"},
      {"stick JoyStick1 x 0", 2, "must be a number"},
      {"hold", 2, "hold BUTTON"},
  });
}

TEST(ScriptRunner, ExpectNearMeasuresTheDistance) {
  // The limit is inclusive: 5 away passes with 5 and fails with 4.99. A limit of 0 is allowed and
  // passes at the exact spot, while a negative one is a script error.
  RunCases({
      {"expect near Player 1 2 3 0", 0, ""},  // the player stands at (1, 2, 3)
      {"expect near Player 1 5 7 5", 0, ""},
      {"expect near Player 1 5 7 4.99", 1, "expected within 4.99 of (1, 5, 7), found (1, 2, 3), 5 away"},
      {"expect near Player 0 0 0 -1", 2, "a distance is 0 or more"},
  });
}

TEST(ScriptRunner, AdvanceRunsWholeFramesOfRealTime) {
  // Pairs a script with the number of frames it must play.
  struct Step {
    const char* script;
    uint64_t frames;
  };
  // Time is turned into frames at 60 a second and rounded to the nearest: 0.008 s is 0.48 of a
  // frame and plays none, 0.009 s is 0.54 and plays one. At time scale 0.5 one second still plays
  // 60 frames, because advance counts real time.
  for (const Step& step : std::vector<Step>{{"advance 1.5", 90},
                                            {"advance 0.008", 0},
                                            {"advance 0.009", 1},
                                            {"frames 7", 7},
                                            {"advance 0", 0},
                                            {"set timescale 0.5\nadvance 1", 60}}) {
    Session s;
    // Compared as a difference, so the test does not depend on the count a new session starts
    // from.
    uint64_t before = s.world.GetFrameCount();
    EXPECT_EQ(s.Run(step.script), 0) << step.script << "\n" << s.out.str();
    EXPECT_EQ(s.world.GetFrameCount() - before, step.frames) << step.script;
  }
}

// The two limits are the same length of play: 86400 s at 60 frames a second is 5184000 frames. The
// limit itself is accepted and the next step above it refused. Values such as 1e18 must be turned
// away before they are converted to a frame count.
TEST(ScriptRunner, DurationsPastWhatOneCommandPlaysAreScriptErrors) {
  // A bad line after the last good one shows that every line before it passed the check, without
  // playing 24 hours of frames.
  RunCases({
      {"advance 86400\nbogus", 2, "test.fsa:2: syntax error: unknown command"},
      {"advance 86400.01", 2,
       "test.fsa:1: syntax error: the first argument is 86400.01 s, more than one advance plays (at most 86400 s"},
      {"advance 1e7", 2, "is 1e7 s, more than one advance plays"},
      {"advance 1e18", 2, "is 1e18 s, more than one advance plays"},
      {"frames 5184000\nbogus", 2, "test.fsa:2: syntax error"},
      {"frames 5184001", 2, "is 5184001 frames, more than one frames command plays (at most 5184000"},
      {"frames 10000000000", 2, "more than one frames command plays"},
      {"set timescale 100\nexpect timescale 100", 0, ""},
      {"set timescale 100.5", 2, "must be a time scale from 0 to 100"},
  });
}

// A float ends near 3.4e38, so 1e39 and 1e300 are refused before anything is stored. A scene index
// too large for an int is handled differently: `expect scene` reports a plain mismatch with status
// 1, and `load` fails as it does for any scene that is not there.
TEST(ScriptRunner, NumbersPastTheirFieldsRangeAreRefused) {
  RunCases({
      {"set pref Big 1e300", 2, "the second argument does not fit a float"},
      {"call Manager.SetSpeed 1e300", 2, "Counter.SetSpeed takes a number (within the range of a float)"},
      {"expect position Player 1 2 1e39", 2, "the fourth argument is past the range of a float"},
      {"expect scene 99999999999", 1, "expected index 99999999999, found \"Menu\" (index 0)"},
      {"load 99999999999", 2, "the scene did not load (still \"Menu\")"},
  });
}

// A wait begun between two frames must not gain or lose one. 1.4833 s rounds to 89 frames, where
// the flag is still false, and the next frame sets it. The row that first plays 10 frames shows
// that the starting moment does not matter. At scale 0.5, 1.5 s of frames covers 0.75 s of the
// wait, so a second advance is needed.
TEST(ScriptRunner, WaitsStartedBetweenFramesEndExactlyOnTime) {
  RunCases({
      {"press Wait\nadvance 1.5\nexpect value Counter.flag true", 0, ""},
      {"press Wait\nadvance 1.4833\nexpect value Counter.flag false\nframes 1\nexpect value Counter.flag true", 0, ""},
      {"frames 10\ncall Counter.StartWait\nadvance 1.5\nexpect value Counter.flag true", 0, ""},
      // The time scale applies to the wait, not to the frames.
      {"set timescale 0.5\ncall Counter.StartWait\nadvance 1.5\nexpect value Counter.flag false\n"
       "advance 1.5\nexpect value Counter.flag true",
       0, ""},
  });
}

// A failed load gives 2 and repeats the loader's reason, while being in the wrong scene gives 1.
// Loading Menu from Menu counts as a success, so the check cannot rest on the scene's name having
// changed.
TEST(ScriptRunner, LoadRunsAFrameAndFailsWhenTheSceneStays) {
  RunCases({
      {"load Level\nexpect scene Level\nexpect scene 1\nexpect exists Gate\nexpect no object Canvas", 0, ""},
      {"load 1\nexpect scene Level", 0, ""},
      {"load Menu\nexpect scene Menu\nexpect text Score \"0\"", 0, ""},  // a reload
      {"load Broken", 2, "test.fsa:1: load Broken: the scene did not load (still \"Menu\"): scene \"Broken\""},
      {"expect scene Level", 1, "expected \"Level\", found \"Menu\" (index 0)"},
      {"expect scene 1", 1, "expected index 1, found \"Menu\" (index 0)"},
  });
}

// --- Expectations -----------------------------------------------------------------------------

TEST(ScriptRunner, PrefsCompareTypeAndValue) {
  // The kind of value is part of the comparison: an int 1 does not match 1.0, nor a text "1" the
  // number 1. Floats are given some room: 0.5004 matches a stored 0.5 and 0.502 does not.
  // 3000000000 is refused because a 32-bit int ends at 2147483647.
  RunCases({
      {"set pref Coins 12\nexpect pref Coins 12", 0, ""},
      {"set pref Volume 0.5\nexpect pref Volume 0.5004", 0, ""},
      {"set pref Volume 0.5\nexpect pref Volume 0.502", 1, "expected 0.502, found 0.5"},
      {"set pref Name \"Robo \\\"X\\\"\"\nexpect pref Name \"Robo \\\"X\\\"\"", 0, ""},
      {"set pref A 1\nexpect pref A 1.0", 1, "expected 1.0, found 1 (an int, not a float)"},
      {"set pref A \"1\"\nexpect pref A 1", 1, "expected 1, found \"1\" (a text, not an int)"},
      {"expect pref Missing 1", 1, "test.fsa:1: expect pref Missing 1: expected 1, found no value"},
      {"expect no pref Missing", 0, ""},
      {"set pref K \"v\"\nexpect no pref K", 1, "expected no value, found \"v\""},
      {"set pref Coins 3\nset pref \"Odd key\" 1.25\ndump prefs", 0,
       "prefs (2 keys):\n  Coins = 3\n  Odd key = 1.25\n"},
      {"set pref Big 3000000000", 2, "does not fit an int"},
  });
}

TEST(ScriptRunner, ObjectExpectations) {
  // Close is checked with the panel off, on and off again, because its own flag stays on
  // throughout. Positions are world positions with a small tolerance: 3.0009 matches 3 and 3.01
  // does not. The last row has to play a frame between destroying the panel and expecting it gone.
  RunCases({
      {"expect inactive Canvas/Panel/Close\nexpect active Canvas/Score", 0, ""},
      {"expect active Close", 1, "expected active, found inactive (its parent Canvas/Panel is off)"},
      {"expect active Canvas/Panel", 1, "found inactive (its own flag is off)"},
      {"expect inactive Score", 1, "expected inactive, found active"},
      {"set active Canvas/Panel true\nexpect active Close\nset active Panel false\nexpect inactive Close", 0, ""},
      {"expect text Score \"5\"", 1, "test.fsa:1: expect text Score \"5\": expected \"5\", found \"0\""},
      {"expect text Canvas \"5\"", 2, "Canvas has no Text or InputField"},
      {"expect position Player 1 2 3\nexpect position Icon1/Frame 10 1 0", 0, ""},
      {"expect position Player 1 2 3.0009", 0, ""},
      {"expect position Player 1 2 3.01", 1, "expected (1, 2, 3.01), found (1, 2, 3)"},
      {"expect tag Player \"Player\"\nexpect tag Zone Untagged", 0, ""},
      {"expect tag Player \"Enemy\"", 1, "expected \"Enemy\", found \"Player\""},
      {"expect timescale 1\nset timescale 0.25\nexpect timescale 0.25", 0, ""},
      {"set timescale 0.25\nexpect timescale 1", 1, "expected 1, found 0.25"},
      {"expect exists Canvas/Dup\nexpect no object Canvas/Nothing\nexpect no object Nowhere", 0, ""},
      {"expect exists Canvas/Nothing", 1, "expected an object, found none (Canvas has no child named \"Nothing\""},
      {"expect no object Score", 1, "expected no object, found Canvas/Score"},
      {"call Counter.DestroyPanel\nexpect exists Canvas/Panel\nframes 1\nexpect no object Canvas/Panel\n"
       "expect value Counter.panel none",
       0, ""},
  });
}

TEST(ScriptRunner, ValuesOfFieldsAndStatics) {
  // How the expected value is written decides how it is read. A quoted word is a text, so "0" does
  // not match the int 0, while a bare word names an object and makes sense only for a reference.
  // Lists are compared by an entry or by their count, not as a whole.
  RunCases({
      {"expect value Counter.count 0\nexpect value Counter.speed 1.5\nexpect value Counter.label \"start\"\n"
       "expect value Counter.flag false\nexpect value Counter.offset 1 2 3",
       0, ""},
      {"expect value Counter.speed 1.5009", 0, ""},
      {"expect value Counter.speed 1.51", 1, "expected 1.51, found 1.5"},
      {"expect value Counter.label \"other\"", 1, "expected \"other\", found \"start\""},
      {"expect value Counter.flag true", 1, "expected true, found false"},
      {"expect value Counter.count \"0\"", 1, "expected \"0\", found 0"},
      {"expect value Counter.offset 1 2 4", 1, "expected (1, 2, 4), found (1, 2, 3)"},
      // References compare the object referred to.
      {"expect value Counter.panel Canvas/Panel\nexpect value Counter.empty none\n"
       "expect value Counter.scoreText Score\nexpect value Counter.icons[1] Icons/Icon1",
       0, ""},
      {"expect value Counter.panel Canvas", 1, "expected Canvas, found Canvas/Panel"},
      {"expect value Counter.empty Canvas", 1, "expected Canvas, found none"},
      {"expect value Counter.panel none", 1, "expected none, found Canvas/Panel"},
      {"expect value Counter.count Canvas", 2, "is not a number, a quoted text, true/false or none"},
      {"expect value Counter.icons 2", 2, "the field is a list"},
      {"expect count Counter.icons 2\nexpect count Counter.icons 3", 1, "expected 3 entries, found 2"},
      // A field looked up on an object's components; a field of a widget.
      {"expect value Canvas/Score.text \"0\"\nexpect value Name.characterLimit 4", 0, ""},
      {"expect value Canvas/Score.nope 1", 2, "no component of Canvas/Score has a field nope (components: Text)"},
      {"expect value Counter.nope 1", 2, "Counter has no field nope (fields: count, speed,"},
      // Statics need no instance.
      {"expect value Stats.runs 4\ncall Counter.Add 2\nexpect value Counter.total 2", 0, ""},
      {"expect value Stats.runs 5", 1, "expected 5, found 4"},
      // Writing through the reflection.
      {"set value Counter.count 7\nexpect value Counter.count 7\nset value Stats.runs 9\nexpect value Stats.runs 9", 0,
       ""},
      {"set value Counter.panel Score\nexpect value Counter.panel Canvas/Score\n"
       "set value Counter.icons[0] Zone\nexpect value Counter.icons[0] Zone\nexpect count Counter.icons 2",
       0, ""},
      {"set value Counter.count \"x\"", 2, "expects a whole number"},
      {"set value Counter.scoreText Canvas", 2, "object Canvas has no Text"},
  });
}

TEST(ScriptRunner, VectorsRotationsColoursEnumsAssetsAndNestedLists) {
  // Three numbers for a rotation are angles in degrees and four are a quaternion, whose length
  // does not matter: 0 2 0 2 is the same turn as 0 0.7071068 0 0.7071068, and so is its negative.
  // Four zeros have no direction to scale up and are refused. For colours 1/255 is about 0.0039,
  // so green 0.503 matches 0.5 and 0.505 does not. A colour without alpha is compared as if alpha
  // were 1.
  RunCases({
      {"expect value Shape.size 4 5\nset value Shape.size 1.5 -2\nexpect value Shape.size 1.5 -2", 0, ""},
      {"expect value Shape.size 4 5.01", 1, "expected (4, 5.01), found (4, 5)"},
      {"expect value Shape.size 4 5 0", 1, "expected (4, 5, 0), found (4, 5)"},
      // Rotations compare by the angle between them, within 0.01 degrees; turn is a 90 degree yaw.
      {"expect value Shape.turn 0 90 0\nexpect value Shape.turn 0 90.009 0\nexpect value Shape.turn 0 -270 0\n"
       "expect value Shape.turn 180 -90 180",
       0, ""},
      {"expect value Shape.turn 0 90.02 0", 1,
       "expected rotation (0, 90.02, 0), found rotation (0, 90, 0) (0.02° apart)"},
      {"expect value Shape.turn 0 0.7071068 0 0.7071068\nexpect value Shape.turn 0 -0.7071068 0 -0.7071068\n"
       "expect value Shape.turn 0 2 0 2",
       0, ""},
      {"expect value Shape.turn 0 0 0 1", 1, "found rotation (0, 90, 0) (90° apart)"},
      {"expect value Shape.turn 0 0 0 0", 2, "is no rotation"},
      {"set value Shape.turn 30 45 60\nexpect value Shape.turn 30 45 60\nexpect value Shape.turn 30.005 45 60", 0, ""},
      {"set value Shape.turn 10 20 30\nexpect value Shape.turn 10 20 30.02", 1, "° apart)"},
      // Colours, channel by channel within 1/255.
      {"expect value Shape.tint \"#ff8000\"\nexpect value Shape.tint \"#FF8000FF\"\nexpect value Shape.tint 1 0.5 0\n"
       "expect value Shape.tint 1 0.5 0 1\nexpect value Shape.tint 1 0.503 0 1",
       0, ""},
      {"expect value Shape.tint \"#ff8200\"", 1, "expected \"#ff8200\", found #ff8000ff"},
      {"expect value Shape.tint 1 0.505 0", 1, "expected (1, 0.505, 0), found #ff8000ff"},
      {"expect value Shape.tint 1 0.5 0 0.5", 1, "found #ff8000ff"},
      {"set value Shape.tint \"#00ff0080\"\nexpect value Shape.tint 0 1 0 0.502", 0, ""},
      {"set value Shape.tint 0.2 0.4 0.6 0.8\nexpect value Shape.tint \"#336699cc\"", 0, ""},
      {"set value Shape.tint 0.2 0.4 1.5", 2, "Shape.tint: "},
      {"set value Shape.turn 0 0.7071068 0 0.7071068\nexpect value Shape.turn 0 90 0", 0, ""},
      {"expect value Shape.tint \"orange\"", 2, "the field holds a colour: write \"#rrggbb\""},
      // An enum by its name, bare or quoted; a content file by its path.
      {"expect value Shape.mode Drive\nexpect value Shape.mode \"Drive\"\nset value Shape.mode Walk\n"
       "expect value Shape.mode Walk",
       0, ""},
      {"expect value Shape.mode Walk", 1, "expected Walk, found \"Drive\""},
      {"set value Shape.mode Fly", 2, "Shape.mode: unknown name \"Fly\" (expects one of Walk, Drive)"},
      {"set value Shape.mode 1\nexpect value Shape.mode Drive", 0, ""},
      {"set value Shape.icon \"pictures/star.wav\"", 2, "Shape.icon: "},
      {"set value Shape.icon \"../secrets.png\"", 2, "Shape.icon: "},
      {"expect value Shape.icon \"pictures/star.png\"\nset value Shape.icon \"pictures/moon.png\"\n"
       "expect value Shape.icon \"pictures/moon.png\"\nexpect value Shape.noIcon none",
       0, ""},
      {"expect value Shape.icon \"pictures/sun.png\"", 1, "expected \"pictures/sun.png\", found \"pictures/star.png\""},
      {"expect value Shape.icon none", 1, "expected none, found \"pictures/star.png\""},
      // Entries of a list of lists.
      {"expect value Shape.grid[1][2] 5\nset value Shape.grid[0][1] 9\nexpect value Shape.grid[0][1] 9\n"
       "expect value Shape.grid[1][0] 3\nexpect count Shape.grid[1] 3\nexpect count Shape.grid 2",
       0, ""},
      {"expect value Shape.grid[1][3] 0", 2, "Shape.grid[1][3] is past the end of the list (3 entries)"},
      {"set value Shape.grid[2][0] 1", 2, "Shape.grid[2] is past the end of the list (2 entries)"},
      {"expect value Shape.grid[0][0][0] 0", 2, "Shape.grid[0][0] is not a list"},
      {"expect value Shape.grid[1]x 0", 2, "bad list index in \"grid[1]x\""},
      {"expect value Shape.grid[1] 3", 2, "the field is a list"},
      // A whole-number field refuses what no whole number holds, before the write.
      {"set value Counter.count 1e30", 2, "Counter.count: 1e+30 does not fit a whole number"},
  });
}

TEST(ScriptRunner, DumpTreeShowsFieldsReadably) {
  Session s;
  EXPECT_EQ(s.Run("dump tree Icons"), 0);
  const std::string out = s.out.str();
  // The fragment is one unbroken piece from the object's line to its first child, so an extra,
  // lost or reordered field fails the test.
  for (const char* fragment :
       {"Icons  at (10, 0, 0)  [Shape]\n  - Shape.size = (4, 5)\n  - Shape.turn = rotation (0, 90, 0)\n"
        "  - Shape.tint = #ff8000ff\n  - Shape.mode = \"Drive\"\n  - Shape.icon = \"pictures/star.png\"\n"
        "  - Shape.noIcon = none\n  - Shape.grid = [[1, 2], [3, 4, 5]]\n  Icon0  at (10, 0, 0)\n"}) {
    EXPECT_NE(out.find(fragment), std::string::npos) << fragment << "\nin:\n" << out;
  }
}

TEST(ScriptRunner, LogExpectations) {
  // Log texts are matched by any part of the line. Clearing the log forgets the errors as well as
  // the lines, so a fault before `clear log` no longer fails `expect no errors`.
  RunCases({
      {"call Counter.Shout\nexpect log \"shouted\"\nexpect no errors", 0, ""},
      {"expect log \"shouted\"", 1, "expected a log line containing \"shouted\""},
      {"call Counter.Shout\nclear log\nexpect log \"shouted\"", 1, "expected a log line containing \"shouted\""},
      {"call Counter.Fault\nclear log\nexpect no errors", 0, ""},
      {"call Counter.Shout\nexpect no log \"shout\"", 1,
       "expected no log line containing \"shout\", found "
       "\"the counter shouted\""},
      {"load Broken", 2, ""},
  });
}

TEST(ScriptRunner, ErrorsLoggedBeforeTheScriptCountForNoErrors) {
  Session s;
  // Logged after the session is built and before the script begins, the moment that a count
  // started by RunText would miss.
  Log::Error("while the scene loaded");
  EXPECT_EQ(s.Run("expect no errors"), 1) << s.out.str();
}

// --- Object forms -----------------------------------------------------------------------------

TEST(ScriptRunner, ObjectFormsResolve) {
  // A path may begin with a root, a root number, a slash, a class name or a reference field, and
  // goes on by child name or #number. Inactive objects are found like others. When a bare name
  // fits several objects, the command fails with their paths instead of taking the first.
  RunCases({
      {"expect text Canvas/Score \"0\"\nexpect text Score \"0\"\nexpect text Canvas/#0 \"0\"\n"
       "expect text #0/#0 \"0\"\nexpect text /Canvas/Score \"0\"",
       0, ""},
      {"expect active Counter\nexpect position Icons/Icon1 10 0 0", 0, ""},  // a class stands for its object
      {"expect inactive Counter.panel\nexpect active Counter.icons[0]\nexpect position Counter.icons[1] 10 0 0", 0, ""},
      {"expect active Counter.icons[1]/#0\nexpect inactive Counter.icons[1]/#1\n"
       "expect position Counter.icons[1]/Frame 10 1 0",
       0, ""},
      {"expect inactive Counter.panel/Close", 0, ""},
      {"expect exists Panel/Close", 0, ""},  // a first step that is no root: a unique name anywhere
      {"expect active Lock", 2, "2 objects are named \"Lock\": Icons/Icon0/Lock, Icons/Icon1/Lock"},
      {"expect active Canvas/Dup", 2, "Canvas has 2 children named \"Dup\" (#4, #5)"},
      {"expect active Canvas/#9", 2, "Canvas has no child #9 (7 children)"},
      {"expect active #9", 2, "there is no root object #9 (6 roots)"},
      {"expect active Nowhere", 2, "test.fsa:1: expect active Nowhere: no object is named \"Nowhere\""},
      {"expect active Canvas/Nothing", 2, "Canvas has no child named \"Nothing\" (children: Score, Play, Panel"},
      {"expect active Counter.icons[5]", 2, "Counter.icons[5] is past the end of the list (2 entries)"},
      {"expect active Counter.icons", 2, "Counter.icons is a list: name an entry, Counter.icons[0]"},
      {"expect active Counter.count", 2, "Counter.count holds 0, not an object reference"},
      {"expect active Counter.empty", 2, "Counter.empty holds no object"},
      {"expect active Counter.nope", 2, "Counter has no field nope"},
      {"expect value Probe.taps 0", 2, "2 behaviours of class Probe are in the scene, on Player, Zone"},
      {"expect active Stats.runs", 2, "Stats.runs holds 4, not an object reference"},
      {"expect active Canvas//Score", 2, "an empty step"},
  });
}

TEST(ScriptRunner, AmbiguousNamesListFormsThatResolve) {
  Session s;
  // A root and a deeper object share a name: the listing must name each one usably.
  s.world.CreateObject("Score");
  // A bare name does not prefer the root: with Canvas/Score and the new root both present it is
  // ambiguous. The leading slash in /Score is what ties the name to the roots.
  EXPECT_EQ(s.Run("expect active Score"), 2);
  EXPECT_NE(s.out.str().find("2 objects are named \"Score\": Canvas/Score, /Score"), std::string::npos) << s.out.str();
  // A second runner on the same world with a stream of its own, so that the failure above is not
  // mixed into this output. It confirms that both listed forms can be used as they are printed.
  std::ostringstream again;
  ScriptRunner runner(s.world, again);
  EXPECT_EQ(runner.RunText("expect text Canvas/Score \"0\"\nexpect exists /Score\nexpect no object /Nothing", "x"), 0)
      << again.str();
}

// --- Syntax and reporting ---------------------------------------------------------------------

TEST(ScriptRunner, SyntaxErrorsNameTheLineAndRunNothing) {
  // The script is checked as a whole before its first command, so an error on the second line is
  // reported without the first having run. Argument counts and kinds belong to this check and
  // bring the command's usage into the message. Quotes matter even for the command word: a quoted
  // "load" is not the command.
  RunCases({
      {"echo \"first\"\nadvnce 2", 2, "test.fsa:2: syntax error: unknown command \"advnce\""},
      {"expect colour Score", 2, "unknown command \"expect colour\" (known: expect pref,"},
      {"frames 1\necho \"abc", 2, "test.fsa:2: syntax error: a quoted text is not closed"},
      {"echo \"a\\tb\"", 2, "unknown escape \\t"},
      {"advance fast", 2, "test.fsa:1: syntax error: the first argument must be a number"},
      {"advance -1", 2, "must be a number, 0 or more"},
      {"frames 1.5", 2, "must be a whole number"},
      {"frames 1 2", 2, "too many arguments: 2 (usage: frames N)"},
      {"press", 2, "press needs more arguments (usage: press OBJECT)"},
      {"expect text Score 0", 2, "the second argument must be a quoted text"},
      {"set active Score maybe", 2, "must be true or false"},
      {"expect value Counter.offset 1 2 3 4 5", 2, "the value is one word, or 2 to 4 numbers"},
      {"expect value Counter.offset 1 x 3", 2, "a value of several words is 2 to 4 numbers, and \"x\" is not one"},
      {"echo hi\"there\"", 2, "a quote inside the word"},
      {"\"load\" Menu", 2, "unknown command"},
  });
  // Checks the same rule by its effect: had the echo run, its text would stand in the output
  // before the error.
  Session s;
  EXPECT_EQ(s.Run("echo \"first\"\nbogus"), 2);
  EXPECT_EQ(s.out.str().find("first\n"), std::string::npos) << "a script with a syntax error ran: " << s.out.str();
}

TEST(ScriptRunner, MessagesCiteAtMostAFewHundredBytesOfInput) {
  const std::string longName(5000, 'x');
  // Holds std::string where Case holds pointers, because these texts are put together at run time
  // and a pointer into a temporary would dangle.
  struct Cited {
    std::string script;
    int status;
    std::string fragment;
  };
  // A citation stops after 200 bytes and then gives the full length. In the row with "bogus" the 5
  // letters count too, leaving 195 of the x's, and the length is 5005. Two long texts can look the
  // same once cut, so the message also gives the first byte where they differ: 5000 when one has
  // an extra y at the end.
  const std::vector<Cited> cases = {
      {"press " + longName, 2, "no object is named \"" + std::string(200, 'x') + "\"... (5000 bytes)"},
      {"expect text Score \"" + longName + "\"", 1,
       "expected \"" + std::string(200, 'x') + "\"... (5000 bytes), found \"0\" (they differ from byte 0)"},
      {"set value Score.text \"" + longName + "\"\nexpect text Score \"" + longName + "y\"", 1,
       "... (5001 bytes), found \"" + std::string(200, 'x') + "\"... (5000 bytes) (they differ from byte 5000)"},
      {"frames 1 " + longName, 2, "too many arguments: " + std::string(200, 'x') + "... (5000 bytes)"},
      {"bogus" + longName, 2, "unknown command \"bogus" + std::string(195, 'x') + "\"... (5005 bytes)"},
      {"expect value Counter." + longName + " 1", 2, "Counter has no field " + std::string(200, 'x') + "..."},
      // Control bytes are shown, not sent to the terminal.
      {"expect text Score \"\x1b[31m\"", 1, "expected \"\\x1b[31m\", found \"0\""},
  };
  for (const Cited& c : cases) {
    Session s;
    // The test shortens its own failure text as well, since the scripts here run to thousands of
    // bytes.
    EXPECT_EQ(s.Run(c.script), c.status) << s.out.str().substr(0, 600);
    const std::string out = s.out.str();
    EXPECT_NE(out.find(c.fragment), std::string::npos) << c.fragment.substr(0, 80) << "\nin:\n" << out.substr(0, 1200);
    // The line as written is cut too: each output line stays short.
    std::istringstream lines(out);
    // The bound of 1000 leaves room for several citations of 200 bytes with the words around them,
    // and is far below the 5000 bytes that went in.
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 1000u) << line.substr(0, 120);
  }
}

TEST(ScriptRunner, CommentsBlankLinesAndQuotes) {
  // A # opens a comment when it starts a word outside quotes, so Canvas/#0 keeps its step and the
  // text in the echo keeps its #. A script with no commands passes.
  RunCases({
      {"# a session\n\n   \nframes 1   # trailing words\nexpect text Canvas/#0 \"0\" # #0 is a path step\r\n", 0, ""},
      {"echo \"hello \\\"you\\\" \\\\ # not a comment\"", 0, "hello \"you\" \\ # not a comment\n"},
      {"", 0, ""},
      {"expect text \"Score\" \"0\"", 0, ""},
  });
}

TEST(ScriptRunner, StopsAtTheFirstFailedExpect) {
  Session s;
  int status = s.Run("frames 1\n\nexpect text Score \"9\"\necho \"after\"\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(s.out.str(), "test.fsa:3: expect text Score \"9\": expected \"9\", found \"0\"\n");
}

TEST(ScriptRunner, DefaultOutputIsEchoesDumpsAndFailures) {
  Session s;
  EXPECT_EQ(s.Run("frames 2\nset pref A 1\necho \"one\"\nexpect pref A 1\necho \"two\""), 0);
  // Compared in full, because the point is what is absent: successful commands print nothing of
  // their own.
  EXPECT_EQ(s.out.str(), "one\ntwo\n");
}

TEST(ScriptRunner, TracePrintsEachCommandWithItsResult) {
  Session s;
  // Must be set before the run, since the trace is printed while the commands are played.
  s.runner->SetTrace(true);
  EXPECT_EQ(s.Run("advance 1.5\nset pref Coins 3\npress Play\necho \"hi\"\nexpect value Counter.count 1"), 0);
  const std::string out = s.out.str();
  // Trace lines are indented and end in the command's result, and a closing line sums up the run:
  // 5 commands, and 1.5 s played as 90 frames.
  for (const char* fragment :
       {"  advance 1.5  -> t=1.500\n", "  set pref Coins 3  -> Coins = 3\n", "  press Play  -> clicked, 1 call\n",
        "hi\n", "  expect value Counter.count 1  -> ok\n", "test.fsa: passed, 5 commands, t=1.500, frame 90\n"}) {
    EXPECT_NE(out.find(fragment), std::string::npos) << fragment << "\nin:\n" << out;
  }
  EXPECT_EQ(out.find("  echo"), std::string::npos) << "an echo prints its text, not a trace line";
}

TEST(ScriptRunner, DumpTreeShowsFlagsTagsPositionsAndComponents) {
  Session s;
  EXPECT_EQ(s.Run("dump tree"), 0);
  const std::string out = s.out.str();
  // The word after a name tells why an object is off: "inactive" for its own flag, "inactive
  // (parent)" when an object above it is off. Canvas has no tag part in its line because it was
  // given no tag.
  for (const char* fragment :
       {"scene \"Menu\" (index 0), t=0.000, frame 0:\n", "Canvas  at (0, 0, 0)\n", "  Score  at (0, 0, 0)  [Text]\n",
        "  Panel  inactive  at (0, 0, 0)\n", "    Close  inactive (parent)  at (0, 0, 0)  [Button]\n",
        "Player  tag \"Player\"  at (1, 2, 3)  [Collider, Rigidbody, Probe]\n", "    Frame  at (10, 1, 0)\n"}) {
    EXPECT_NE(out.find(fragment), std::string::npos) << fragment << "\nin:\n" << out;
  }
  // A new session, since the first one's stream already holds the whole tree. The output for a
  // part of the tree starts at the named object without indentation or a scene line, and still
  // gives world positions.
  Session sub;
  EXPECT_EQ(sub.Run("dump tree Icons/Icon1"), 0);
  EXPECT_EQ(sub.out.str(), "Icon1  at (10, 0, 0)\n  Frame  at (10, 1, 0)\n  Lock  inactive  at (10, 0, 0)\n");
}

TEST(ScriptRunner, RunFileLabelsMessagesWithThePath) {
  // The process id in the folder name keeps test programs running at the same time from sharing
  // files.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("runner-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "session.fsa").string();
  // The unnamed stream is destroyed at the end of the statement, which writes and closes the file
  // before the runner opens it.
  std::ofstream(path) << "frames 1\nexpect text Score \"1\"\n";
  Session s;
  // Calls the runner directly, because Session::Run passes a text with a fixed label and this test
  // is about the label taken from the path.
  EXPECT_EQ(s.runner->RunFile(path), 1);
  EXPECT_NE(s.out.str().find(path + ":2: expect text Score \"1\""), std::string::npos) << s.out.str();

  std::filesystem::remove_all(dir);
}

TEST(ScriptRunner, OnlyARegularFileOfSaneSizeIsReadAsAScript) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "folder.fsa");
  // Opening a pipe for reading blocks until something writes to it, and nothing does here. The
  // runner has to look at the kind of file first, or this test would hang.
  ASSERT_EQ(::mkfifo((dir / "pipe.fsa").c_str(), 0600), 0);
  // Sparse: 16 MiB and one byte, without writing them.
  std::filesystem::path big = dir / "big.fsa";
  std::ofstream(big) << "frames 1\n";
  // 16 MiB is 16777216 bytes, so the file is one byte over the limit, and the message quotes
  // 16777217.
  std::filesystem::resize_file(big, (std::uintmax_t{16} << 20) + 1);
  std::filesystem::path atCap = dir / "cap.fsa";
  {
    // "frames 1" with its line end is 9 bytes, and the rest is filled with empty lines up to
    // exactly 16 MiB. Binary mode keeps one byte per line end, and the enclosing block closes the
    // stream before the size is measured.
    std::ofstream out(atCap, std::ios::binary);
    out << "frames 1\n" << std::string((std::size_t{16} << 20) - 9, '\n');
  }
  ASSERT_EQ(std::filesystem::file_size(atCap), std::uintmax_t{16} << 20);

  // Pairs a path with the status and message wanted from reading it.
  struct File {
    std::string path;
    int status;
    std::string fragment;
  };
  // A missing or unsuitable file gives 2, like a script that cannot be understood. /dev/zero has
  // no end, so a reader that did not check the kind would not finish. The file at the limit must
  // pass, which shows that the limit is inclusive.
  const std::vector<File> files = {
      {(dir / "folder.fsa").string(), 2, "folder.fsa: cannot read the script: it is a directory"},
      {(dir / "pipe.fsa").string(), 2, "pipe.fsa: cannot read the script: it is a named pipe, not a regular file"},
      {"/dev/zero", 2, "/dev/zero: cannot read the script: it is a character device, not a regular file"},
      {big.string(), 2, "big.fsa: cannot read the script: it holds 16777217 bytes, more than a script may (16 MiB)"},
      {atCap.string(), 0, ""},
      {(dir / "nothing.fsa").string(), 2, "nothing.fsa: cannot read the script: there is no such file"},
  };
  for (const File& f : files) {
    Session s;
    EXPECT_EQ(s.runner->RunFile(f.path), f.status) << f.path << "\n" << s.out.str();
    EXPECT_NE(s.out.str().find(f.fragment), std::string::npos) << f.fragment << "\nin:\n" << s.out.str();
  }
  std::filesystem::remove_all(dir);
}

// Keys and clicks go through a window's devices; headless there are none to send them.
TEST(ScriptRunnerDevices, KeysAndClicksNeedAWindow) {
  // The click on NoSuchThing shows the order of checks: the object is looked up first, so a wrong
  // name is reported even without a window. The bare key fails earlier still, at the syntax check.
  // In the last row the first seed is accepted and the negative one causes the error.
  RunCases({
      {"key W\n", kScriptError, "keys and clicks need a window"},
      {"key down Space\n", kScriptError, "keys and clicks need a window"},
      {"click Play\n", kScriptError, "keys and clicks need a window"},
      {"click NoSuchThing\n", kScriptError, "no object is named \"NoSuchThing\""},
      {"key\n", kScriptError, "syntax error"},
      {"set seed 12\nset seed -1\n", kScriptError, "must be a whole number"},
  });
}

}  // namespace
}  // namespace engine
