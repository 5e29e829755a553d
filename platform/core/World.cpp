#include "platform/core/World.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/base/Log.h"
#include "platform/prefs/PrefStore.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-9;
constexpr int kMaxFixedSteps = 16;
constexpr std::size_t kPrefetchAhead = 8;

template <class F>
void ForEachInTree(GameObject& root, const F& visit) {
  visit(root);
  for (std::size_t i = 0; i < root.Children().size(); ++i) ForEachInTree(*root.Children()[i], visit);
}
}  // namespace

World::World() : routines_(*this), prefs_(std::make_unique<MemoryPrefStore>()) {}

World::~World() {
  // The game is closing: every object still gets its disabled and destroyed callbacks.
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i]) DestroyTree(*roots_[i], i);
  }
  roots_.clear();
  templates_.clear();
}

void World::SetPrefs(std::unique_ptr<PrefStore> prefs) {
  prefs_ = prefs ? std::move(prefs) : std::make_unique<MemoryPrefStore>();
}

// --- The frame ------------------------------------------------------------------------------

void World::Frame(double realDelta) {
  BeginFrame(realDelta);
  SwitchScene();    // 1. a scene load asked for during the last frame
  FlushStarts();    // 2. start for behaviours that have not started
  RunFixedSteps();  // 3. physics steps: callbacks, physics, contacts
  RunInput();       // 4. taps, button clicks, keys
  FlushStarts();
  RunPassOf<kUpdatePass>();     // 5. every-frame callbacks
  routines_.ResumeDue();        // 6. routines and delayed calls whose wait is over
  RunPassOf<kAnimationPass>();  // 7. animation
  FlushStarts();
  RunPassOf<kLateUpdatePass>();  // 8. after-update callbacks
  DestroyPending();              // 9. objects destroyed this frame, or due
  Draw();                        // 10. drawing and GUI, with a renderer
}

void World::BeginFrame(double realDelta) {
  ++frameCount_;
  delta_ = std::min(realDelta * static_cast<double>(timeScale_), kMaxDelta);
  deltaTime_ = static_cast<float>(delta_);
  time_ += delta_;
  unscaledTime_ += realDelta;
}

void World::SwitchScene() {
  if (pendingScene_.empty()) return;
  std::string target = std::move(pendingScene_);
  pendingScene_.clear();
  LoadSceneNow(target);
}

void World::FlushStarts() {
  // Starts may spawn objects whose starts belong to this flush too.
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    std::vector<Ref<Component>> batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (const Ref<Component>& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      c->inPendingStart_ = false;
      if (c->started_ || !c->activeAndEnabled_) continue;  // a later enable queues it again
      c->started_ = true;
      Guard(*c, "Start", [c] { c->Start(); });
    }
  }
}

void World::RunFixedSteps() {
  fixedAccumulator_ += delta_;
  for (int steps = 0; fixedAccumulator_ + kTimeEpsilon >= kFixedDelta; ++steps) {
    if (steps == kMaxFixedSteps) {
      fixedAccumulator_ = 0;  // past the maximum timestep the game slows down instead
      break;
    }
    fixedAccumulator_ -= kFixedDelta;
    ++fixedSteps_;
    inFixedStep_ = true;
    FlushStarts();
    RunPassOf<kFixedUpdatePass>();
    if (physicsStep_) physicsStep_(static_cast<float>(kFixedDelta));
    RunContacts();
    routines_.ResumeFixedStep();  // still part of the step: they read the fixed delta too
    inFixedStep_ = false;
  }
}

void World::RunInput() {
  std::vector<Ref<GameObject>> taps = std::move(taps_);
  taps_.clear();
  for (const Ref<GameObject>& t : taps) {
    if (t) Tap(*t);
  }
  std::vector<std::function<void()>> input = std::move(input_);
  input_.clear();
  for (auto& action : input) action();
}

