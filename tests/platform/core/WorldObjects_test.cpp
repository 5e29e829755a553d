// Objects entering and leaving the world: creation, activation, destruction, finding, scene
// loads, and faults inside callbacks.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/core/FrameJournal.h"

namespace engine::frametest {
namespace {

using Lines = std::vector<std::string>;
using WorldObjects = FrameTest;

// A set to mute with, not to keep: what remains audible is Created, Enabled, Disabled and
// Destroyed. Start is muted too, so tests that use it cannot see when a behaviour starts.
const std::set<std::string> kLifecycleOnly = {"FixedUpdate", "Update", "AnimationStep", "LateUpdate", "GUI", "Start"};

// Created needs the object to be active in its hierarchy and does not care about the behaviour's
// switch. Enabled needs both, and Start follows in the first frame after that.
TEST_F(WorldObjects, CreatedRunsOnceTheObjectIsActiveAndEnabledOnceTheBehaviourIsToo) {
  struct CreateCase {
    const char* name;
    bool parentActive, objectActive, behaviourEnabled;
    // For a disabled behaviour on an active object this holds Created alone. With the object or
    // its parent inactive it is empty, since Created itself has to wait.
    Lines atCreation;     // inside the adopting call
    Lines onSwitchingOn;  // parent on, object on, behaviour on, then a frame
  };
  const std::vector<CreateCase> cases = {
      {"all on", true, true, true, {"0 C.Created", "0 C.Enabled"}, {"1 C.Start"}},
      {"behaviour disabled", true, true, false, {"0 C.Created"}, {"0 C.Enabled", "1 C.Start"}},
      {"object inactive", true, false, true, {}, {"0 C.Created", "0 C.Enabled", "1 C.Start"}},
      {"parent inactive", false, true, true, {}, {"0 C.Created", "0 C.Enabled", "1 C.Start"}},
      {"object inactive, behaviour disabled", true, false, false, {}, {"0 C.Created", "0 C.Enabled", "1 C.Start"}},
      {"everything off", false, false, false, {}, {"0 C.Created", "0 C.Enabled", "1 C.Start"}},
  };
  for (const CreateCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    auto parent = GameObject::CreateDetached("P");
    GameObject& child = parent->CreateChild("C");
    Recorder& r = child.AddComponent<Recorder>();
    r.mute = {"FixedUpdate", "Update", "AnimationStep", "LateUpdate", "GUI"};
    parent->SetActive(c.parentActive);
    child.SetActive(c.objectActive);
    r.SetEnabled(c.behaviourEnabled);
    // Adding components and switching flags on a detached tree changes state silently. The
    // callbacks are made up for when a world adopts the tree.
    EXPECT_TRUE(Take().empty());  // nothing fires outside a world

    // The unique_ptr is empty after the move, so the root is reached through the returned
    // reference from here on.
    GameObject& p = world().Adopt(std::move(parent));
    EXPECT_EQ(Take(), c.atCreation);
    // The switches are turned on from the outside in, and a switch that is already on does
    // nothing. With everything off, the parent brings nothing, the child brings Created and the
    // behaviour brings Enabled.
    p.SetActive(true);
    child.SetActive(true);
    r.SetEnabled(true);
    Run(1);
    EXPECT_EQ(Take(), c.onSwitchingOn);
  }
}

// The world finishes one behaviour, Created and then Enabled, before it turns to the next. There
// is no separate round of Created over all of them.
TEST_F(WorldObjects, BehavioursOfOneObjectAreCreatedAndEnabledOneAfterTheOther) {
  auto o = GameObject::CreateDetached("O");
  for (const char* label : {"first", "second"}) {
    Recorder& r = o->AddComponent<Recorder>();
    // The label takes the place of the object's name in the journal. Without it, behaviours on the
    // same object could not be told apart.
    r.label = label;
    r.mute = kLifecycleOnly;
  }
  // Components are indexed in the order they were added, so this is the second one. It gets
  // Created without Enabled.
  o->Components()[1]->SetEnabled(false);
  auto& third = o->AddComponent<Recorder>();
  third.label = "third";
  third.mute = kLifecycleOnly;
  // One added from a created callback is created and enabled inside that call.
  third.on["Created"] = [&third] { third.GetGameObject().AddComponent<Recorder>(); };
  world().Adopt(std::move(o));
  EXPECT_EQ(Take(), (Lines{"0 first.Created", "0 first.Enabled", "0 second.Created", "0 third.Created", "0 O.Created",
                           "0 O.Enabled", "0 third.Enabled"}));
}

TEST_F(WorldObjects, ActivationChangesFireOnTheTransitionsOnly) {
  struct ActivationCase {
    const char* name;
    std::function<void(GameObject& p, GameObject& c, Recorder& cr, GameObject& q)> act;
    Lines expected;
    // The child's own flag and its effective state are checked apart, because they differ when
    // only an ancestor is off.
    bool childSelf, childInHierarchy;
  };
  const std::vector<ActivationCase> cases = {
      {"parent deactivated",
       [](GameObject& p, GameObject&, Recorder&, GameObject&) { p.SetActive(false); },
       {"0 P.Disabled", "0 C.Disabled"},
       true,
       false},
      {"parent deactivated and activated again",
       [](GameObject& p, GameObject&, Recorder&, GameObject&) {
         // Switching the parent reaches the child too. The parent is told first in both
         // directions.
         p.SetActive(false);
         p.SetActive(true);
       },
       {"0 P.Disabled", "0 C.Disabled", "0 P.Enabled", "0 C.Enabled"},
       true,
       true},
      {"a child switched off stays off when its parent comes back",
       [](GameObject& p, GameObject& c, Recorder&, GameObject&) {
         // The child's own flag is remembered while the parent goes off and on, so the parent's
         // return does not bring it back.
         c.SetActive(false);
         p.SetActive(false);
         p.SetActive(true);
       },
       {"0 C.Disabled", "0 P.Disabled", "0 P.Enabled"},
       false,
       false},
      {"a child switched on under an inactive parent only sets its flag",
       [](GameObject& p, GameObject& c, Recorder&, GameObject&) {
         // The child is already out of action through its parent. Its two flag changes leave the
         // effective state as it was, and only the stored flag ends up on.
         p.SetActive(false);
         c.SetActive(false);
         c.SetActive(true);
       },
       {"0 P.Disabled", "0 C.Disabled"},
       true,
       false},
      {"setting what already holds",
       [](GameObject& p, GameObject& c, Recorder& cr, GameObject&) {
         // Each setter compares with the current value first, so repeated settings cause no
         // callbacks.
         p.SetActive(true);
         c.SetActive(true);
         cr.SetEnabled(true);
       },
       {},
       true,
       true},
      {"disabled twice",
       [](GameObject&, GameObject&, Recorder& cr, GameObject&) {
         cr.SetEnabled(false);
         cr.SetEnabled(false);
       },
       {"0 C.Disabled"},
       true,
       true},
      {"a behaviour disabled while its object is inactive stays quiet",
       [](GameObject& p, GameObject&, Recorder& cr, GameObject&) {
         // The child's behaviour has had its Disabled from the parent. Turning it off now is
         // silent, and the parent's return no longer enables it.
         p.SetActive(false);
         cr.SetEnabled(false);
         p.SetActive(true);
       },
       {"0 P.Disabled", "0 C.Disabled", "0 P.Enabled"},
       true,
       true},
      {"moved under an inactive object",
       [](GameObject&, GameObject& c, Recorder&, GameObject& q) { c.SetParent(&q); },
       {"0 C.Disabled"},
       true,
       false},
      {"moved out of an inactive parent",
       [](GameObject& p, GameObject& c, Recorder&, GameObject&) {
         // As a root the child depends on its own flag alone. That was never cleared, so the move
         // itself fires Enabled.
         p.SetActive(false);
         c.SetParent(nullptr);
       },
       {"0 P.Disabled", "0 C.Disabled", "0 C.Enabled"},
       true,
       true},
  };
  for (const ActivationCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    Recorder& pr = Make("P");
    Recorder& cr = Make("C", &pr.GetGameObject());
    // A plain object without a recorder, so switching it off adds nothing to the journal. It
    // serves as an inactive place to move the child to.
    GameObject& q = world().CreateObject("Q");
    q.SetActive(false);
    Take();
    c.act(pr.GetGameObject(), cr.GetGameObject(), cr, q);
    EXPECT_EQ(Take(), c.expected);
    EXPECT_EQ(cr.GetGameObject().IsActiveSelf(), c.childSelf);
    EXPECT_EQ(cr.GetGameObject().IsActiveInHierarchy(), c.childInHierarchy);
    // A behaviour counts as active when its object is active in the hierarchy and its own switch
    // is on. In the disabled twice case the object stays active and this is false.
    EXPECT_EQ(cr.IsActiveAndEnabled(), c.childInHierarchy && cr.IsEnabled());
  }
}

// Destroy only makes a request. At the end of the frame the whole tree is disabled, parent before
// child, and after that it is destroyed in the same order.
TEST_F(WorldObjects, DestructionWaitsForTheEndOfTheFrameAndTakesTheWholeHierarchy) {
  struct DestroyCase {
    const char* name;
    // A delay counts in game time. The expected frames fit 0.02 s per frame: 0.05 s is passed in
    // frame 3 at 0.06 s, at half speed it is reached in frame 5, and with a scale of 0 it never
    // comes due.
    float scale;
    int frames;
    std::function<void(World& w, Recorder& p, Recorder& c, Recorder& o)> act;  // before frame 1
    Lines expected;
    // Lists which of the four handles still point at something, in a fixed order and joined by
    // spaces. A destroyed behaviour is absent while its object stays.
    const char* left;  // what is still there afterwards
  };
  const std::vector<DestroyCase> cases = {
      {"an object",
       1,
       1,
       [](World& w, Recorder& p, Recorder&, Recorder&) { w.Destroy(p.GetGameObject()); },
       {"1 P.Disabled", "1 C.Disabled", "1 P.Destroyed", "1 C.Destroyed"},
       "other"},
      {"a child",
       1,
       1,
       [](World& w, Recorder&, Recorder& c, Recorder&) { w.Destroy(c.GetGameObject()); },
       {"1 C.Disabled", "1 C.Destroyed"},
       "parent other"},
      {"a behaviour",
       1,
       1,
       [](World& w, Recorder&, Recorder& c, Recorder&) { w.Destroy(c); },
       {"1 C.Disabled", "1 C.Destroyed"},
       "parent child other"},
      {"an object twice",
       1,
       1,
       [](World& w, Recorder& p, Recorder&, Recorder&) {
         // A second request for the same object adds nothing; its callbacks still come once.
         w.Destroy(p.GetGameObject());
         w.Destroy(p.GetGameObject());
       },
       {"1 P.Disabled", "1 C.Disabled", "1 P.Destroyed", "1 C.Destroyed"},
       "other"},
      {"with a delay",
       1,
       4,
       [](World& w, Recorder& p, Recorder&, Recorder&) { w.Destroy(p.GetGameObject(), 0.05); },
       {"3 P.Disabled", "3 C.Disabled", "3 P.Destroyed", "3 C.Destroyed"},
       "other"},
      {"with a delay at half speed",
       0.5f,
       6,
       [](World& w, Recorder& p, Recorder&, Recorder&) { w.Destroy(p.GetGameObject(), 0.05); },
       {"5 P.Disabled", "5 C.Disabled", "5 P.Destroyed", "5 C.Destroyed"},
       "other"},
      {"with a delay while paused",
       0,
       6,
       [](World& w, Recorder& p, Recorder&, Recorder&) { w.Destroy(p.GetGameObject(), 0.05); },
       {},
       "parent child recorder other"},
      {"with a delay, then deactivated",
       1,
       4,
       [](World& w, Recorder& p, Recorder&, Recorder&) {
         // Deactivating does not cancel the pending request. Disabled fires at once, in frame 0,
         // and is not repeated when the object is destroyed in frame 3.
         w.Destroy(p.GetGameObject(), 0.05);
         p.GetGameObject().SetActive(false);
       },
       {"0 P.Disabled", "0 C.Disabled", "3 P.Destroyed", "3 C.Destroyed"},
       "other"},
      {"and another from a destroyed callback",
       1,
       1,
       [](World& w, Recorder& p, Recorder&, Recorder& o) {
         // A request made while objects are being destroyed is handled in the same end of frame,
         // so O goes in frame 1 as well and is disabled first like the others.
         p.on["Destroyed"] = [&w, &o] { w.Destroy(o.GetGameObject()); };
         w.Destroy(p.GetGameObject());
       },
       {"1 P.Disabled", "1 C.Disabled", "1 P.Destroyed", "1 C.Destroyed", "1 O.Disabled", "1 O.Destroyed"},
       ""},
  };
  for (const DestroyCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld().SetTimeScale(c.scale);
    Recorder& p = Make("P");
    Recorder& ch = Make("C", &p.GetGameObject());
    Recorder& o = Make("O");
    for (Recorder* r : {&p, &ch, &o}) r->mute = kLifecycleOnly;
    // The handles turn false when their object is gone. The plain recorder references cannot be
    // used for this check after the frames have run.
    Ref<GameObject> parent(&p.GetGameObject()), child(&ch.GetGameObject()), other(&o.GetGameObject());
    Ref<Recorder> childRecorder(&ch);
    Take();
    c.act(world(), p, ch, o);
    Run(c.frames);
    EXPECT_EQ(Take(), c.expected);
    std::string left;
    for (auto [name, there] : {std::pair{"parent", static_cast<bool>(parent)},
                               {"child", static_cast<bool>(child)},
                               {"recorder", static_cast<bool>(childRecorder)},
                               {"other", static_cast<bool>(other)}}) {
      if (there) left += (left.empty() ? "" : " ") + std::string(name);
    }
    EXPECT_EQ(left, c.left);
  }
}

TEST_F(WorldObjects, ADestroyedObjectIsStillThereUntilTheEndOfTheFrame) {
  // Created before the victim, so its Update runs first. The victim's own Update in frame 1 thus
  // comes after the request and shows that the object keeps working.
  Recorder& killer = Make("Killer");
  Recorder& victim = Make("Victim");
  victim.GetGameObject().SetTag("Enemy");
  victim.mute = {"FixedUpdate", "AnimationStep", "GUI", "Start", "Created", "Enabled"};
  Ref<GameObject> handle(&victim.GetGameObject());
  std::vector<std::string> seen;
  killer.on["Update"] = [&] {
    // Limited to frame 1 because by frame 2 the handle is empty and must not be dereferenced.
    if (world().GetFrameCount() == 1) world().Destroy(*handle);
  };
  killer.on["LateUpdate"] = [&] {
    // Records three views of the victim: the handle, the search by tag and the request flag. The
    // handle is tested before it is used, so in frame 2 staying only means there is nothing left
    // to ask.
    seen.push_back(std::string(handle ? "present" : "gone") + ", " +
                   (world().FindWithTag("Enemy") ? "found" : "not found") + ", " +
                   (handle && handle->IsDestroyRequested() ? "going" : "staying"));
  };
  Take();
  Run(2);
  EXPECT_EQ(seen, (Lines{"present, found, going", "gone, not found, staying"}));
  EXPECT_EQ(Matching("Victim"),
            (Lines{"1 Victim.Update", "1 Victim.LateUpdate", "1 Victim.Disabled", "1 Victim.Destroyed"}));
  EXPECT_FALSE(handle);
  // The killer alone remains, so the victim has left the world's object list and not just the tag
  // search.
  EXPECT_EQ(world().ObjectCount(), 1u);
}

// An object that was inactive from the start never gets Created, so neither Disabled nor Destroyed
// is owed when it is removed.
TEST_F(WorldObjects, AnObjectThatWasNeverActiveGoesWithoutCallbacks) {
  auto sleeper = GameObject::CreateDetached("Sleeper");
  sleeper->AddComponent<Recorder>();
  sleeper->SetActive(false);
  GameObject& s = world().Adopt(std::move(sleeper));
  Ref<GameObject> handle(&s);
  world().Destroy(s);
  Run(1);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(Take().empty());
}

// A summary of what the finding functions return, to compare cases in one line.
std::string FindSummary(World& w) {
  std::string all;
  // This part lists bare names while the others print full paths, so one object can appear as B
  // here and as Root/B after it.
  for (GameObject* o : w.FindAllWithTag("Enemy")) all += (all.empty() ? "" : ",") + o->GetName();
  auto path = [](GameObject* o) { return o ? o->GetPath() : std::string("none"); };
  // Find is asked in two ways: with a full path, and with a bare name that may match at any depth.
  // A null result is printed as none.
  return "all=" + all + " first=" + path(w.FindWithTag("Enemy")) + " gun=" + path(w.Find("Root/B/Gun")) +
         " byname=" + path(w.Find("Gun")) + " door=" + path(w.Find("Hub/Door"));
}

TEST_F(WorldObjects, FindingSeesActiveObjectsOnlyInCreationOrder) {
  struct FindCase {
    const char* name;
    std::function<void(World& w)> act;
    const char* expected;
  };
  // Looks objects up by full path through ForEachObject, which reaches inactive ones too. Find
  // would not, and cases need it to switch A back on or to wake C. The result is dereferenced
  // directly, so the path has to exist.
  auto obj = [](World& w, const std::string& path) {
    GameObject* found = nullptr;
    w.ForEachObject([&](GameObject& o) {
      if (!found && o.GetPath() == path) found = &o;
    });
    return found;
  };
  const std::vector<FindCase> cases = {
      {"as built", [](World&) {}, "all=A,B first=A gun=Root/B/Gun byname=Root/B/Gun door=Hub/Door"},
      {"first one deactivated", [&](World& w) { obj(w, "A")->SetActive(false); },
       "all=B first=Root/B gun=Root/B/Gun byname=Root/B/Gun door=Hub/Door"},
      {"deactivated and activated again keeps creation order",
       [&](World& w) {
         // Being switched off and on again does not send the object to the back of the order: A is
         // still the first result.
         obj(w, "A")->SetActive(false);
         obj(w, "A")->SetActive(true);
       },
       "all=A,B first=A gun=Root/B/Gun byname=Root/B/Gun door=Hub/Door"},
      {"a parent deactivated", [&](World& w) { obj(w, "Root")->SetActive(false); },
       "all=A first=A gun=none byname=none door=Hub/Door"},
      {"retagged", [&](World& w) { obj(w, "A")->SetTag("Friend"); },
       "all=B first=Root/B gun=Root/B/Gun byname=Root/B/Gun door=Hub/Door"},
      {"an inactive one activated", [&](World& w) { obj(w, "C")->SetActive(true); },
       "all=A,B,C first=A gun=Root/B/Gun byname=Root/B/Gun door=Hub/Door"},
      {"destroyed, before the end of the frame", [&](World& w) { w.Destroy(*obj(w, "A")); },
       "all=A,B first=A gun=Root/B/Gun byname=Root/B/Gun door=Hub/Door"},
      {"destroyed, after the frame",
       [&](World& w) {
         // Until the frame ends a destroyed object is still found, as the case before this one
         // shows. The added frame is what removes it.
         w.Destroy(*obj(w, "A"));
         w.Frame();
       },
       "all=B first=Root/B gun=Root/B/Gun byname=Root/B/Gun door=Hub/Door"},
      {"renamed", [&](World& w) { obj(w, "Root/B/Gun")->SetName("Cannon"); },
       "all=A,B first=A gun=none byname=none door=Hub/Door"},
      {"the door deactivated", [&](World& w) { w.Roots().back()->GetChild(0).SetActive(false); },
       "all=A,B first=A gun=Root/B/Gun byname=Root/B/Gun door=none"},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    World& w = NewWorld();
    w.CreateObject("A").SetTag("Enemy");
    GameObject& root = w.CreateObject("Root");
    GameObject& b = w.CreateObject("B", &root);
    b.SetTag("Enemy");
    w.CreateObject("Gun", &b);
    // Tagged like A and B but switched off, so it is left out of the results until a case
    // activates it; then it comes last, in creation order.
    GameObject& inactive = w.CreateObject("C");
    inactive.SetTag("Enemy");
    inactive.SetActive(false);
    w.CreateObject("Hub");  // a first "Hub" without the door: the path goes on to the next one
    // The last root to be created, which lets a case reach the door through Roots().back() without
    // searching for it.
    w.CreateObject("Door", &w.CreateObject("Hub"));
    c.act(w);
    EXPECT_EQ(FindSummary(w), c.expected);
  }
}

TEST_F(WorldObjects, FindingByTagTellsApartTagsOfOneLengthThatDifferInAnyOneLetter) {
  // Tags are compared a word at a time: every length from 1 to past two words, each letter.
  for (std::size_t length = 1; length <= 20; ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    World& w = NewWorld();
    const std::string tag(length, 'a');
    GameObject& wanted = w.CreateObject("Wanted");
    wanted.SetTag(tag);
    std::vector<std::string> near;
    // Makes one tag for each position with only that letter changed. For length 3 these are baa,
    // aba and aab, so a comparison that overlooked any position would return the wrong object.
    for (std::size_t at = 0; at < length; ++at) {
      std::string other = tag;
      other[at] = 'b';
      w.CreateObject("Other").SetTag(other);
      near.push_back(other);
    }
    // Compared by address, because the object itself has to come back and not merely one with a
    // similar tag.
    EXPECT_EQ(w.FindWithTag(tag), &wanted);
    for (const std::string& other : near) {
      GameObject* found = w.FindWithTag(other);
      // Stops the test at a null result, since the next line reads through the pointer.
      ASSERT_NE(found, nullptr) << other;
      EXPECT_EQ(found->GetTag(), other);
    }
    // One letter longer than the tag in use and equal in all the letters they share, so the length
    // has to count as well.
    EXPECT_EQ(w.FindWithTag(tag + "a"), nullptr);
    EXPECT_EQ(w.FindWithTag(std::string(length, 'c')), nullptr);
  }
}

TEST_F(WorldObjects, ComponentSearchesSkipInactiveObjectsUnlessAsked) {
  GameObject& root = world().CreateObject("Root");
  root.AddComponent<Rigidbody>();
  GameObject& off = world().CreateObject("Off", &root);
  Collider& offCollider = off.AddComponent<Collider>();
  // Off was added before On and comes first among the children. A search that includes inactive
  // objects stops there, while the default one passes over it and finds the collider on Leaf.
  off.SetActive(false);
  GameObject& on = world().CreateObject("On", &root);
  GameObject& leaf = world().CreateObject("Leaf", &on);
  Collider& leafCollider = leaf.AddComponent<Collider>();

  EXPECT_EQ(root.FindComponentInChildren<Collider>(), &leafCollider);
  EXPECT_EQ(root.FindComponentInChildren<Collider>(true), &offCollider);
  // The object the search starts from is held to the same rule: being inactive, its own collider
  // is not returned.
  EXPECT_EQ(off.FindComponentInChildren<Collider>(), nullptr);
  EXPECT_EQ(root.FindComponentInChildren<Rigidbody>(), root.FindComponent<Rigidbody>());  // itself first
  // Climbs from Leaf through On, which has no rigid body, up to Root.
  EXPECT_EQ(leaf.FindComponentInParent<Rigidbody>(), root.FindComponent<Rigidbody>());
  EXPECT_EQ(leaf.FindComponentInParent<Collider>(), &leafCollider);  // itself first
  EXPECT_EQ(off.FindComponentInParent<Collider>(), nullptr);
  EXPECT_EQ(off.FindComponentInParent<Collider>(true), &offCollider);
}

// --- Scene loads ----------------------------------------------------------------------------

class WorldSceneLoads : public FrameTest {
 protected:
  WorldSceneLoads() { InstallLoader(); }

