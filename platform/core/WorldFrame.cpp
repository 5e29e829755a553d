// The frame, phase by phase: time, starts, fixed steps, the per-frame passes and drawing.

#include <algorithm>

#include "platform/core/World.h"

namespace engine {

namespace {
constexpr int kMaxFixedSteps = 16;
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
  currentDelta_ = deltaTime_;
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
    currentDelta_ = static_cast<float>(kFixedDelta);
    FlushStarts();
    RunPassOf<kFixedUpdatePass>();
    if (physicsStep_) physicsStep_(static_cast<float>(kFixedDelta));
    RunContacts();
    routines_.ResumeFixedStep();  // still part of the step: they read the fixed delta too
    currentDelta_ = deltaTime_;
  }
}

template <Pass P>
void World::RunPassOf() {
  if constexpr (P == kGuiPass) {
    if (!renderer_) return;
  }
  static constexpr const char* kCallback[kPassCount] = {"FixedUpdate", "Update", "AnimationStep", "LateUpdate",
                                                        "OnGUI"};
  std::vector<Component*>& list = passes_[P];
  // Components added during the pass wait for the next frame; the list may grow meanwhile.
  const std::size_t count = list.size();
  if (count == 0) return;
  // One fault boundary for the whole pass: entering a try block costs nothing, but counting the
  // depth around every callback did. A fault ends that callback only, and the walk goes on with
  // the next component. Nothing between two callbacks looks at the depth.
  ++callbackDepth_;
  Component* c = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    try {
      for (; i < count; ++i) {
        // A large scene does not fit the cache: ask for the components a few places ahead, and
        // for the transforms of those whose components have arrived by now.
        c = list[i];
        if (!c || !c->activeAndEnabled_) continue;
        if constexpr (P == kAnimationPass) {
          c->AnimationStep(deltaTime_);
        } else {
          if (!c->started_) continue;
          if constexpr (P == kFixedUpdatePass) c->FixedUpdate();
          if constexpr (P == kUpdatePass) c->Update();
          if constexpr (P == kLateUpdatePass) c->LateUpdate();
          if constexpr (P == kGuiPass) c->OnGUI();
        }
      }
    } catch (const std::exception& e) {
      ReportFault(c, kCallback[P], e.what());
    } catch (...) {
      ReportFault(c, kCallback[P], "unknown fault");
    }
  }
  --callbackDepth_;
}

void World::Draw() {
  if (!renderer_) return;
  renderer_();
  RunPassOf<kGuiPass>();
}

}  // namespace engine