template <Pass P>
void World::RunPassOf() {
  if constexpr (P == kGuiPass) {
    if (!renderer_) return;
  }
  std::vector<Component*>& list = passes_[P];
  // Components added during the pass wait for the next frame; the list may grow meanwhile.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A large scene does not fit the cache: ask for the components a few places ahead, and for
    // the objects (transforms) of those whose components have arrived by now.
    if (i + kPrefetchAhead < count) __builtin_prefetch(list[i + kPrefetchAhead]);
    if (i + kPrefetchAhead / 2 < count) {
      if (Component* soon = list[i + kPrefetchAhead / 2]) __builtin_prefetch(soon->owner_);
    }
    Component* c = list[i];
    if (!c || !c->activeAndEnabled_) continue;
    if constexpr (P == kAnimationPass) {
      Guard(*c, "AnimationStep", [c, this] { c->AnimationStep(deltaTime_); });
    } else {
      if (!c->started_) continue;
      if constexpr (P == kFixedUpdatePass) Guard(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
      if constexpr (P == kUpdatePass) Guard(*c, "Update", [c] { c->Update(); });
      if constexpr (P == kLateUpdatePass) Guard(*c, "LateUpdate", [c] { c->LateUpdate(); });
      if constexpr (P == kGuiPass) Guard(*c, "OnGUI", [c] { c->OnGUI(); });
    }
  }
}

void World::Draw() {
  if (!renderer_) return;
  renderer_();
  RunPassOf<kGuiPass>();
}

// --- Contacts and input ---------------------------------------------------------------------

namespace {
bool HasBody(const Collider& c) { return c.GetGameObject().FindComponentInParent<Rigidbody>(true) != nullptr; }

bool CanTouch(const Collider& a, const Collider& b) {
  return a.IsEnabled() && b.IsEnabled() && a.GetGameObject().IsActiveInHierarchy() &&
         b.GetGameObject().IsActiveInHierarchy() && (a.isTrigger || b.isTrigger) && (HasBody(a) || HasBody(b));
}
}  // namespace

void World::SetOverlap(Collider& a, Collider& b, bool overlapping) {
  for (Contact& c : contacts_) {
    if ((c.a == &a && c.b == &b) || (c.a == &b && c.b == &a)) {
      c.overlapping = overlapping;
      return;
    }
  }
  if (overlapping) contacts_.push_back({Ref<Collider>(&a), Ref<Collider>(&b), true, false});
}

void World::SendTrigger(int kind, Collider& a, Collider& b) {
  // Both sides hear of it, disabled behaviours included.
  auto send = [this, kind](Collider& self, Collider& other) {
    GameObject& o = self.GetGameObject();
    for (std::size_t i = 0; i < o.Components().size(); ++i) {
      Component& c = *o.Components()[i];
      if (kind == 0) Guard(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
      if (kind == 1) Guard(c, "OnTriggerStay", [&] { c.OnTriggerStay(other); });
      if (kind == 2) Guard(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
    }
  };
  Ref<Collider> keepA(&a), keepB(&b);
  send(a, b);
  if (keepA && keepB) send(b, a);
}

void World::RunContacts() {
  const std::size_t count = contacts_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Collider* a = contacts_[i].a.get();
    Collider* b = contacts_[i].b.get();
    if (!a || !b || !CanTouch(*a, *b)) {
      contacts_[i].entered = false;  // switched off inside the trigger: no exit, a fresh enter later
      if (!a || !b) contacts_[i].overlapping = false;
      continue;
    }
    if (contacts_[i].overlapping) {
      bool first = !contacts_[i].entered;
      contacts_[i].entered = true;
      SendTrigger(first ? 0 : 1, *a, *b);
    } else if (contacts_[i].entered) {
      contacts_[i].entered = false;
      SendTrigger(2, *a, *b);
    }
  }
  std::erase_if(contacts_, [](const Contact& c) { return !c.overlapping && !c.entered; });

  std::vector<CollisionEvent> collisions = std::move(collisions_);
  collisions_.clear();
  for (const CollisionEvent& e : collisions) {
    if (!e.a || !e.b) continue;
    auto send = [this](Collider& self, Collider& other, Vec3 point, Vec3 velocity) {
      if (!self.GetGameObject().IsActiveInHierarchy()) return;
      Collision hit{Ref<Collider>(&other), Ref<GameObject>(&other.GetGameObject()), point, velocity};
      GameObject& o = self.GetGameObject();
      for (std::size_t i = 0; i < o.Components().size(); ++i) {
        Component& c = *o.Components()[i];
        if (c.IsActiveAndEnabled()) Guard(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(hit); });
      }
    };
    send(*e.a, *e.b, e.point, e.velocity);
    if (e.a && e.b) send(*e.b, *e.a, e.point, -e.velocity);
  }

  auto hits = std::move(particleHits_);
  particleHits_.clear();
  for (auto& [particles, target] : hits) {
    if (!particles || !target || !target->IsActiveInHierarchy()) continue;
    for (std::size_t i = 0; i < target->Components().size(); ++i) {
      Component& c = *target->Components()[i];
      GameObject& p = *particles;
      if (c.IsActiveAndEnabled()) Guard(c, "OnParticleHit", [&] { c.OnParticleHit(p); });
      if (!particles) break;
    }
  }
}

