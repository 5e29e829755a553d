// Change tracking: what moved since a backend last looked, with a view per backend.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/core/FrameJournal.h"

namespace engine::frametest {
namespace {

using Paths = std::vector<std::string>;
using TransformChangesTest = FrameTest;

// Sorted paths of what the reader is told of; each object must come once.
Paths Collect(World& world, TransformChanges::Reader reader) {
  std::vector<GameObject*> moved;
  // Collecting also empties this reader's view, so a second call with no change between gives an
  // empty list.
  world.Changes().Collect(reader, moved);
  Paths out;
  for (GameObject* o : moved) out.push_back(o->GetPath());
  // Makes the result independent of the order in which objects are reported, and puts equal paths
  // side by side, which the duplicate check needs. Two different objects with the same path would
  // fail it as well, so scenes must keep the paths of moved objects distinct.
  std::sort(out.begin(), out.end());
  EXPECT_EQ(std::adjacent_find(out.begin(), out.end()), out.end()) << "an object listed twice";
  return out;
}

// The world owns these objects. A pointer is dead once its object has been destroyed and the frame
// has ended.
struct Scene {
  GameObject* car;
  GameObject* wheel;
  GameObject* bolt;
  GameObject* tree;
  GameObject* bike;
};

// Bolt sits under Wheel and Wheel under Car, so a change can be followed through two levels; Tree
// and Bike stand alone and must stay unlisted unless touched.
Scene Build(World& w) {
  Scene s{};
  s.car = &w.CreateObject("Car");
  s.wheel = &s.car->CreateChild("Wheel");
  s.bolt = &s.wheel->CreateChild("Bolt");
  s.tree = &w.CreateObject("Tree");
  s.bike = &w.CreateObject("Bike");
  return s;
}

TEST_F(TransformChangesTest, AReaderIsToldOfEveryObjectWhoseWorldTransformChanged) {
  struct ChangeCase {
    const char* name;
    std::function<void(World&, Scene&)> act;
    // Written in sorted order, as Collect returns it, with the paths objects have after the act: a
    // wheel moved under Bike is listed as Bike/Wheel.
    Paths listed;
  };
  const std::vector<ChangeCase> cases = {
      {"nothing", [](World&, Scene&) {}, {}},
      {"a leaf moved locally",
       [](World&, Scene& s) {
         s.bolt->GetTransform().SetLocalPosition({0, 1, 0});
       },
       {"Car/Wheel/Bolt"}},
      {"a parent moved",
       [](World&, Scene& s) {
         // The children keep their local positions, but their world positions follow the car, so
         // they are listed too.
         s.car->GetTransform().SetPosition({5, 0, 0});
       },
       {"Car", "Car/Wheel", "Car/Wheel/Bolt"}},
      {"a parent turned",
       [](World&, Scene& s) {
         s.wheel->GetTransform().SetLocalEulerAngles({0, 90, 0});
       },
       {"Car/Wheel", "Car/Wheel/Bolt"}},
      {"scaled",
       [](World&, Scene& s) {
         s.tree->GetTransform().SetLocalScale({2, 2, 2});
       },
       {"Tree"}},
      {"re-parented", [](World&, Scene& s) { s.wheel->SetParent(s.bike); }, {"Bike/Wheel", "Bike/Wheel/Bolt"}},
      {"re-parented to the root", [](World&, Scene& s) { s.bolt->SetParent(nullptr); }, {"Bolt"}},
      {"moved often, with a child moved too",
       [](World&, Scene& s) {
         // Several changes to one object, and to a child that its parent carries along, must still
         // give one entry each.
         for (int i = 0; i < 3; ++i) s.car->GetTransform().SetLocalPosition({float(i), 0, 0});
         s.bolt->GetTransform().SetLocalRotation(Quat::Euler({10, 0, 0}));
         s.car->GetTransform().TurnUpright();
       },
       {"Car", "Car/Wheel", "Car/Wheel/Bolt"}},
      {"moved, then destroyed",
       [](World& w, Scene& s) {
         s.tree->GetTransform().SetPosition({1, 1, 1});
         s.bolt->GetTransform().SetPosition({1, 1, 1});
         w.Destroy(*s.tree);
         w.Destroy(*s.wheel);
         // Destruction takes effect at the end of the frame, so a frame has to pass before
         // collecting. Bolt goes with Wheel, and neither may remain in the list as a stale
         // pointer.
         w.Frame();
       },
       {}},
      {"a destroyed child of a moved parent",
       [](World& w, Scene& s) {
         s.car->GetTransform().SetPosition({1, 1, 1});
         w.Destroy(*s.bolt);
         w.Frame();
       },
       {"Car", "Car/Wheel"}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    World& w = NewWorld();
    Scene s = Build(w);
    // Added after the scene is built, so only what the act changes can show up.
    TransformChanges::Reader reader = w.Changes().AddReader();
    c.act(w, s);
    EXPECT_EQ(Collect(w, reader), c.listed);
    EXPECT_EQ(Collect(w, reader), Paths{});  // told once
  }
}

TEST_F(TransformChangesTest, EachReaderHasItsOwnViewOfWhatChangedSinceItLooked) {
  Scene s = Build(world());
  TransformChanges::Reader physics = world().Changes().AddReader();
  TransformChanges::Reader drawing = world().Changes().AddReader();
  Transform& car = s.car->GetTransform();

  car.SetPosition({1, 0, 0});
  // Physics reading its list must leave the same entries in place for drawing.
  EXPECT_EQ(Collect(world(), physics), (Paths{"Car", "Car/Wheel", "Car/Wheel/Bolt"}));
  s.tree->GetTransform().SetPosition({2, 0, 0});
  car.SetPosition({3, 0, 0});  // again, after physics read it, before drawing did
  // Drawing has not looked yet, so both car moves merge into one entry per object. Physics, which
  // read the first move, is told of the car again because of the second.
  EXPECT_EQ(Collect(world(), drawing), (Paths{"Car", "Car/Wheel", "Car/Wheel/Bolt", "Tree"}));
  EXPECT_EQ(Collect(world(), physics), (Paths{"Car", "Car/Wheel", "Car/Wheel/Bolt", "Tree"}));
  s.bike->GetTransform().SetPosition({4, 0, 0});
  EXPECT_EQ(Collect(world(), physics), (Paths{"Bike"}));
  EXPECT_EQ(Collect(world(), drawing), (Paths{"Bike"}));
  EXPECT_EQ(Collect(world(), physics), Paths{});
  EXPECT_EQ(Collect(world(), drawing), Paths{});

  // A reader that goes leaves the other's view alone.
  world().Changes().RemoveReader(drawing);
  s.bolt->GetTransform().SetPosition({5, 0, 0});
  EXPECT_EQ(Collect(world(), physics), (Paths{"Car/Wheel/Bolt"}));
}

TEST_F(TransformChangesTest, AReaderAddedLaterHearsOfChangesFromThenOn) {
  Scene s = Build(world());
  s.car->GetTransform().SetPosition({1, 0, 0});  // nobody reads: not kept
  TransformChanges::Reader late = world().Changes().AddReader();
  EXPECT_EQ(Collect(world(), late), Paths{});
  s.car->GetTransform().SetPosition({2, 0, 0});
  EXPECT_EQ(Collect(world(), late), (Paths{"Car", "Car/Wheel", "Car/Wheel/Bolt"}));
  // An object spawned after the reader came is told of once it moves.
  GameObject& copy = world().Spawn(*s.tree, {0, 0, 0}, Quat{});
  // Being spawned does not count as a move.
  EXPECT_EQ(Collect(world(), late), Paths{});
  copy.GetTransform().SetLocalPosition({0, 3, 0});
  // The copy has the same path as the original Tree. One entry is right because only the copy
  // moved.
  EXPECT_EQ(Collect(world(), late), (Paths{"Tree"}));
}

}  // namespace
}  // namespace engine::frametest
