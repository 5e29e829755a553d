// The world's own state: objects entering it, activation, component registration, faults.

#include "platform/core/World.h"

#include <algorithm>
#include <array>

#include "platform/base/Log.h"
#include "platform/core/StaticsReset.h"
#include "platform/prefs/PrefStore.h"

namespace engine {

World::World() : routines_(*this), prefs_(std::make_unique<MemoryPrefStore>()) {
  // A new world is a new run for the game's statics; a scene load is not (LoadSceneNow).
  ResetStatics();
}

World::~World() {
  // Nobody will read a job's result now: cancel them all (a running one is waited for) before
  // the objects go, so no worker picks up queued work meanwhile.
  jobs_.Shutdown();
  // The game is closing: every object still gets its disabled and destroyed callbacks.
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    // DestroyTree empties the slot but leaves it in the list, so the index stays valid. The size
    // is read again on each pass, which also takes in a root that a callback adds during the walk.
    if (roots_[i]) DestroyTree(*roots_[i], i);
  }
  roots_.clear();
  templates_.clear();
}

void World::SetPrefs(std::unique_ptr<PrefStore> prefs) {
  // Passing null puts back an empty in-memory store, so prefs_ never becomes null. The old store
  // is deleted here, and references taken from Prefs() die with it.
  prefs_ = prefs ? std::move(prefs) : std::make_unique<MemoryPrefStore>();
}

// --- Objects entering the world -------------------------------------------------------------

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  if (parent) return parent->CreateChild(std::move(name));
  return Adopt(GameObject::CreateDetached(std::move(name)));
}

// The root must not be null. It is listed and attached before RunCreation, so a created callback
// can already look up any active object of its own tree.
GameObject& World::Adopt(std::unique_ptr<GameObject> root) {
  GameObject& r = *root;
  r.LinkParent(nullptr);
  roots_.push_back(std::move(root));
  AttachTree(r);
  RunCreation(r);
  return r;
}

void World::AdoptAll(std::vector<std::unique_ptr<GameObject>> roots) {
  std::vector<Ref<GameObject>> adopted;
  for (auto& root : roots) {
    // Handles rather than pointers, because the created callbacks of an earlier root run before a
    // later one is reached; a root that has gone by then is skipped.
    adopted.emplace_back(root.get());
    root->LinkParent(nullptr);
    GameObject& r = *root;
    roots_.push_back(std::move(root));
    AttachTree(r);
  }
  // Every object of the scene is findable before the first created callback.
  for (const Ref<GameObject>& r : adopted) {
    if (r) RunCreation(*r);
  }
}

void World::AttachTree(GameObject& root) {
  ForEachInTree(root, [this](GameObject& o) {
    o.world_ = this;
    o.transform_->moveNoted_ = !changes_.HasReaders();  // its first move is a change to note
    // The walk visits a parent before its children, so the parent's flag is already settled here.
    // An object with activeSelf_ set under an inactive parent gets false and stays out of the tag
    // and name indexes.
    o.activeInHierarchy_ = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    if (o.activeInHierarchy_) IndexObject(o, true);
    ++objectCount_;
    for (auto& c : o.components_) RegisterComponent(*c);
  });
}

// An inactive object is passed over with its whole subtree. Its components stay uncreated until
// UpdateActivity first finds the object active.
void World::RunCreation(GameObject& object) {
  if (!object.activeInHierarchy_) return;
  ActivateComponents(object);
  for (std::size_t i = 0; i < object.children_.size(); ++i) RunCreation(*object.children_[i]);
}

void World::ActivateComponents(GameObject& o) {
  // Callbacks may change the object's activity or add components: re-check as we go.
  for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) {
    Component& c = *o.components_[i];
    // Creation does not depend on enabled_: a switched-off component on an active object gets
    // OnCreated now and OnEnabled only once it is on.
    if (!c.created_) CreateComponent(c);
    // OnCreated may have enabled the component already or deactivated the object, so both are
    // tested again to avoid a second or misplaced OnEnabled.
    if (c.enabled_ && !c.activeAndEnabled_ && o.activeInHierarchy_) EnableComponent(c);
  }
}

