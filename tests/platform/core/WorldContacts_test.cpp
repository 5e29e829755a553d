// Trigger enter / stay / exit per physics step, collisions, and taps on colliders.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/core/FrameJournal.h"

namespace engine::frametest {
namespace {

using Lines = std::vector<std::string>;
using WorldContacts = FrameTest;

// A: a trigger with a rigid body (unless a case says otherwise); B: a plain collider.
struct Pair {
  // The references point at components held by the case's world. A Pair is only usable while both
  // objects exist, so a case that destroys B must not touch b or cb in a later frame.
  Recorder& a;
  Recorder& b;
  Collider& ca;
  Collider& cb;
};
using Action = std::function<void(World&, Pair&)>;

// Each case builds A and B in a new world, runs its actions just before the frames they are keyed
// by, and compares the journal lines of A. The number that opens a line is the frame in which the
// callback ran.
TEST_F(WorldContacts, TriggersEnterStayAndExitOncePerPhysicsStep) {
  struct TriggerCase {
    const char* name;
    // A contact is reported when at least one collider is a trigger and at least one of the two
    // objects has a rigid body. Which side carries the body makes no difference.
    bool aTrigger, aBody, bBody;
    std::map<int, Action> beforeFrame;  // frame 1 is the first
    int frames;
    // Decides how many 0.02 s physics steps a frame gets: 0.02 gives one and 0.04 gives two. With
    // 1/60 the first frame holds only 0.0167 s, so the enter has to wait for frame 2, when 0.0333
    // s have gathered.
    double realDelta;
    // An exit line is expected only where the overlap itself is switched off. Disabling a
    // collider, deactivating the object or destroying it ends the contact without an exit.
    Lines expected;  // A's trigger callbacks
  };
  auto touch = [](World& w, Pair& p) { w.SetOverlap(p.ca, p.cb, true); };
  // Names the colliders in the opposite order to touch, so the separated case also shows that an
  // overlap belongs to the pair, whichever collider comes first.
  auto apart = [](World& w, Pair& p) { w.SetOverlap(p.cb, p.ca, false); };
  const std::vector<TriggerCase> cases = {
      {"held",
       true,
       true,
       false,
       {{1, touch}},
       3,
       0.02,
       {"1 A.TriggerEnter(B)", "2 A.TriggerStay(B)", "3 A.TriggerStay(B)"}},
      {"separated",
       true,
       true,
       false,
       {{1, touch}, {3, apart}},
       4,
       0.02,
       {"1 A.TriggerEnter(B)", "2 A.TriggerStay(B)", "3 A.TriggerExit(B)"}},
      {"two steps a frame",
       true,
       true,
       false,
       {{1, touch}},
       2,
       0.04,
       {"1 A.TriggerEnter(B)", "1 A.TriggerStay(B)", "2 A.TriggerStay(B)", "2 A.TriggerStay(B)"}},
      {"no step this frame", true, true, false, {{1, touch}}, 2, 1.0 / 60, {"2 A.TriggerEnter(B)"}},
      {"paused",
       true,
       true,
       false,
       {{1,
         [](World& w, Pair& p) {
           // With a scale of 0 no game time gathers and no physics step comes. The overlap is set
           // but never turned into a callback.
           w.SetTimeScale(0);
           w.SetOverlap(p.ca, p.cb, true);
         }}},
       3,
       0.02,
       {}},
      {"no rigid body on either side", true, false, false, {{1, touch}}, 2, 0.02, {}},
      {"the rigid body on the other side",
       true,
       false,
       true,
       {{1, touch}},
       2,
       0.02,
       {"1 A.TriggerEnter(B)", "2 A.TriggerStay(B)"}},
      {"neither is a trigger", false, true, false, {{1, touch}}, 2, 0.02, {}},
      {"the trigger's behaviour disabled still hears",
       true,
       true,
       false,
       {{1,
         [](World& w, Pair& p) {
           // Switches off the recorder behaviour and leaves its collider on. Trigger callbacks
           // depend on the collider, so they keep arriving.
           p.a.SetEnabled(false);
           w.SetOverlap(p.ca, p.cb, true);
         }}},
       2,
       0.02,
       {"1 A.TriggerEnter(B)", "2 A.TriggerStay(B)"}},
      {"the other collider disabled inside",
       true,
       true,
       false,
       {{1, touch}, {3, [](World&, Pair& p) { p.cb.SetEnabled(false); }}},
       4,
       0.02,
       {"1 A.TriggerEnter(B)", "2 A.TriggerStay(B)"}},
      {"the trigger's own collider disabled inside",
       true,
       true,
       false,
       {{1, touch}, {3, [](World&, Pair& p) { p.ca.SetEnabled(false); }}},
       4,
       0.02,
       {"1 A.TriggerEnter(B)", "2 A.TriggerStay(B)"}},
      {"disabled inside, enabled again a step later",
       true,
       true,
       false,
       {{1, touch},
        {3, [](World&, Pair& p) { p.cb.SetEnabled(false); }},
        {4, [](World&, Pair& p) { p.cb.SetEnabled(true); }}},
       5,
       0.02,
       {"1 A.TriggerEnter(B)", "2 A.TriggerStay(B)", "4 A.TriggerEnter(B)", "5 A.TriggerStay(B)"}},
      {"disabled and enabled again between two steps",
       true,
       true,
       false,
       {{1, touch},
        {3,
         [](World&, Pair& p) {
           // Going off and on again makes the world forget the contact even though no step ran in
           // between. The next step reports a new enter where an undisturbed contact would give a
           // stay.
           p.cb.SetEnabled(false);
           p.cb.SetEnabled(true);
         }}},
       4,
       0.02,
       {"1 A.TriggerEnter(B)", "2 A.TriggerStay(B)", "3 A.TriggerEnter(B)", "4 A.TriggerStay(B)"}},
      {"the other object deactivated inside",
       true,
       true,
       false,
       {{1, touch}, {3, [](World&, Pair& p) { p.b.GetGameObject().SetActive(false); }}},
       4,
       0.02,
       {"1 A.TriggerEnter(B)", "2 A.TriggerStay(B)"}},
      {"deactivated and activated again between two steps",
       true,
       true,
       false,
       {{1, touch},
        {3,
         [](World&, Pair& p) {
           // The same forgetting, reached through the object's active state instead of the
           // collider's own switch.
           p.b.GetGameObject().SetActive(false);
           p.b.GetGameObject().SetActive(true);
         }}},
       4,
       0.02,
       {"1 A.TriggerEnter(B)", "2 A.TriggerStay(B)", "3 A.TriggerEnter(B)", "4 A.TriggerStay(B)"}},
      // Destruction waits for the end of the frame: that frame's step still sees it.
      {"the other object destroyed inside",
       true,
       true,
       false,
       {{1, touch}, {3, [](World& w, Pair& p) { w.Destroy(p.b.GetGameObject()); }}},
       5,
       0.02,
       {"1 A.TriggerEnter(B)", "2 A.TriggerStay(B)", "3 A.TriggerStay(B)"}},
  };
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.name);
    World& w = NewWorld();
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Collider& ca = a.GetGameObject().AddComponent<Collider>();
    ca.isTrigger = c.aTrigger;
    if (c.aBody) a.GetGameObject().AddComponent<Rigidbody>();
    Collider& cb = b.GetGameObject().AddComponent<Collider>();
    if (c.bBody) b.GetGameObject().AddComponent<Rigidbody>();
    Pair pair{a, b, ca, cb};
    for (int frame = 1; frame <= c.frames; ++frame) {
      // The action runs before Frame, so the physics steps of that same frame already see its
      // effect. Frames without an entry in the map simply run.
      if (auto it = c.beforeFrame.find(frame); it != c.beforeFrame.end()) it->second(w, pair);
      w.Frame(c.realDelta);
    }
    EXPECT_EQ(Matching("A.Trigger"), c.expected);
    // Both sides hear of every contact.
    Lines fromB = Matching("B.Trigger");
    // Only the count is compared for B. Its lines name A as the other object, so they could not
    // equal the list written for A.
    EXPECT_EQ(fromB.size(), c.expected.size());
  }
}