void World::ForgetContacts(const Collider& collider) {
  // A collider switched off leaves the physics scene at once: no exit, and switched on again
  // before the next step it enters afresh.
  for (Contact& c : contacts_) {
    if (c.a == &collider || c.b == &collider) c.entered = false;
  }
}

void World::QueueCollision(Collider& a, Collider& b, Vec3 point, Vec3 relativeVelocity) {
  collisions_.push_back({Ref<Collider>(&a), Ref<Collider>(&b), point, relativeVelocity});
}

void World::QueueParticleHit(GameObject& particles, GameObject& target) {
  particleHits_.emplace_back(Ref<GameObject>(&particles), Ref<GameObject>(&target));
}

void World::QueueTap(GameObject& object) { taps_.emplace_back(&object); }

bool World::Tap(GameObject& object) {
  if (!object.IsActiveInHierarchy()) return false;
  Collider* collider = object.FindComponent<Collider>();
  if (!collider || !collider->IsEnabled()) return false;
  for (std::size_t i = 0; i < object.Components().size(); ++i) {
    Component& c = *object.Components()[i];
    if (c.IsActiveAndEnabled()) Guard(c, "OnTap", [&] { c.OnTap(); });
  }
  return true;
}

// --- Objects entering the world -------------------------------------------------------------

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  if (parent) return parent->CreateChild(std::move(name));
  return Adopt(GameObject::CreateDetached(std::move(name)));
}

GameObject& World::Adopt(std::unique_ptr<GameObject> root) {
  GameObject& r = *root;
  r.parent_ = nullptr;
  roots_.push_back(std::move(root));
  AttachTree(r);
  RunCreation(r);
  return r;
}

void World::AdoptAll(std::vector<std::unique_ptr<GameObject>> roots) {
  std::vector<Ref<GameObject>> adopted;
  for (auto& root : roots) {
    adopted.emplace_back(root.get());
    root->parent_ = nullptr;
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
    o.activeInHierarchy_ = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    if (o.activeInHierarchy_) IndexObject(o, true);
    ++objectCount_;
    for (auto& c : o.components_) RegisterComponent(*c);
  });
}

void World::RunCreation(GameObject& object) {
  if (!object.activeInHierarchy_) return;
  ActivateComponents(object);
  for (std::size_t i = 0; i < object.children_.size(); ++i) RunCreation(*object.children_[i]);
}

void World::ActivateComponents(GameObject& o) {
  // Callbacks may change the object's activity or add components: re-check as we go.
  for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_; ++i) {
    Component& c = *o.components_[i];
    if (!c.created_) {
      c.created_ = true;
      Guard(c, "OnCreated", [&c] { c.OnCreated(); });
    }
    if (c.enabled_ && !c.activeAndEnabled_ && o.activeInHierarchy_) EnableComponent(c);
  }
}