void World::UpdateActivity(GameObject& o) {
  bool now = o.activeSelf_ && !o.dying_ && (!o.parent_ || o.parent_->activeInHierarchy_);
  // Descendants depend on this result and their own flags, so an unchanged result ends the walk.
  // Switching a parent on leaves a child with activeSelf_ false, and all below it, untouched.
  if (now == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = now;
  IndexObject(o, now);
  if (now) {
    ActivateComponents(o);
  } else {
    for (std::size_t i = 0; i < o.components_.size(); ++i) DisableComponent(*o.components_[i]);
    routines_.StopAllOf(o);
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) UpdateActivity(*o.children_[i]);
}

void World::CreateComponent(Component& c) {
  // Set before any callback runs, so a nested activation cannot create the component twice. It
  // stays set if OnCreated throws, and the component still gets OnDestroyed later.
  c.created_ = true;
  Announce(c, ComponentHookTable::kAdded);
  Guard(c, "OnCreated", [&c] { c.OnCreated(); });
}

void World::EnableComponent(Component& c) {
  c.activeAndEnabled_ = true;
  // A component switched off and on again before its start is still queued, and inPendingStart_
  // keeps it from being queued twice.
  if (!c.started_ && !c.inPendingStart_) {
    c.inPendingStart_ = true;
    pendingStart_.emplace_back(&c);
  }
  // Backends hear of enabling before the component does, and of disabling after it, so both
  // callbacks run while the backend counts the component as on.
  Announce(c, ComponentHookTable::kEnabled);
  Guard(c, "OnEnabled", [&c] { c.OnEnabled(); });
}

void World::DisableComponent(Component& c) {
  if (!c.activeAndEnabled_) return;
  // Cleared before OnDisabled, so a nested call returns at the check above instead of running the
  // callback again.
  c.activeAndEnabled_ = false;
  if (!contacts_.empty()) {
    if (auto* collider = dynamic_cast<Collider*>(&c)) ForgetContacts(*collider);
  }
  Guard(c, "OnDisabled", [&c] { c.OnDisabled(); });
  Announce(c, ComponentHookTable::kDisabled);
}

void World::RegisterComponent(Component& c) {
  c.world_ = this;
  if (c.type_->passMask == 0 || c.passSlots_ != Component::kNoSlot) return;
  if (freePassSlots_.empty()) {
    c.passSlots_ = static_cast<uint32_t>(passSlots_.size());
    passSlots_.emplace_back();
  } else {
    c.passSlots_ = freePassSlots_.back();
    freePassSlots_.pop_back();
  }
  // Taken only after the row exists, since emplace_back may move the rows. The loop writes every
  // entry, so a reused row keeps nothing from its former owner.
  std::array<uint32_t, kPassCount>& slots = passSlots_[c.passSlots_];
  for (uint32_t p = 0; p < kPassCount; ++p) {
    slots[p] = Component::kNoSlot;
    if (!(c.type_->passMask & (1u << p))) continue;
    // The slot is the index the component is about to take: with 5 entries in the list it gets
    // slot 5.
    slots[p] = static_cast<uint32_t>(passes_[p].size());
    passes_[p].push_back(&c);
  }
}

void World::UnregisterComponent(Component& c) {
  c.world_ = nullptr;
  if (c.passSlots_ == Component::kNoSlot) return;
  std::array<uint32_t, kPassCount>& slots = passSlots_[c.passSlots_];
  for (uint32_t p = 0; p < kPassCount; ++p) {
    if (slots[p] == Component::kNoSlot) continue;
    // A hole instead of an erase keeps every other component's stored slot right, and a pass
    // walking the list does not shift. DestroyPending closes the holes later.
    passes_[p][slots[p]] = nullptr;
    ++passHoles_[p];
  }
  freePassSlots_.push_back(c.passSlots_);
  c.passSlots_ = Component::kNoSlot;
}

// --- Backends -------------------------------------------------------------------------------

HookId World::AddComponentHooks(const TypeInfo& type, ComponentHooks hooks) {
  ComponentHooks replay = hooks;
  HookId id = hooks_.Add(type, std::move(hooks));
  std::vector<Ref<Component>> present;
  ForEachObject([&](GameObject& o) {
    for (const auto& c : o.components_) {
      // Components not created yet are left out; CreateComponent announces them to the new hooks
      // when their turn comes.
      if (c->created_ && type.isInstance(*c)) present.emplace_back(c.get());
    }
  });
  // A backend attached to a running world catches up with what is already there.
  for (const Ref<Component>& ref : present) {
    if (Component* c = ref.get(); c && replay.added) Guard(*c, "backend added", [&] { replay.added(*c); });
    if (Component* c = ref.get(); c && c->activeAndEnabled_ && replay.enabled) {
      Guard(*c, "backend enabled", [&] { replay.enabled(*c); });
    }
  }
  return id;
}

void World::AnnounceToHooks(Component& c, ComponentHookTable::Moment moment) {
  // Indexed by the numeric value of the moment, so the order here must match the enum.
  static constexpr const char* kLabels[] = {"backend added", "backend enabled", "backend disabled",
                                            "backend destroyed"};
  hooks_.ForEachMatching(c, *c.type_, [&](ComponentHooks& h) {
    std::function<void(Component&)>* f = moment == ComponentHookTable::kAdded      ? &h.added
                                         : moment == ComponentHookTable::kEnabled  ? &h.enabled
                                         : moment == ComponentHookTable::kDisabled ? &h.disabled
                                                                                   : &h.destroyed;
    if (*f) Guard(c, kLabels[moment], [&] { (*f)(c); });
  });
}

// --- Faults ---------------------------------------------------------------------------------

void World::ReportFault(const Component* component, std::string_view callback, std::string_view what) {
  std::string type = component ? component->GetType().name : std::string();
  std::string key = std::to_string(component ? component->GetGameObject().GetId() : 0) + "|" + type + "|" +
                    std::string(callback) + "|" + std::string(what);
  if (reportedFaults_.contains(key)) return;  // once per fault, not once per frame
  // Known faults have returned above, so the cap only meets new ones. With 1024 stored, the next
  // distinct fault logs the closing line, and later ones return silently.
  if (reportedFaults_.size() >= kMaxReportedFaults) {
    // A scene that faults on every spawned object would otherwise grow this set (and the log)
    // for as long as the game runs.
    if (!faultsCapped_) {
      Log::Error(std::to_string(kMaxReportedFaults) + " different faults were reported; further faults are not listed");
    }
    faultsCapped_ = true;
    return;
  }
  reportedFaults_.insert(std::move(key));
  if (!component) {
    Log::Error(std::string(callback) + ": " + std::string(what));
    return;
  }
  Log::Error(component->GetGameObject().GetPath() + ": " + type + "." + std::string(callback) + ": " +
             std::string(what));
}

}  // namespace engine
