#pragma once
// The world: every scene object, the frame, time, routines, contacts and the services the
// behaviours reach (preference store, random source). One per game; passed, never global.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Collider.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Job.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Services.h"
#include "platform/core/TransformChanges.h"

namespace engine {

class PrefStore;

/// A scene built outside the world, ready to adopt; or the reason it could not be built.
struct SceneBuild {
  std::string name;
  int buildIndex = -1;
  std::vector<std::unique_ptr<GameObject>> roots;
  std::string error;  // empty on success
};
using SceneLoader = std::function<SceneBuild(World&, const std::string& nameOrIndex)>;

class World {
 public:
  static constexpr double kFixedDelta = 0.02;
  static constexpr double kMaxDelta = 1.0 / 3.0;
  static constexpr double kHeadlessFrame = 1.0 / 60.0;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- The frame ------------------------------------------------------------------------------
  /// Runs one frame of `realDelta` seconds of real time, in the documented order.
  void Frame(double realDelta = kHeadlessFrame);

  // --- Objects --------------------------------------------------------------------------------
  /// A new active object (a root unless a parent is given); created / enabled fire at once.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  /// Takes a detached tree in as a root; its created / enabled fire inside this call.
  GameObject& Adopt(std::unique_ptr<GameObject> root);
  /// Takes several roots in; every created / enabled runs after all of them are findable.
  void AdoptAll(std::vector<std::unique_ptr<GameObject>> roots);
  /// Destroys at the end of this frame, or once `delay` seconds of game time have passed.
  void Destroy(GameObject& object, double delay = 0);
  void Destroy(GameObject& object, float delay) { Destroy(object, ToSeconds(delay)); }
  void Destroy(GameObject& object, int delay) { Destroy(object, static_cast<double>(delay)); }
  /// Removes one component at the end of this frame.
  void Destroy(Component& component);
  /// Keeps a root object (and its hierarchy) when another scene loads.
  void KeepAcrossLoads(GameObject& root);