void World::UpdateActivity(GameObject& o) {
  bool now = o.activeSelf_ && !o.dying_ && (!o.parent_ || o.parent_->activeInHierarchy_);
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

void World::EnableComponent(Component& c) {
  c.activeAndEnabled_ = true;
  if (!c.started_ && !c.inPendingStart_) {
    c.inPendingStart_ = true;
    pendingStart_.emplace_back(&c);
  }
  Guard(c, "OnEnabled", [&c] { c.OnEnabled(); });
}

void World::DisableComponent(Component& c) {
  if (!c.activeAndEnabled_) return;
  c.activeAndEnabled_ = false;
  if (!contacts_.empty()) {
    if (auto* collider = dynamic_cast<Collider*>(&c)) ForgetContacts(*collider);
  }
  Guard(c, "OnDisabled", [&c] { c.OnDisabled(); });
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
  std::array<uint32_t, kPassCount>& slots = passSlots_[c.passSlots_];
  for (uint32_t p = 0; p < kPassCount; ++p) {
    slots[p] = Component::kNoSlot;
    if (!(c.type_->passMask & (1u << p))) continue;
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
    passes_[p][slots[p]] = nullptr;
    ++passHoles_[p];
  }
  freePassSlots_.push_back(c.passSlots_);
  c.passSlots_ = Component::kNoSlot;
}

void World::IndexList::Insert(GameObject& o) {
  if (entries.empty() || entries.back().first < o.id_) {
    entries.emplace_back(o.id_, &o);  // the usual case; `front` already points here if all were holes
    return;
  }
  auto at =
      std::lower_bound(entries.begin(), entries.end(), o.id_, [](const auto& e, uint64_t id) { return e.first < id; });
  auto index = static_cast<std::size_t>(at - entries.begin());
  if (at != entries.end() && at->first == o.id_) {
    if (at->second) return;
    at->second = &o;  // back where its hole was
    --holes;
  } else {
    entries.insert(at, {o.id_, &o});
    if (front > index) ++front;
  }
  if (index < front) front = index;
}

void World::IndexList::Erase(GameObject& o) {
  auto at =
      std::lower_bound(entries.begin(), entries.end(), o.id_, [](const auto& e, uint64_t id) { return e.first < id; });
  if (at == entries.end() || at->second != &o) return;
  at->second = nullptr;
  ++holes;
  while (front < entries.size() && !entries[front].second) ++front;
  if (holes * 2 > entries.size()) {
    std::erase_if(entries, [](const auto& e) { return e.second == nullptr; });
    holes = 0;
    front = 0;
  }
}

std::vector<GameObject*> World::IndexList::Live() const {
  std::vector<GameObject*> out;
  out.reserve(entries.size() - holes);
  for (std::size_t i = front; i < entries.size(); ++i) {
    if (entries[i].second) out.push_back(entries[i].second);
  }
  return out;
}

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

GameObject* World::FindWithTag(std::string_view tag) const {
  const IndexList* list = tags_.Find(tag);
  return list ? list->First() : nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  const IndexList* list = tags_.Find(tag);
  return list ? list->Live() : std::vector<GameObject*>{};
}

GameObject* World::Find(std::string_view nameOrPath) const {
  auto slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  auto it = names_.find(first);
  if (it == names_.end()) return nullptr;
  if (slash == std::string_view::npos) return it->second.First();
  std::string_view rest = nameOrPath.substr(slash + 1);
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

GameObject& World::StoreTemplate(const std::string& name, std::unique_ptr<GameObject> prototype) {
  GameObject& p = *prototype;
  templates_[name] = std::move(prototype);
  return p;
}

// --- Spawning -------------------------------------------------------------------------------

namespace {
using CopyMap = std::unordered_map<const Object*, Object*>;

void Remap(Value& v, const CopyMap& map) {
  if (auto* o = std::get_if<ObjectValue>(&v.v)) {
    if (auto it = map.find(o->target); it != map.end()) o->target = it->second;
  } else if (auto* b = std::get_if<BindingValue>(&v.v)) {
    if (auto it = map.find(b->target.target); it != map.end()) b->target.target = it->second;
  } else if (auto* list = std::get_if<ValueList>(&v.v)) {
    for (Value& item : *list) Remap(item, map);
  }
}
}  // namespace

std::unique_ptr<GameObject> World::Clone(const GameObject& source) {
  // Objects and components first, then fields: a field may refer to any part of the copy.
  CopyMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<std::unique_ptr<GameObject>(const GameObject&)> copyTree = [&](const GameObject& from) {
    auto copy = GameObject::CreateDetached(from.name_);
    copy->tag_ = from.tag_;
    copy->activeSelf_ = from.activeSelf_;
    Transform& t = copy->transform_;
    t.SetLocalPosition(from.transform_.GetLocalPosition());
    t.SetLocalRotation(from.transform_.GetLocalRotation());
    t.SetLocalScale(from.transform_.GetLocalScale());
    map[&from] = copy.get();
    for (const auto& c : from.components_) {
      const TypeInfo& type = *c->type_;
      if (!type.create) throw SceneDataError("component " + type.name + " of " + from.GetPath() + " cannot be copied");
      Component& made = copy->AddComponent(type);
      made.enabled_ = c->enabled_;
      map[c.get()] = &made;
      pairs.emplace_back(c.get(), &made);
    }
    for (const auto& child : from.children_) {
      auto childCopy = copyTree(*child);
      childCopy->parent_ = copy.get();
      copy->children_.push_back(std::move(childCopy));
    }
    return copy;
  };
  std::unique_ptr<GameObject> root = copyTree(source);
  for (auto [from, to] : pairs) {
    for (const FieldInfo& f : from->type_->fields) {
      Value v = f.get(*from);
      Remap(v, map);
      std::string error = f.set(*to, v);
      if (!error.empty()) throw SceneDataError("copying " + from->GetLabel() + " field " + f.name + ": " + error);
    }
  }
  return root;
}

GameObject& World::Spawn(const GameObject& source, Vec3 position, Quat rotation, GameObject* parent) {
  std::unique_ptr<GameObject> copy = Clone(source);
  GameObject& c = *copy;
  if (parent) {
    c.parent_ = parent;
    parent->children_.push_back(std::move(copy));
  } else {
    roots_.push_back(std::move(copy));
  }
  c.GetTransform().SetPositionAndRotation(position, rotation);
  if (parent && !parent->world_) return c;  // spawned into a template: stays detached
  AttachTree(c);
  RunCreation(c);
  return c;
}

GameObject& World::Spawn(const Template& source, Vec3 position, Quat rotation, GameObject* parent) {
  if (!source.prototype)
    throw SceneDataError("template " + (source.name.empty() ? "(none)" : source.name) + " is not set");
  return Spawn(*source.prototype, position, rotation, parent);
}

// --- Leaving the world ----------------------------------------------------------------------

void World::Destroy(GameObject& object, double delay) {
  if (delay > 0) {
    destroyLater_.emplace_back(time_ + delay, Ref<GameObject>(&object));
    return;
  }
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
      passSlots_[c->passSlots_][p] = static_cast<uint32_t>(out);
      list[out++] = c;
    }
    list.resize(out);
    passHoles_[p] = 0;
  }
}

