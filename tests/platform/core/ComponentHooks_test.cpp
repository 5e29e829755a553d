// Backend hooks: a backend registered for a component type hears of each such component (derived
// types included) entering the world, being switched on and off, and going, beside the
// component's own callbacks.

#include <string>
#include <vector>

#include "tests/platform/core/FrameJournal.h"

namespace engine::frametest {
namespace {

using Lines = std::vector<std::string>;
using ComponentHooksTest = FrameTest;

// A collider of a derived type that writes its own callbacks down too.
class NoisyCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "NoisyCollider";
  void OnCreated() override { Note(GetGameObject().GetName() + ".Created"); }
  void OnEnabled() override { Note(GetGameObject().GetName() + ".Enabled"); }
  void OnDisabled() override { Note(GetGameObject().GetName() + ".Disabled"); }
  void OnDestroyed() override { Note(GetGameObject().GetName() + ".Destroyed"); }
};

// The braces fill ComponentHooks by position, so the order must stay added, enabled, disabled,
// destroyed. Each hook holds its own copy of the backend name, since the world calls it after this
// function has returned.
ComponentHooks JournalHooks(const std::string& backend) {
  auto say = [backend](const char* moment) {
    return [backend, moment](Component& c) { Note(backend + " " + moment + " " + c.GetGameObject().GetPath()); };
  };
  return {say("added"), say("enabled"), say("disabled"), say("destroyed")};
}

// The backend's moments enclose the component's own: added and enabled come before OnCreated and
// OnEnabled, disabled and destroyed after OnDisabled and OnDestroyed.
TEST_F(ComponentHooksTest, ABackendHearsEachMomentOfItsTypeBesideTheComponentsOwnCallbacks) {
  world().AddComponentHooks<Collider>(JournalHooks("physics"));
  GameObject& box = world().CreateObject("Box");
  Recorder& other = box.AddComponent<Recorder>();  // not a collider: unheard
  other.label = "Rec";
  other.mute = {"FixedUpdate", "Update", "AnimationStep", "LateUpdate", "GUI", "Start"};
  // Drops the recorder's own Created and Enabled lines, so the next Take holds just the
  // collider's.
  Take();
  auto& collider = box.AddComponent<NoisyCollider>();
  EXPECT_EQ(Take(), (Lines{"0 physics added Box", "0 Box.Created", "0 physics enabled Box", "0 Box.Enabled"}));

  struct Step {
    const char* name;
    std::function<void()> act;
    Lines heard;
  };
  // The rows share one box and run in order, each starting from the state the last one left. The
  // final row destroys the box, so no row can follow it.
  const std::vector<Step> steps = {
      {"disabled", [&] { collider.SetEnabled(false); }, {"0 Box.Disabled", "0 physics disabled Box"}},
      {"disabled again", [&] { collider.SetEnabled(false); }, {}},
      {"enabled", [&] { collider.SetEnabled(true); }, {"0 physics enabled Box", "0 Box.Enabled"}},
      {"object deactivated",
       [&] { box.SetActive(false); },
       {"0 Rec.Disabled", "0 Box.Disabled", "0 physics disabled Box"}},
      {"object activated", [&] { box.SetActive(true); }, {"0 Rec.Enabled", "0 physics enabled Box", "0 Box.Enabled"}},
      {"destroyed",
       [&] {
         world().Destroy(box);
         // Destroy leaves the teardown to the next frame, hence the prefix 1. Both components are
         // disabled before the first is destroyed.
         Run(1);
       },
       {"1 Rec.Disabled", "1 Box.Disabled", "1 physics disabled Box", "1 Rec.Destroyed", "1 Box.Destroyed",
        "1 physics destroyed Box"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_EQ(Take(), s.heard);
  }
}

TEST_F(ComponentHooksTest, OnlyComponentsThatEnterTheWorldAreHeardAndABackendSeesOnlyItsType) {
  world().AddComponentHooks<Collider>(JournalHooks("physics"));
  world().AddComponentHooks<Rigidbody>(JournalHooks("bodies"));
  // Built inactive: nothing until it first becomes active.
  auto crate = GameObject::CreateDetached("Crate");
  crate->SetActive(false);
  crate->AddComponent<Collider>();
  crate->CreateChild("Wheel").AddComponent<Rigidbody>();
  GameObject& c = world().Adopt(std::move(crate));
  GameObject& never = world().CreateObject("Never");
  never.SetActive(false);
  never.AddComponent<Collider>();
  EXPECT_TRUE(Take().empty());
  // Activation takes the parent first and finishes added and enabled for one component before the
  // next: Crate's collider, then the wheel's body.
  c.SetActive(true);
  EXPECT_EQ(Take(), (Lines{"0 physics added Crate", "0 physics enabled Crate", "0 bodies added Crate/Wheel",
                           "0 bodies enabled Crate/Wheel"}));
  // A component destroyed alone; an object that was never active goes unheard.
  world().Destroy(*c.FindComponent<Collider>());
  world().Destroy(never);
  Run(1);
  EXPECT_EQ(Take(), (Lines{"1 physics disabled Crate", "1 physics destroyed Crate"}));
  // A spawned copy is heard like any other newcomer.
  world().Spawn(c, Vec3{1, 0, 0}, Quat{});
  // The crate's collider was destroyed above, so the copy holds only the wheel's body and physics
  // stays silent. The prefix is still 1 because Spawn reports at once, with no further frame.
  EXPECT_EQ(Take(), (Lines{"1 bodies added Crate/Wheel", "1 bodies enabled Crate/Wheel"}));
}

TEST_F(ComponentHooksTest, ABackendAttachedLateCatchesUpAndOneRemovedHearsNoMore) {
  world().CreateObject("On").AddComponent<Collider>();
  world().CreateObject("Off").AddComponent<Collider>().SetEnabled(false);
  GameObject& asleep = world().CreateObject("Asleep");
  asleep.SetActive(false);
  asleep.AddComponent<Collider>();  // never created yet: nothing to catch up on
  // The catching up happens inside this call: On is reported as added and enabled, Off only as
  // added since it is switched off.
  HookId id = world().AddComponentHooks<Collider>(JournalHooks("physics"));
  EXPECT_EQ(Take(), (Lines{"0 physics added On", "0 physics enabled On", "0 physics added Off"}));
  // Removal itself reports nothing, although On is still enabled at this point.
  world().RemoveComponentHooks(id);
  asleep.SetActive(true);
  world().Destroy(*world().Find("On"));
  Run(1);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ComponentHooksTest, AFaultInAHookIsLoggedOnceAndTheComponentGoesOn) {
  ComponentHooks hooks;
  // Only added is set; the other three stay empty, and enabling the colliders must cope with that.
  hooks.added = [](Component&) { throw SceneDataError("no physics shape for this size"); };
  world().AddComponentHooks<Collider>(hooks);
  LogCapture log;
  GameObject& box = world().CreateObject("Box");
  box.AddComponent<NoisyCollider>();
  // The second collider meets the same throwing hook, yet the error count below stays at one, and
  // both colliders still get Created and Enabled.
  box.AddComponent<NoisyCollider>();
  EXPECT_EQ(Take(), (Lines{"0 Box.Created", "0 Box.Enabled", "0 Box.Created", "0 Box.Enabled"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Box: NoisyCollider.backend added: no physics shape for this size", LogLevel::Error));
}

}  // namespace
}  // namespace engine::frametest