// A queued collision outlives a frame without a physics step. At 1/60 s, frame 1 gathers 0.0167 s
// and makes no step; frame 2 reaches 0.0333 s and makes one, after which both sides are told.
TEST_F(WorldContacts, CollisionsArriveAfterTheNextPhysicsStepOnBothSides) {
  struct CollisionCase {
    const char* name;
    Action before;
    Lines expected;
  };
  const std::vector<CollisionCase> cases = {
      {"both active", [](World&, Pair&) {}, {"2 A.CollisionEnter(B)", "2 B.CollisionEnter(A)"}},
      {"one object inactive", [](World&, Pair& p) { p.a.GetGameObject().SetActive(false); }, {"2 B.CollisionEnter(A)"}},
      {"paused", [](World& w, Pair&) { w.SetTimeScale(0); }, {}},
  };
  for (const CollisionCase& c : cases) {
    SCOPED_TRACE(c.name);
    World& w = NewWorld();
    Recorder& a = Make("A");
    Recorder& b = Make("B");
    Collider& ca = a.GetGameObject().AddComponent<Collider>();
    a.GetGameObject().AddComponent<Rigidbody>();
    Collider& cb = b.GetGameObject().AddComponent<Collider>();
    Pair pair{a, b, ca, cb};
    // Comes before the collision is queued, so in the inactive case A is already off. B still
    // hears of the contact and still gets A named as the other object.
    c.before(w, pair);
    w.QueueCollision(ca, cb, {0, 1, 0}, {0, -3, 0});
    // Frame 3 reaches 0.05 s and makes a second step, which would show a collision that was
    // delivered twice.
    for (int i = 0; i < 3; ++i) w.Frame(1.0 / 60);  // the first physics step comes in frame 2
    EXPECT_EQ(Matching("Collision"), c.expected);
  }
}