void World::DestroyTree(GameObject& object, std::size_t rootIndex) {
  if (object.dying_) return;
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
      if (c.created_) Guard(c, "OnDestroyed", [&c] { c.OnDestroyed(); });
    }
  });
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
  if (o.dying_) return;
  DisableComponent(c);
  if (c.created_) Guard(c, "OnDestroyed", [&c] { c.OnDestroyed(); });
  routines_.StopAllOf(c);
  if (c.delayedCalls_) routines_.CancelInvoke(c, {});
  UnregisterComponent(c);
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != o.components_.end()) o.components_.erase(it);
}

// --- Scenes ---------------------------------------------------------------------------------

bool World::LoadSceneNow(const std::string& nameOrIndex) {
  if (callbackDepth_ > 0) {
    Log::Warning("scene \"" + nameOrIndex + "\" was asked to load at once from inside a callback; it loads next frame");
    LoadScene(nameOrIndex);
    return true;
  }
  if (!sceneLoader_) {
    Log::Error("scene \"" + nameOrIndex + "\" cannot load: no scene loader is set");
    return false;
  }
  SceneBuild build = sceneLoader_(*this, nameOrIndex);
  if (!build.error.empty()) {
    Log::Error("scene \"" + nameOrIndex + "\" could not be loaded: " + build.error + " (the current scene stays)");
    return false;
  }
  ReplaceScene(std::move(build));
  return true;
}

void World::ReplaceScene(SceneBuild build) {
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    if (roots_[i] && !roots_[i]->keepAcrossLoads_) DestroyTree(*roots_[i], i);
  }
  std::erase_if(roots_, [](const auto& r) { return !r; });
  rootHoles_ = 0;
  sceneName_ = build.name;
  sceneIndex_ = build.buildIndex;
  AdoptAll(std::move(build.roots));
}

// --- Faults ---------------------------------------------------------------------------------

void World::ReportFault(const Component* component, std::string_view callback, std::string_view what) {
  std::string where = component ? component->GetGameObject().GetPath() : std::string("?");
  std::string type = component ? component->GetType().name : std::string("?");
  std::string key = std::to_string(component ? component->GetGameObject().GetId() : 0) + "|" + type + "|" +
                    std::string(callback) + "|" + std::string(what);
  if (!reportedFaults_.insert(key).second) return;  // once per fault, not once per frame
  Log::Error(where + ": " + type + "." + std::string(callback) + ": " + std::string(what));
}

}  // namespace engine
