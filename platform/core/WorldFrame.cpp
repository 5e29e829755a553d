// The frame, phase by phase: time, starts, fixed steps, the per-frame passes and drawing.

#include <algorithm>

#include "platform/core/World.h"

namespace engine {

namespace {
constexpr int kMaxFixedSteps = 16;
constexpr std::size_t kPrefetchAhead = 8;
}  // namespace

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
    // the transforms of those whose components have arrived by now.
    if (i + kPrefetchAhead < count) __builtin_prefetch(list[i + kPrefetchAhead]);
    if (i + kPrefetchAhead / 2 < count) {
      if (Component* soon = list[i + kPrefetchAhead / 2]) __builtin_prefetch(soon->transform_);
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

}  // namespace engine