TEST_F(WorldContacts, ATapReachesAnActiveObjectWithAnEnabledCollider) {
  struct TapCase {
    const char* name;
    std::function<void(GameObject&)> setup;
    bool delivered;
  };
  const std::vector<TapCase> cases = {
      {"with a collider", [](GameObject& o) { o.AddComponent<Collider>(); }, true},
      {"without a collider", [](GameObject&) {}, false},
      {"with a disabled collider", [](GameObject& o) { o.AddComponent<Collider>().SetEnabled(false); }, false},
      {"inactive",
       [](GameObject& o) {
         o.AddComponent<Collider>();
         o.SetActive(false);
       },
       false},
      {"under an inactive parent",
       [](GameObject& o) {
         o.AddComponent<Collider>();
         // Only the parent's flag changes and the button's own stays on. The tap must therefore
         // look at the whole hierarchy.
         o.GetParent()->SetActive(false);
       },
       false},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    GameObject& parent = world().CreateObject("Panel");
    Recorder& r = Make("Button", &parent);
    c.setup(r.GetGameObject());
    // Tap delivers inside the call and returns whether the object took it. No frame has run yet,
    // which gives the line its number 0.
    EXPECT_EQ(world().Tap(r.GetGameObject()), c.delivered);
    // The queued form waits for the next frame and applies the same conditions there, so a
    // delivered case has two lines and a refused one has none.
    world().QueueTap(r.GetGameObject());
    Run(1);
    const Lines expected = c.delivered ? Lines{"0 Button.Tap", "1 Button.Tap"} : Lines{};
    EXPECT_EQ(Matching("Button.Tap"), expected);
  }
}

}  // namespace
}  // namespace engine::frametest
