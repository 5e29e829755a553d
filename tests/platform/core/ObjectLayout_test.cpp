// The dense layout: transforms apart from their objects, objects and components from slabs. A
// transform must follow its parent however the object got one, and slab memory must be laid out
// and reused as promised.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(ObjectLayout, ATransformFollowsItsParentHoweverTheObjectGotOne) {
  struct Case {
    const char* name;
    // Makes a child at local (1, 0, 0) under `parent` (placed at (10, 0, 0), turned 90° about y).
    std::function<GameObject&(World&, GameObject& parent)> make;
  };
  auto local = [](GameObject& o) -> GameObject& {
    o.GetTransform().SetLocalPosition({1, 0, 0});
    return o;
  };
  const std::vector<Case> cases = {
      {"created as a child", [&](World&, GameObject& p) -> GameObject& { return local(p.CreateChild("C")); }},
      {"re-parented",
       [&](World& w, GameObject& p) -> GameObject& {
         GameObject& c = w.CreateObject("C");
         c.SetParent(&p);
         return local(c);
       }},
      {"spawned under it",
       [&](World& w, GameObject& p) -> GameObject& {
         auto prototype = GameObject::CreateDetached("T");
         return local(w.Spawn(*prototype, {}, Quat{}, &p));
       }},
      {"a copy of its tree",
       [&](World& w, GameObject& p) -> GameObject& {
         local(p.CreateChild("C"));
         GameObject& copy = w.Spawn(p, {10, 0, 0}, Quat::Euler(0, 90, 0));
         return copy.GetChild(copy.GetChildCount() - 1);
       }},
      {"a detached tree adopted",
       [&](World& w, GameObject&) -> GameObject& {
         auto root = GameObject::CreateDetached("Q");
         root->GetTransform().SetPosition({10, 0, 0});
         root->GetTransform().SetRotation(Quat::Euler(0, 90, 0));
         local(root->CreateChild("C"));
         GameObject& q = w.Adopt(std::move(root));
         return q.GetChild(0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject& parent = world.CreateObject("P");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    GameObject& child = c.make(world, parent);
    GameObject& holder = *child.GetParent();
    ExpectNear(child.GetTransform().GetPosition(), {10, 0, -1});
    // The parent moves and turns: the child goes with it.
    holder.GetTransform().SetPosition({0, 5, 0});
    holder.GetTransform().SetRotation(Quat{});
    holder.GetTransform().SetLocalScale({2, 2, 2});
    ExpectNear(child.GetTransform().GetPosition(), {2, 5, 0});
    // Taken out to the root it keeps its place, and no longer follows.
    child.SetParent(nullptr);
    ExpectNear(child.GetTransform().GetPosition(), {2, 5, 0});
    holder.GetTransform().SetPosition({50, 50, 50});
    ExpectNear(child.GetTransform().GetPosition(), {2, 5, 0});
  }
}

TEST(ObjectLayout, AComponentReadsItsObjectsTransform) {
  World world;
  GameObject& o = world.CreateObject("Crate");
  Collider& added = o.AddComponent<Collider>();
  Component& byType = o.AddComponent(TypeInfoOf<Rigidbody>());
  GameObject& copy = world.Spawn(o, {3, 0, 0}, Quat{});
  EXPECT_EQ(&added.GetTransform(), &o.GetTransform());
  EXPECT_EQ(&byType.GetTransform(), &o.GetTransform());
  for (const auto& c : copy.Components()) EXPECT_EQ(&c->GetTransform(), &copy.GetTransform());
  EXPECT_NE(&copy.GetTransform(), &o.GetTransform());
  // Transforms are whole cache lines, apart from their objects.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&o.GetTransform()) % 64, 0u);
  EXPECT_EQ(sizeof(Transform), 64u);
}

TEST(ObjectLayout, SlabsPackSmallSlotsAlignLargeOnesAndReuseTheNewestFreed) {
  struct Case {
    std::size_t size;
    std::size_t stride;  // between two slots handed out one after the other
  };
  for (const Case& c : std::vector<Case>{{8, 16}, {56, 64}, {80, 80}, {128, 128}, {200, 256}, {240, 256}}) {
    SCOPED_TRACE(c.size);
    SlabPool pool(c.size);
    std::vector<std::byte*> slots;
    for (int i = 0; i < 2000; ++i) slots.push_back(static_cast<std::byte*>(pool.Allocate()));
    std::set<std::byte*> distinct(slots.begin(), slots.end());
    EXPECT_EQ(distinct.size(), slots.size());
    // Within a slab, side by side (2000 slots span several 64 KB slabs for the larger sizes).
    EXPECT_EQ(static_cast<std::size_t>(slots[1] - slots[0]), c.stride);
    if (c.size > 128) {
      for (std::byte* p : slots) ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u);
    }
    // Every slot can be written whole without touching its neighbours.
    for (std::size_t i = 0; i < slots.size(); ++i) std::memset(slots[i], static_cast<int>(i & 0xff), c.size);
    for (std::size_t i = 0; i < slots.size(); ++i) {
      ASSERT_EQ(static_cast<unsigned char>(slots[i][c.size - 1]), i & 0xff) << i;
    }
    pool.Free(slots[10]);
    pool.Free(slots[20]);
    EXPECT_EQ(pool.Allocate(), slots[20]);
    EXPECT_EQ(pool.Allocate(), slots[10]);
    EXPECT_NE(pool.Allocate(), slots[10]);
  }
}

TEST(ObjectLayout, ObjectMemoryBeyondTheSlabsComesFromTheHeap) {
  for (std::size_t size : {std::size_t{1}, std::size_t{1024}, std::size_t{1025}, std::size_t{100000}}) {
    void* p = AllocateObjectMemory(size);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x5a, size);
    FreeObjectMemory(p, size);
  }
}

#if defined(__SANITIZE_ADDRESS__)
#define LAYOUT_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LAYOUT_TEST_ASAN 1
#endif
#endif

TEST(ObjectLayout, UnderAddressSanitizerAUseOfAFreedSlotIsReported) {
#ifndef LAYOUT_TEST_ASAN
  GTEST_SKIP() << "built without AddressSanitizer";
#else
  SlabPool pool(64);
  auto* slot = static_cast<volatile char*>(pool.Allocate());
  slot[8] = 1;  // in use: fine
  pool.Free(const_cast<char*>(slot));
  EXPECT_DEATH(slot[8] = 2, "use-after-poison");
#endif
}

}  // namespace
}  // namespace engine
