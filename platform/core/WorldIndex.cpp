// The indexes of active objects by tag and by name, finding, and templates.

#include <algorithm>

#include "platform/core/World.h"

namespace engine {

// Entries stay sorted by id, so lookups can binary search and walks run in id order. An erased
// object leaves a null hole, `holes` counts those, and `front` is the index of the first live
// entry.
void World::IndexList::Insert(GameObject& o) {
  if (entries.empty() || entries.back().first < o.id_) {
    entries.emplace_back(o.id_, &o);  // the usual case; `front` already points here if all were holes
    return;
  }
  auto at =
      std::lower_bound(entries.begin(), entries.end(), o.id_, [](const auto& e, uint64_t id) { return e.first < id; });
  auto index = static_cast<std::size_t>(at - entries.begin());
  // The id may still have its slot from before; refilling it shifts nothing, and a live entry
  // there means the object is already indexed.
  if (at != entries.end() && at->first == o.id_) {
    if (at->second) return;
    at->second = &o;  // back where its hole was
    --holes;
  } else {
    entries.insert(at, {o.id_, &o});
    if (front > index) ++front;
  }
  // With `front` at 3, an object landing at index 1 becomes the first live entry, so `front` drops
  // to 1.
  if (index < front) front = index;
}

// Leaves a hole instead of closing the gap, so one removal does not shift all the later entries.
void World::IndexList::Erase(GameObject& o) {
  auto at =
      std::lower_bound(entries.begin(), entries.end(), o.id_, [](const auto& e, uint64_t id) { return e.first < id; });
  // The pointer must match as well as the id, so erasing an absent or already erased object does
  // nothing.
  if (at == entries.end() || at->second != &o) return;
  at->second = nullptr;
  ++holes;
  while (front < entries.size() && !entries[front].second) ++front;
  // Compacts once holes pass half: of 4 entries, 2 holes stay, the third clears them. Only live
  // entries are left, so `front` is 0.
  if (holes * 2 > entries.size()) {
    std::erase_if(entries, [](const auto& e) { return e.second == nullptr; });
    holes = 0;
    front = 0;
  }
}

// A copy in id order, so the caller may change the index while walking the result.
std::vector<GameObject*> World::IndexList::Live() const {
  std::vector<GameObject*> out;
  out.reserve(entries.size() - holes);
  for (std::size_t i = front; i < entries.size(); ++i) {
    if (entries[i].second) out.push_back(entries[i].second);
  }
  return out;
}

// Looks the object up by its current tag and name, so it must leave the index before either
// changes and enter again afterwards.
void World::IndexObject(GameObject& o, bool add) {
  if (add) {
    tags_[o.tag_].Insert(o);
    names_[o.name_].Insert(o);
    return;
  }
  if (auto* list = tags_.Find(o.tag_)) const_cast<IndexList&>(*list).Erase(o);
  if (auto it = names_.find(o.name_); it != names_.end()) it->second.Erase(o);
}

// --- Finding --------------------------------------------------------------------------------

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  const IndexList* list = tags_.Find(tag);
  return list ? list->Live() : std::vector<GameObject*>{};
}

// "Car/Body/Door" looks up "Car" in the index, then asks each such object for the descendant
// "Body/Door".
GameObject* World::Find(std::string_view nameOrPath) const {
  auto slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  auto it = names_.find(first);
  if (it == names_.end()) return nullptr;
  if (slash == std::string_view::npos) return it->second.First();
  std::string_view rest = nameOrPath.substr(slash + 1);
  // Several objects may share the first name, so a missing or inactive descendant under one moves
  // the search to the next.
  for (const auto& [id, start] : it->second.entries) {
    if (!start) continue;
    GameObject* found = start->FindChild(rest);
    if (found && found->IsActiveInHierarchy()) return found;
  }
  return nullptr;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (const auto& r : roots_) {
    if (r) out.push_back(r.get());
  }
  return out;
}

void World::ForEachObject(const std::function<void(GameObject&)>& visit) const {
  for (const auto& r : roots_) {
    if (r) ForEachInTree(*r, visit);
  }
}

GameObject* World::FindTemplate(std::string_view name) const {
  auto it = templates_.find(std::string(name));
  return it == templates_.end() ? nullptr : it->second.get();
}

// The reference is taken before the move and stays good because the object itself does not move.
// Storing under a name in use replaces the earlier prototype.
GameObject& World::StoreTemplate(const std::string& name, std::unique_ptr<GameObject> prototype) {
  GameObject& p = *prototype;
  templates_[name] = std::move(prototype);
  return p;
}

}  // namespace engine