  // Kept apart from the constructor because the loader belongs to one world. A test that calls
  // NewWorld has to install it again before it can load a scene.
  void InstallLoader() {
    // Captures the fixture, so keepMusic_ is read while a scene comes in and a test can change it
    // before asking for the load.
    world().SetSceneLoader([this](World&, const std::string& name) {
      SceneBuild build;
      build.name = name;
      ++loads_;
      if (name == "Broken") {
        // A build that carries an error is refused by the world: the current scene stays and this
        // text goes to the log.
        build.error = "Broken.scene: object Door: field target names no object";
        return build;
      }
      // Each scene holds a music player the game keeps, and a level object.
      auto [music, musicRec] = Detached("Music");
      musicRec->mute = kLifecycleOnly;
      music->SetTag("Music");
      music->CreateChild("Speaker");
      // The keep request is made from Created because the object has a world by then. The captured
      // pointer is the recorder that owns this hook, so the two last equally long.
      musicRec->on["Created"] = [this, rec = musicRec] {
        if (keepMusic_) rec->GetWorld().KeepAcrossLoads(rec->GetGameObject());
      };
      auto [level, levelRec] = Detached(name + "Level");
      levelRec->mute = kLifecycleOnly;
      levelRec->on["Created"] = [rec = levelRec] {
        // Every object of the scene can be found from the first created callback on.
        Note(std::string("sees music: ") + (rec->GetWorld().FindWithTag("Music") ? "yes" : "no"));
      };
      // The level goes in first, so its Created runs before the music's. That it can still find
      // the music shows that all the objects are registered before the first callback.
      build.roots.push_back(std::move(level));
      build.roots.push_back(std::move(music));
      return build;
    });
  }

