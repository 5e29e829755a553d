// Objects and components leaving the world: deferred and timed destruction.

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace engine {

// --- Leaving the world ----------------------------------------------------------------------

void World::Destroy(GameObject& object, double delay) {
  // The due time is in scaled game time: a delay of 2.5 at time 10 falls due at 12.5. The request
  // flag stays clear, so a plain Destroy can still take the object earlier.
  if (delay > 0) {
    destroyLater_.emplace_back(time_ + delay, Ref<GameObject>(&object));
    return;
  }
  // One request is enough; the flag keeps an object from being queued twice.
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  destroyNow_.emplace_back(&object);
}

void World::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  destroyComponents_.emplace_back(&component);
}

void World::KeepAcrossLoads(GameObject& root) {
  if (root.parent_) {
    Log::Error(root.GetPath() + ": only a root object can be kept across scene loads");
    return;
  }
  root.keepAcrossLoads_ = true;
}

void World::DestroyPending() {
  if (!destroyLater_.empty()) {
    std::vector<std::pair<double, Ref<GameObject>>> later = std::move(destroyLater_);
    destroyLater_.clear();
    for (auto& [when, ref] : later) {
      if (!ref) continue;
      // Summed frame deltas can land just short of the due time; the margin lets a time of
      // 0.9999999999 satisfy 1.0 instead of costing another frame.
      if (time_ + kTimeEpsilon >= when) {
        Destroy(*ref);
      } else {
        destroyLater_.emplace_back(when, std::move(ref));
      }
    }
  }
  // Destroyed callbacks may destroy more; they go in the same frame.
  for (int round = 0; round < 16 && (!destroyNow_.empty() || !destroyComponents_.empty()); ++round) {
    std::vector<Ref<Component>> components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (const Ref<Component>& c : components) {
      if (c) DestroyComponentNow(*c);
    }
    std::vector<Ref<GameObject>> objects = std::move(destroyNow_);
    destroyNow_.clear();
    for (const Ref<GameObject>& o : objects) {
      if (o) DestroyTree(*o);
    }
  }
  // Sweeping needs at least 64 holes making up an eighth of the list: 64 are enough among 512
  // slots, while 600 slots wait for 75.
  if (rootHoles_ >= 64 && rootHoles_ * 8 >= roots_.size()) {
    std::erase_if(roots_, [](const auto& r) { return !r; });
    rootHoles_ = 0;
  }
  for (uint32_t p = 0; p < kPassCount; ++p) {
    auto& list = passes_[p];
    if (passHoles_[p] < 64 || passHoles_[p] * 8 < list.size()) continue;
    std::size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      // Survivors keep their order, and each stored slot follows its component: with one hole
      // before it, slot 2 becomes 1. Otherwise UnregisterComponent would later clear another
      // component's entry.
      passSlots_[c->passSlots_][p] = static_cast<uint32_t>(out);
      list[out++] = c;
    }
    list.resize(out);
    passHoles_[p] = 0;
  }
}

void World::DestroyTree(GameObject& object, std::size_t rootIndex) {
  if (object.dying_) return;
  // The whole tree is marked before any callback, so a nested DestroyTree on part of it returns at
  // once and UpdateActivity cannot switch any of it back on.
  ForEachInTree(object, [](GameObject& o) {
    o.dying_ = true;
    o.destroyRequested_ = true;
  });
  // Disabled, then destroyed, for the whole hierarchy.
  ForEachInTree(object, [this](GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) DisableComponent(*o.components_[i]);
  });
  ForEachInTree(object, [this](GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      // A component that was never created, such as one on an object that was never active, gets
      // no destroyed callback.
      if (!c.created_) continue;
      Guard(c, "OnDestroyed", [&c] { c.OnDestroyed(); });
      Announce(c, ComponentHookTable::kDestroyed);
    }
  });
  // Bookkeeping waits until all callbacks have run, so during them the objects still have their
  // world and their components remain registered.
  ForEachInTree(object, [this](GameObject& o) {
    routines_.StopAllOf(o);
    for (auto& c : o.components_) {
      if (c->delayedCalls_) routines_.CancelInvoke(*c, {});
      UnregisterComponent(*c);
    }
    if (o.activeInHierarchy_) IndexObject(o, false);
    o.activeInHierarchy_ = false;
    if (o.world_) --objectCount_;
  });

  if (object.parent_) {
    auto& siblings = object.parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != siblings.end()) siblings.erase(it);  // deletes the tree: every handle to it reads empty
  } else {
    // Spawned objects are the usual ones to go: look from the newest.
    if (rootIndex >= roots_.size() || roots_[rootIndex].get() != &object) {
      auto it = std::find_if(roots_.rbegin(), roots_.rend(), [&](const auto& r) { return r.get() == &object; });
      // Turns the reverse position into an index: the newest of 5 roots is found at distance 0,
      // giving 5 - 0 - 1 = 4.
      rootIndex = it == roots_.rend() ? SIZE_MAX : static_cast<std::size_t>(roots_.rend() - it - 1);
    }
    if (rootIndex != SIZE_MAX) {
      roots_[rootIndex].reset();
      ++rootHoles_;
    }
  }
}

void World::DestroyComponentNow(Component& c) {
  GameObject& o = *c.owner_;
  // The object's own destruction is already under way and covers this component.
  if (o.dying_) return;
  DisableComponent(c);
  if (c.created_) {
    Guard(c, "OnDestroyed", [&c] { c.OnDestroyed(); });
    Announce(c, ComponentHookTable::kDestroyed);
  }
  routines_.StopAllOf(c);
  if (c.delayedCalls_) routines_.CancelInvoke(c, {});
  UnregisterComponent(c);
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](const auto& p) { return p.get() == &c; });
  // This deletes the component, so it has to be the last step; c must not be used afterwards.
  if (it != o.components_.end()) o.components_.erase(it);
}

}  // namespace engine
