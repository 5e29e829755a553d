#pragma once
// A behaviour that writes every callback it gets into one journal, "<frame> <object>.<callback>",
// so a test can read the order of a whole frame back as a list of lines. Hooks let a case act
// from inside a chosen callback (spawn, destroy, start a routine) the way game code would.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Collider.h"
#include "platform/core/GameObject.h"
#include "platform/base/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"

namespace engine::frametest {

struct Journal {
  World* world = nullptr;
  std::vector<std::string> lines;

  void Note(std::string_view what) {
    lines.push_back(std::to_string(world ? world->GetFrameCount() : 0) + " " + std::string(what));
  }
};

// One journal per test; the fixture points this at its own.
inline Journal* g_journal = nullptr;

inline void Note(std::string_view what) {
  if (g_journal) g_journal->Note(what);
}

class Recorder : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Recorder";

  /// Runs after the callback of that name is written down ("Update", "TriggerEnter", ...).
  std::map<std::string, std::function<void()>> on;
  /// Callbacks not written down (still hooked).
  std::set<std::string> mute;
  /// Written instead of the object's name: tells two recorders of one object apart.
  std::string label;
  int pings = 0;

  void Ping() {
    ++pings;
    Record("Ping");
  }
  void Pong() { Record("Pong"); }

  static void Describe(TypeBuilder<Recorder>& t) {
    t.Operation("Ping", &Recorder::Ping).Operation("Pong", &Recorder::Pong);
  }

  void OnCreated() override { Record("Created"); }
  void OnEnabled() override { Record("Enabled"); }
  void OnDisabled() override { Record("Disabled"); }
  void Start() override { Record("Start"); }
  void FixedUpdate() override { Record("FixedUpdate"); }
  void Update() override { Record("Update"); }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnGUI() override { Record("GUI"); }
  void OnTriggerEnter(Collider& other) override { Record("TriggerEnter", &other.GetGameObject()); }
  void OnTriggerStay(Collider& other) override { Record("TriggerStay", &other.GetGameObject()); }
  void OnTriggerExit(Collider& other) override { Record("TriggerExit", &other.GetGameObject()); }
  void OnCollisionEnter(const Collision& hit) override { Record("CollisionEnter", hit.gameObject.get()); }
  void OnParticleHit(GameObject& particles) override { Record("ParticleHit", &particles); }
  void OnTap() override { Record("Tap"); }
  void OnDestroyed() override { Record("Destroyed"); }
  void AnimationStep(float) override { Record("AnimationStep"); }

 private:
  void Record(const std::string& callback, const GameObject* other = nullptr) {
    if (!mute.contains(callback)) {
      std::string line = (label.empty() ? GetGameObject().GetName() : label) + "." + callback;
      if (other) line += "(" + other->GetName() + ")";
      Note(line);
    }
    auto hook = on.find(callback);
    if (hook != on.end() && hook->second) {
      auto run = hook->second;  // the hook may replace itself
      run();
    }
  }
};

/// The callbacks that run every frame or every step; muted where a case only reads lifecycles.
inline const std::set<std::string> kEveryFrame = {"FixedUpdate", "Update", "AnimationStep", "LateUpdate", "GUI"};

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() : world_(std::make_unique<World>()) {
    journal_.world = world_.get();
    g_journal = &journal_;
  }
  ~FrameTest() override {
    world_.reset();
    g_journal = nullptr;
  }

  World& world() { return *world_; }
  /// A fresh world and an empty journal, for the next case of a table.
  World& NewWorld() {
    world_.reset();
    world_ = std::make_unique<World>();
    journal_.world = world_.get();
    journal_.lines.clear();
    return *world_;
  }

  /// An active root object with a recorder; created / enabled are written down at once.
  Recorder& Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject& o = world_->CreateObject(name, parent);
    return o.AddComponent<Recorder>();
  }

  /// A detached object with a recorder, to set hooks before the world sees it.
  static std::pair<std::unique_ptr<GameObject>, Recorder*> Detached(const std::string& name) {
    auto o = GameObject::CreateDetached(name);
    Recorder* r = &o->AddComponent<Recorder>();
    return {std::move(o), r};
  }

  /// Frames of 0.02 s of real time: one physics step each at time scale 1.
  void Run(int frames, double realDelta = World::kFixedDelta) {
    for (int i = 0; i < frames; ++i) world_->Frame(realDelta);
  }

  std::vector<std::string> Take() { return std::exchange(journal_.lines, {}); }
  /// The journal lines that contain `fragment`, in order; the journal is left as it is.
  std::vector<std::string> Matching(std::string_view fragment) const {
    std::vector<std::string> out;
    for (const std::string& l : journal_.lines) {
      if (l.find(fragment) != std::string::npos) out.push_back(l);
    }
    return out;
  }

  Journal journal_;  // outlives every world: a world's teardown still writes to it
  std::unique_ptr<World> world_;
};

}  // namespace engine::frametest
