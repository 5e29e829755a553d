#pragma once
// The components of one type that are on now (enabled, on an active object), or all there are,
// kept up to date by the world's backend hooks, so a frame's drawing reads them without walking
// the scene.

#include <unordered_map>
#include <vector>

#include "platform/core/World.h"

namespace engine {

/// Which components a set holds: those on now, or every one in the world, on or off.
enum class Membership { On, Present };

template <class T>
class ComponentSet {
 public:
  /// Hears of every T in `world` from now on (those already there at once); `world` must
  /// outlive the set.
  explicit ComponentSet(World& world, Membership membership = Membership::On) : world_(world) {
    ComponentHooks hooks;
    auto insert = [this](Component& c) { Insert(static_cast<T*>(&c)); };
    auto erase = [this](Component& c) { Erase(static_cast<T*>(&c)); };
    if (membership == Membership::On) {
      hooks.enabled = insert;
      hooks.disabled = erase;
    } else {
      hooks.added = insert;
    }
    hooks.destroyed = erase;
    id_ = world_.AddComponentHooks<T>(std::move(hooks));
  }
  ~ComponentSet() { world_.RemoveComponentHooks(id_); }
  ComponentSet(const ComponentSet&) = delete;
  ComponentSet& operator=(const ComponentSet&) = delete;

  /// In the order they came on, except that one going off moves the last into its place.
  const std::vector<T*>& Items() const { return items_; }

 private:
  void Insert(T* c) {
    if (slots_.count(c)) return;
    slots_[c] = items_.size();
    items_.push_back(c);
  }
  void Erase(T* c) {
    auto it = slots_.find(c);
    if (it == slots_.end()) return;
    const std::size_t slot = it->second;
    slots_.erase(it);
    if (slot + 1 != items_.size()) {
      items_[slot] = items_.back();
      slots_[items_[slot]] = slot;
    }
    items_.pop_back();
  }

  World& world_;
  HookId id_ = 0;
  std::vector<T*> items_;
  std::unordered_map<T*, std::size_t> slots_;
};

}  // namespace engine