  bool keepMusic_ = true;
  int loads_ = 0;
};

// Plays once per frame without end, which makes it visible whether the routine of a kept object
// survives a scene load.
Routine PlayMusic() {
  for (;;) {
    co_await NextFrame();
    Note("music plays");
  }
}

TEST_F(WorldSceneLoads, ALoadReplacesTheSceneButKeepsWhatWasKeptWithItsRoutines) {
  // Asked for outside any frame or callback, so the scene is loaded within the call and its lines
  // carry the number 0.
  ASSERT_TRUE(world().LoadSceneNow("Forest"));
  // The level comes first, and already finds the music of its own scene.
  EXPECT_EQ(Take(), (Lines{"0 ForestLevel.Created", "0 sees music: yes", "0 ForestLevel.Enabled", "0 Music.Created",
                           "0 Music.Enabled"}));
  GameObject* music = world().FindWithTag("Music");
  ASSERT_NE(music, nullptr);
  Ref<GameObject> kept(music);
  music->FindComponent<Recorder>()->StartRoutine(PlayMusic());
  // Set to a value other than the default so that the later check can tell whether a load resets
  // it.
  world().SetTimeScale(0.5f);
  Run(1);
  Take();

  world().LoadScene("Desert");
  EXPECT_EQ(world().GetSceneName(), "Forest");  // the next frame
  Run(1);
  EXPECT_EQ(world().GetSceneName(), "Desert");
  EXPECT_EQ(world().GetTimeScale(), 0.5f);
  ASSERT_TRUE(kept);
  EXPECT_NE(kept->FindChild("Speaker"), nullptr);  // with its whole hierarchy
  const Lines lines = Take();
  // Only the level of the old scene is disabled and destroyed. The single music line comes from
  // the kept object, since the new copy has no routine started on it.
  EXPECT_EQ(lines,
            (Lines{"2 ForestLevel.Disabled", "2 ForestLevel.Destroyed", "2 DesertLevel.Created", "2 sees music: yes",
                   "2 DesertLevel.Enabled", "2 Music.Created", "2 Music.Enabled", "2 music plays"}));
  // The new scene's own copy of the kept object comes in beside it.
  EXPECT_EQ(world().FindAllWithTag("Music").size(), 2u);
  // The kept object is older than the new scene's copy, so it leads the results, which are in
  // creation order.
  EXPECT_EQ(world().FindAllWithTag("Music").front(), kept.get());
}

TEST_F(WorldSceneLoads, AnObjectNotKeptGoesWithTheScene) {
  // Has to be set before the scene is loaded, because the music's Created callback reads it then.
  keepMusic_ = false;
  ASSERT_TRUE(world().LoadSceneNow("Forest"));
  Ref<GameObject> music(world().FindWithTag("Music"));
  ASSERT_TRUE(music);
  world().LoadScene("Desert");
  Run(1);
  EXPECT_FALSE(music);
  // The count alone would not tell old from new. With the old handle empty, the one found must be
  // the copy that came with the new scene.
  EXPECT_EQ(world().FindAllWithTag("Music").size(), 1u);
}

TEST_F(WorldSceneLoads, OnlyARootCanBeKept) {
  ASSERT_TRUE(world().LoadSceneNow("Forest"));
  // Placed under the level, so it is not a root. The keep request is refused with an error, and
  // the lamp goes when its root is destroyed.
  Recorder& child = Make("Lamp", world().Find("ForestLevel"));
  Ref<GameObject> lamp(&child.GetGameObject());
  LogCapture log;
  world().KeepAcrossLoads(*lamp);
  EXPECT_TRUE(log.Contains("Lamp", LogLevel::Error));
  world().LoadScene("Desert");
  Run(1);
  EXPECT_FALSE(lamp);
}

TEST_F(WorldSceneLoads, AFailedLoadKeepsTheCurrentSceneAndSaysWhy) {
  ASSERT_TRUE(world().LoadSceneNow("Forest"));
  Ref<GameObject> level(world().Find("ForestLevel"));
  Take();
  LogCapture log;
  // Asked for at once, the failure is returned to the caller. The queued load that follows has
  // nobody to return to and reports only through the log.
  EXPECT_FALSE(world().LoadSceneNow("Broken"));
  world().LoadScene("Broken");
  Run(1);
  EXPECT_TRUE(level);
  EXPECT_EQ(world().GetSceneName(), "Forest");
  EXPECT_TRUE(Matching("Destroyed").empty());
  // Each failed load logs its own error, even though both carry the same message.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("field target names no object", LogLevel::Error));
}

TEST_F(WorldSceneLoads, ALoadAtOnceAskedFromACallbackWaitsForTheNextFrame) {
  ASSERT_TRUE(world().LoadSceneNow("Forest"));
  // Lives on the level, which is exactly what the requested load would destroy.
  Recorder& caller = *world().Find("ForestLevel")->FindComponent<Recorder>();
  Ref<Component> alive(&caller);
  // Called during a pass, so the request is put off with a warning. In frame 2 the switch comes
  // before the passes and this hook does not run again.
  caller.on["Update"] = [&caller] { caller.GetWorld().LoadSceneNow("Desert"); };
  LogCapture log;
  Run(1);
  EXPECT_EQ(world().GetSceneName(), "Forest");  // the caller was not deleted under its own feet
  EXPECT_TRUE(log.Contains("loads next frame", LogLevel::Warning));
  Run(1);
  EXPECT_EQ(world().GetSceneName(), "Desert");
  EXPECT_FALSE(alive);
}

// Names the places a load can be asked from. Each one runs code of a behaviour that the load is
// going to destroy.
enum class LoadFrom { RoutineStart, RoutineAfterAFrame, RoutineAfterAFixedStep, Condition, DelayedCall };

Routine LoadDesertFrom(World* world, LoadFrom from) {
  switch (from) {
    // No wait comes first, so the load is asked for inside the StartRoutine call itself.
    case LoadFrom::RoutineStart: break;
    case LoadFrom::RoutineAfterAFrame: co_await NextFrame(); break;
    case LoadFrom::RoutineAfterAFixedStep: co_await NextFixedStep(); break;
    case LoadFrom::Condition: {
      // Hands the result of LoadSceneNow to Until as the condition. The wait must end for the note
      // to be written, so a load put off to the next frame also returns true.
      auto loadThenHold = [world] { return world->LoadSceneNow("Desert"); };
      co_await Until(loadThenHold);
      Note("after the load");
      // Leaves here because the condition has already asked for the load; going on would ask a
      // second time.
      co_return;
    }
    // The test starts no routine for this one and goes through Invoke instead.
    case LoadFrom::DelayedCall: co_return;
  }
  world->LoadSceneNow("Desert");
  Note("after the load");  // the routine's behaviour must still be there
  // Keeps the routine waiting when the next frame replaces the scene, so the behaviour is
  // destroyed with a routine still in progress.
  co_await NextFrame();
}

TEST_F(WorldSceneLoads, ALoadAtOnceAskedFromARoutineOrADelayedCallWaitsForTheNextFrame) {
  struct LoadCase {
    const char* name;
    LoadFrom from;
    int askingFrame;  // the frame whose work asks for the load
  };
  const std::vector<LoadCase> cases = {
      {"a routine's first run", LoadFrom::RoutineStart, 1},
      {"a routine after a frame", LoadFrom::RoutineAfterAFrame, 1},
      {"a routine after a physics step", LoadFrom::RoutineAfterAFixedStep, 1},
      {"a routine's condition", LoadFrom::Condition, 1},
      {"a delayed call", LoadFrom::DelayedCall, 1},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    // NewWorld gives a world without the loader that the constructor installed in the first one.
    InstallLoader();
    ASSERT_TRUE(world().LoadSceneNow("Forest"));
    Recorder& caller = *world().Find("ForestLevel")->FindComponent<Recorder>();
    Ref<Component> alive(&caller);
    LogCapture log;
    Take();
    if (c.from == LoadFrom::DelayedCall) {
      // Takes the address of the current world, which stays in use for the rest of this case.
      caller.on["Ping"] = [w = &world()] {
        w->LoadSceneNow("Desert");
        Note("after the load");
      };
      caller.Invoke("Ping", 0.0);
    } else {
      // The first run happens inside this call, outside any frame, and still counts as a callback.
      caller.StartRoutine(LoadDesertFrom(&world(), c.from));
    }
    // A first run has already asked during StartRoutine. Running a frame here would carry out the
    // load before the checks that the old scene is still in place.
    if (c.from != LoadFrom::RoutineStart) Run(c.askingFrame);
    EXPECT_EQ(world().GetSceneName(), "Forest");
    EXPECT_TRUE(alive);
    // The code after the request ran to its end, exactly once, with its behaviour still alive.
    EXPECT_EQ(Matching("after the load").size(), 1u);
    EXPECT_TRUE(log.Contains("loads next frame", LogLevel::Warning));
    Run(1);
    EXPECT_EQ(world().GetSceneName(), "Desert");
    EXPECT_FALSE(alive);
  }
}

// --- Faults ---------------------------------------------------------------------------------

TEST_F(WorldObjects, AFaultInACallbackIsLoggedOnceAndTheFrameGoesOn) {
  struct FaultCase {
    // The hook throws each time it is called. Update does so in every frame here, yet one error is
    // expected, since a repeated fault is not logged again.
    const char* hook;      // the recorder callback that throws
    const char* callback;  // as the log names it
  };
  const std::vector<FaultCase> cases = {
      {"Created", "OnCreated"},     {"Enabled", "OnEnabled"},     {"Start", "Start"}, {"FixedUpdate", "FixedUpdate"},
      {"Update", "Update"},         {"LateUpdate", "LateUpdate"}, {"Ping", "Ping"},   {"Disabled", "OnDisabled"},
      {"Destroyed", "OnDestroyed"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.hook);
    NewWorld();
    // Gives the thrower a parent so that the log has to show the full path, Level/Thrower.
    auto level = GameObject::CreateDetached("Level");
    GameObject& thrower = level->CreateChild("Thrower");
    Recorder* rec = &thrower.AddComponent<Recorder>();
    rec->mute = kEveryFrame;
    rec->on[c.hook] = [] { throw SceneDataError("index 5 is outside waypoints (3 entries)"); };
    Ref<GameObject> t(&thrower);
    // Starts before the adoption, because Created and Enabled throw inside Adopt and their errors
    // have to be caught as well.
    LogCapture log;
    world().Adopt(std::move(level));
    // Created after the thrower, so the passes reach it second. Its LateUpdate lines show that
    // each frame got past the fault.
    Recorder& bystander = Make("Bystander");
    bystander.mute = {"FixedUpdate", "AnimationStep", "GUI", "Created", "Enabled", "Start", "Update"};
    Take();
    for (int frame = 0; frame < 3; ++frame) {
      // Asked for before each of the three frames, so the Ping case throws three times and still
      // leaves one error.
      rec->Invoke("Ping", 0.0);
      Run(1);
    }
    // The thrower is still in the world after its faults, even when Created or Start was the one
    // that threw. This request brings on Disabled and Destroyed.
    world().Destroy(*t);
    Run(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(std::string("Level/Thrower: Recorder.") + c.callback + ": index 5", LogLevel::Error));
    // Three frames in the loop and one for the destruction.
    EXPECT_EQ(Matching("Bystander.LateUpdate").size(), 4u);
    // A throw from Disabled or Destroyed does not keep the object from being removed.
    EXPECT_FALSE(t);
  }
}

TEST_F(WorldObjects, AFaultInAQueuedInputActionIsLoggedWithItsLabelAndTheFrameGoesOn) {
  Recorder& bystander = Make("Bystander");
  bystander.mute = {"FixedUpdate", "AnimationStep", "GUI", "Created", "Enabled", "Start", "Update"};
  LogCapture log;
  // Input actions belong to no object, so the log puts the label input action where an object path
  // would stand.
  world().QueueInput([] { throw SceneDataError("button Play names no operation"); });
  world().QueueInput([] { throw 7; });  // not even an exception
  world().QueueInput([] { Note("the next action runs"); });
  Take();
  // The faults are caught inside the frame. Neither the exception nor the plain int may reach the
  // caller.
  EXPECT_NO_THROW(Run(1));
  EXPECT_EQ(Take(), (Lines{"1 the next action runs", "1 Bystander.LateUpdate"}));
  // Two different faults, so both are listed; only repeats of the same one are held back.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("input action: button Play names no operation", LogLevel::Error));
  EXPECT_TRUE(log.Contains("input action: unknown fault", LogLevel::Error));
}

TEST_F(WorldObjects, TheFaultsAlreadyReportedAreCappedAndTheCapIsSaidOnce) {
  LogCapture log;
  auto queueFaults = [this](int first, int count) {
    for (int i = first; i < first + count; ++i) {
      // The number is captured by value and goes into the message, which makes each one a distinct
      // fault. Queueing the same number again counts as a repeat.
      world().QueueInput([i] { throw SceneDataError("fault " + std::to_string(i)); });
    }
  };
  const int cap = static_cast<int>(World::kMaxReportedFaults);
  // Stops one short of the cap, so this round lists every fault and leaves room for exactly one
  // more.
  queueFaults(0, cap - 1);
  Run(1);
  EXPECT_EQ(log.Count(LogLevel::Error), cap - 1);
  queueFaults(0, cap + 5);  // all but the last one are known; past the cap nothing new is listed
  Run(1);
  // Faults 0 to cap - 2 are repeats and stay silent. Fault cap - 1 is the last one listed, and
  // fault cap brings the single closing notice: (cap - 1) + 1 + 1 = cap + 1 errors.
  EXPECT_EQ(log.Count(LogLevel::Error), cap + 1);
  EXPECT_TRUE(log.Contains("fault " + std::to_string(cap - 1), LogLevel::Error));
  EXPECT_FALSE(log.Contains("fault " + std::to_string(cap), LogLevel::Error));
  EXPECT_TRUE(log.Contains("further faults are not listed", LogLevel::Error));
  // Twenty faults not seen before. The count must not move, so neither they nor a second notice
  // are logged.
  queueFaults(cap + 10, 20);
  Run(1);
  EXPECT_EQ(log.Count(LogLevel::Error), cap + 1);
}

// --- Re-parenting ---------------------------------------------------------------------------

TEST_F(WorldObjects, AnObjectCannotLeaveOrJoinATreeBeingDestroyed) {
  struct ReparentCase {
    const char* name;
    // Both directions are tried from inside the destruction, and in both the move is refused with
    // an error that names the object to be moved.
    bool moveTheChildOut;  // else: move the bystander in
    const char* error;
  };
  const std::vector<ReparentCase> cases = {
      {"out of it", true, "Crate/Lid: cannot be moved out of a tree that is being destroyed"},
      {"into it", false, "Bystander: cannot be moved under Crate, which is being destroyed"},
  };
  for (const ReparentCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    Recorder& crate = Make("Crate");
    Recorder& lid = Make("Lid", &crate.GetGameObject());
    Recorder& bystander = Make("Bystander");
    Ref<GameObject> lidRef(&lid.GetGameObject()), bystanderRef(&bystander.GetGameObject());
    // By the time this hook runs the crate's tree is already being taken apart, the only moment at
    // which the refusal can be seen.
    lid.on["Destroyed"] = [&, c] {
      if (c.moveTheChildOut) {
        // Were this allowed, the lid would become a root of the world while its own destruction is
        // still going on.
        lid.GetGameObject().SetParent(nullptr);
      } else {
        // Were this allowed, the bystander would hang under an object that is about to be deleted.
        bystander.GetGameObject().SetParent(&crate.GetGameObject());
      }
    };
    LogCapture log;
    world().Destroy(crate.GetGameObject());
    Run(1);
    EXPECT_TRUE(log.Contains(c.error, LogLevel::Error));
    EXPECT_FALSE(lidRef);  // gone with its tree
    // Stops the test if the bystander is gone, because the checks after it read through the
    // handle.
    ASSERT_TRUE(bystanderRef);
    EXPECT_EQ(bystanderRef->GetParent(), nullptr);
    EXPECT_TRUE(bystanderRef->IsActiveInHierarchy());
    // Comparing the whole list shows that the crate has left, that the lid did not become a root,
    // and that the bystander is listed once.
    EXPECT_EQ(world().Roots(), (std::vector<GameObject*>{bystanderRef.get()}));
  }
}

}  // namespace
}  // namespace engine::frametest
