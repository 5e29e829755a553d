/*
 * Keeps hooks in one list and caches, per exact component type, the indices of those that fit.
 * Erasing shifts indices, so Tidy drops the cache with the dead entries, and waits until no hook
 * is running.
 */
#include "platform/core/ComponentHooks.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine {

HookId ComponentHookTable::Add(const TypeInfo& type, ComponentHooks hooks) {
  entries_.push_back(std::make_unique<Entry>(Entry{nextId_, &type, std::move(hooks)}));
  ++live_;
  stale_ = true;
  if (firing_ == 0) Tidy();
  return nextId_++;
}

void ComponentHookTable::Remove(HookId id) {
  for (auto& e : entries_) {
    if (e->id == id && e->live) {
      e->live = false;
      --live_;
      stale_ = true;
    }
  }
  if (firing_ == 0) Tidy();
}

void ComponentHookTable::Tidy() {
  std::erase_if(entries_, [](const auto& e) { return !e->live; });
  matching_.clear();
  stale_ = false;
}

const std::vector<uint32_t>& ComponentHookTable::Match(const Component& c, const TypeInfo& exactType) {
  // Rehashing an unordered_map leaves references to its values valid, so a nested look-up for
  // another type does not disturb a loop in progress.
  auto [it, inserted] = matching_.try_emplace(&exactType);
  if (inserted) {
    // A type's answer holds for every component of it: ask the reflection once per type.
    for (uint32_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i]->live && entries_[i]->type->isInstance(c)) it->second.push_back(i);
    }
  }
  return it->second;
}

}  // namespace engine
