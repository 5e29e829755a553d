#pragma once
// What a backend (physics, drawing) hears of the components of one type, derived types
// included: when each enters the world, is switched on or off, and goes. The moments are those of
// the component's own callbacks; the backend hears before created and enabled and after disabled
// and destroyed, so the component's callbacks always find the backend's side in place.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
struct TypeInfo;

/// Any of them may be empty. They run inside the fault boundary, on the frame thread.
struct ComponentHooks {
  std::function<void(Component&)> added;      // entered the world: just before its OnCreated
  std::function<void(Component&)> enabled;    // just before its OnEnabled
  std::function<void(Component&)> disabled;   // just after its OnDisabled
  std::function<void(Component&)> destroyed;  // just after its OnDestroyed; deleted soon after
};

using HookId = uint32_t;

/// The world's table of backend hooks. Engine-internal: backends go through World.
class ComponentHookTable {
 public:
  enum Moment { kAdded, kEnabled, kDisabled, kDestroyed };

  HookId Add(const TypeInfo& type, ComponentHooks hooks);
  void Remove(HookId id);
  /// Nobody listens: the engine skips every look-up.
  bool Empty() const { return live_ == 0; }
  /// Calls `run(hook)` for each live hook whose type the component is, in the order they were added.
  template <class Run>
  void ForEachMatching(const Component& c, const TypeInfo& exactType, Run run) {
    const std::vector<uint32_t>& matching = Match(c, exactType);
    ++firing_;
    for (std::size_t i = 0; i < matching.size(); ++i) {
      Entry& e = *entries_[matching[i]];
      if (e.live) run(e.hooks);
    }
    if (--firing_ == 0 && stale_) Tidy();
  }

 private:
  struct Entry {
    HookId id;
    const TypeInfo* type;
    ComponentHooks hooks;
    bool live = true;
  };
  const std::vector<uint32_t>& Match(const Component& c, const TypeInfo& exactType);
  void Tidy();

  // Entries stay where they are while hooks run (one may add or remove another); the per-type
  // lists of matching entries are rebuilt on demand once the table changes.
  std::vector<std::unique_ptr<Entry>> entries_;
  std::unordered_map<const TypeInfo*, std::vector<uint32_t>> matching_;
  std::size_t live_ = 0;
  HookId nextId_ = 1;
  int firing_ = 0;
  bool stale_ = false;
};

}  // namespace engine