  /// Copies `source` (a template or a scene object) with references inside it pointed at the
  /// copies; places it at a world position and rotation; created / enabled fire inside the call.
  /// Under a detached parent (a template or a scene being built) the copy stays detached too,
  /// with no callbacks, until that tree enters the world.
  GameObject& Spawn(const GameObject& source, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  GameObject& Spawn(const Template& source, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  /// A detached copy; throws SceneDataError when a component cannot be copied.
  static std::unique_ptr<GameObject> Clone(const GameObject& source);

  // --- Finding --------------------------------------------------------------------------------
  /// An active object with the tag (the first created), or nullptr. From the tag index.
  GameObject* FindWithTag(std::string_view tag) const {
    const IndexList* list = tags_.Find(tag);
    return list ? list->First() : nullptr;
  }
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  /// An active object by name, or by path "A/B/C" (the first step a name, the rest children).
  GameObject* Find(std::string_view nameOrPath) const;
  std::vector<GameObject*> Roots() const;
  /// Every object of the world, inactive ones included, depth-first in order.
  void ForEachObject(const std::function<void(GameObject&)>& visit) const;

  // --- Templates ------------------------------------------------------------------------------
  GameObject* FindTemplate(std::string_view name) const;
  GameObject& StoreTemplate(const std::string& name, std::unique_ptr<GameObject> prototype);

  // --- Scenes ---------------------------------------------------------------------------------
  void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  /// Loads at the start of the next frame, as the game asks for it.
  void LoadScene(std::string nameOrIndex) { pendingScene_ = std::move(nameOrIndex); }
  void LoadScene(int buildIndex) { pendingScene_ = std::to_string(buildIndex); }
  /// Loads at once; false (and the old scene kept) when the new one cannot be built. For start-up
  /// and tools: asked from inside a callback it would delete the caller, so it waits for the
  /// next frame instead, as LoadScene does.
  bool LoadSceneNow(const std::string& nameOrIndex);
  const std::string& GetSceneName() const { return sceneName_; }
  int GetSceneIndex() const { return sceneIndex_; }

  // --- Time -----------------------------------------------------------------------------------
  /// Game time (scaled) at the start of this frame; one value for the whole frame.
  double GetTime() const { return time_; }
  /// This frame's scaled delta; the fixed step inside physics-step callbacks.
  float GetDeltaTime() const { return currentDelta_; }
  double GetUnscaledTime() const { return unscaledTime_; }
  float GetTimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  uint64_t GetFrameCount() const { return frameCount_; }
  /// Physics steps run so far.
  uint64_t GetFixedStepCount() const { return fixedSteps_; }

  RoutineScheduler& Routines() { return routines_; }
  /// The worker threads for jobs; joined when the world closes.
  JobPool& Jobs() { return jobs_; }

  // --- Contacts and input ---------------------------------------------------------------------
  /// The physics backend (or a test) says whether two colliders overlap now.
  void SetOverlap(Collider& a, Collider& b, bool overlapping);
  /// Delivered after the next physics step.
  void QueueCollision(Collider& a, Collider& b, Vec3 point = {}, Vec3 relativeVelocity = {});
  void QueueParticleHit(GameObject& particles, GameObject& target);
  /// A pointer tap on the object's collider, delivered in the input phase.
  void QueueTap(GameObject& object);
  /// Work for the input phase (button clicks from a window).
  void QueueInput(std::function<void()> action) { input_.push_back(std::move(action)); }
  /// Sends the tap at once; false when the object is inactive or has no enabled collider.
  bool Tap(GameObject& object);

  // --- Services -------------------------------------------------------------------------------
  PrefStore& Prefs() { return *prefs_; }
  void SetPrefs(std::unique_ptr<PrefStore> prefs);
  Random& GetRandom() { return random_; }
  /// Physics queries, navigation, input, clock, links and the rest; headless until replaced.
  Services& GetServices() { return services_; }
  /// The physics backend's step, called with the fixed delta.
  void SetPhysicsStep(std::function<void(float)> step) { physicsStep_ = std::move(step); }
  /// Drawing; GUI callbacks run only while a renderer is attached.
  void SetRenderer(std::function<void()> draw) { renderer_ = std::move(draw); }

  // --- Backends -------------------------------------------------------------------------------
  /// Hooks for every component of `type` or of a type derived from it (see ComponentHooks.h).
  /// Components already in the world are announced at once: added, then enabled where they are
  /// on. Remove the hooks before whatever they call goes; a world closing still calls them.
  HookId AddComponentHooks(const TypeInfo& type, ComponentHooks hooks);
  template <class T>
  HookId AddComponentHooks(ComponentHooks hooks) {
    return AddComponentHooks(TypeInfoOf<T>(), std::move(hooks));
  }
  void RemoveComponentHooks(HookId id) { hooks_.Remove(id); }
  /// What moved since each backend last looked (see TransformChanges.h).
  TransformChanges& Changes() { return changes_; }

  // --- Faults ---------------------------------------------------------------------------------
  /// Runs one callback; a fault inside it is logged once and ends that callback only. While it
  /// runs, the world counts as inside a callback (a scene load waits for the next frame).
  template <class F>
  void Guard(Component& component, const char* callback, F&& body) {
    RunGuarded(&component, callback, body);
  }
  /// The same boundary for work that belongs to no component (a queued input action);
  /// `label` names it in the log line.
  template <class F>
  void GuardAction(const char* label, F&& body) {
    RunGuarded(nullptr, label, body);
  }
  /// Logs a fault once per (object, type, callback, text); `component` may be null for an action.
  /// Past kMaxReportedFaults distinct faults, one line says so and later ones are not logged.
  void ReportFault(const Component* component, std::string_view callback, std::string_view what);
  static constexpr std::size_t kMaxReportedFaults = 1024;

  /// Objects alive in the world (templates excluded).
  std::size_t ObjectCount() const { return objectCount_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class RoutineScheduler;  // counts routine resumes and conditions as callbacks

  // Game time is a sum of frame deltas: compare with a margin far below one frame.
  static constexpr double kTimeEpsilon = 1e-9;

  template <class F>
  static void ForEachInTree(GameObject& root, const F& visit) {
    visit(root);
    for (std::size_t i = 0; i < root.Children().size(); ++i) ForEachInTree(*root.Children()[i], visit);
  }

  template <class F>
  void RunGuarded(const Component* component, const char* label, F& body) {
    ++callbackDepth_;
    try {
      body();
    } catch (const std::exception& e) {
      ReportFault(component, label, e.what());
    } catch (...) {
      ReportFault(component, label, "unknown fault");
    }
    --callbackDepth_;
  }

  // Frame phases, in order.
  void BeginFrame(double realDelta);
  void SwitchScene();
  void FlushStarts();
  void RunFixedSteps();
  void RunContacts();
  void RunInput();
  void DestroyPending();
  void Draw();

  // Bookkeeping for objects entering and leaving the world.
  void AttachTree(GameObject& root);
  void RunCreation(GameObject& object);
  void ActivateComponents(GameObject& object);
  void SendTrigger(int kind, Collider& a, Collider& b);
  template <Pass P>
  void RunPassOf();
  void UpdateActivity(GameObject& object);
  /// Marks it created and runs OnCreated, the backends hearing of it first.
  void CreateComponent(Component& c);
  void Announce(Component& c, ComponentHookTable::Moment moment) {
    if (!hooks_.Empty()) AnnounceToHooks(c, moment);  // the usual case: nobody listens
  }
  void AnnounceToHooks(Component& c, ComponentHookTable::Moment moment);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void RegisterComponent(Component& c);
  void UnregisterComponent(Component& c);
  void IndexObject(GameObject& o, bool add);
  /// `rootIndex`: where the root sits in roots_, when the caller walks them (a scene unload).
  void DestroyTree(GameObject& object, std::size_t rootIndex = SIZE_MAX);
  void DestroyComponentNow(Component& c);
  void ForgetContacts(const Collider& collider);
  void ReplaceScene(SceneBuild build);

  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Objects with one tag or name, in creation order. A removal leaves a hole that keeps its id
  // (the list stays sorted); holes are swept once they are half the list. Erasing instead made a
  // scene unload quadratic: every object leaves from the front of the "Untagged" list.
  struct IndexList {
    std::vector<std::pair<uint64_t, GameObject*>> entries;
    std::size_t front = 0;  // the first live entry
    std::size_t holes = 0;
    GameObject* First() const { return front < entries.size() ? entries[front].second : nullptr; }
    void Insert(GameObject& o);
    void Erase(GameObject& o);
    std::vector<GameObject*> Live() const;
  };
  using Index = std::unordered_map<std::string, IndexList, StringHash, std::equal_to<>>;
  // A game has a handful of tags: a flat list compared by length first beats hashing the tag
  // (and the bucket division) on every look-up the behaviours make each frame.
  struct TagIndex {
    std::vector<std::pair<std::string, IndexList>> entries;
    const IndexList* Find(std::string_view tag) const {
      for (const auto& [key, list] : entries) {
        if (key.size() == tag.size() && SameText(key, tag)) return &list;
      }
      return nullptr;
    }
    // Two texts of one length. Tags are short: two overlapping word loads compare one of 4 to
    // 16 bytes whole, where a call to memcmp cost more than the rest of the look-up.
    static bool SameText(std::string_view a, std::string_view b) {
      const std::size_t n = a.size();
      if (n >= 8 && n <= 16)
        return Word<uint64_t>(a, 0) == Word<uint64_t>(b, 0) && Word<uint64_t>(a, n - 8) == Word<uint64_t>(b, n - 8);
      if (n >= 4 && n < 8)
        return Word<uint32_t>(a, 0) == Word<uint32_t>(b, 0) && Word<uint32_t>(a, n - 4) == Word<uint32_t>(b, n - 4);
      return a == b;
    }
    template <class W>
    static W Word(std::string_view s, std::size_t at) {
      W w;
      std::memcpy(&w, s.data() + at, sizeof w);
      return w;
    }
    IndexList& operator[](const std::string& tag) {
      if (auto* list = Find(tag)) return const_cast<IndexList&>(*list);
      return entries.emplace_back(tag, IndexList{}).second;
    }
  };

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::unordered_map<std::string, std::unique_ptr<GameObject>> templates_;
  TagIndex tags_;  // active objects by tag, in creation order
  Index names_;    // active objects by name, in creation order
  std::vector<Component*> passes_[kPassCount];
  std::size_t passHoles_[kPassCount] = {};
  // Where each registered component sits in each pass list; kept here, not in the component,
  // so the component's first cache line holds what the frame reads.
  std::vector<std::array<uint32_t, kPassCount>> passSlots_;
  std::vector<uint32_t> freePassSlots_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> destroyNow_;
  std::size_t rootHoles_ = 0;  // swept like the pass lists, not after every destroy
  std::vector<std::pair<double, Ref<GameObject>>> destroyLater_;
  std::vector<Ref<Component>> destroyComponents_;
  std::size_t objectCount_ = 0;

  struct Contact {
    Ref<Collider> a, b;
    bool overlapping = true;
    bool entered = false;
  };
  std::vector<Contact> contacts_;
  struct CollisionEvent {
    Ref<Collider> a, b;
    Vec3 point, velocity;
  };
  std::vector<CollisionEvent> collisions_;
  std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> particleHits_;
  std::vector<Ref<GameObject>> taps_;
  std::vector<std::function<void()>> input_;

  ComponentHookTable hooks_;
  TransformChanges changes_{*this};
  std::set<std::string> reportedFaults_;  // at most kMaxReportedFaults
  bool faultsCapped_ = false;

  SceneLoader sceneLoader_;
  std::string pendingScene_;
  std::string sceneName_;
  int sceneIndex_ = -1;

  double time_ = 0;
  double delta_ = 0;  // this frame's scaled delta, unrounded
  double unscaledTime_ = 0;
  double fixedAccumulator_ = 0;
  float deltaTime_ = 0;
  float currentDelta_ = 0;  // what GetDeltaTime reads: deltaTime_, or the fixed step inside one
  float timeScale_ = 1;
  int callbackDepth_ = 0;  // callbacks running now (they nest)
  uint64_t frameCount_ = 0;
  uint64_t fixedSteps_ = 0;

  RoutineScheduler routines_;
  JobPool jobs_;
  std::unique_ptr<PrefStore> prefs_;
  Random random_;
  std::function<void(float)> physicsStep_;
  std::function<void()> renderer_;
  Services services_{*this};
};

}  // namespace engine
