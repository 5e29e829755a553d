#pragma once
// Keeps the world's running routines and delayed calls. Engine-internal: behaviours go through
// Behaviour::StartRoutine / Invoke.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Routine.h"

namespace engine {

class Component;
class GameObject;
class World;
struct OperationInfo;

namespace detail {
struct JobStateBase;
}

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world) : world_(world) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the body at once up to its first wait. Logs and runs nothing on an inactive object.
  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAllOf(const Component& owner);
  /// Every routine of the object's behaviours (deactivation, destruction).
  void StopAllOf(const GameObject& object);

  /// The routine phase: resumes those whose wait is over, then due delayed calls.
  void ResumeDue();
  /// After each physics step.
  void ResumeFixedStep();
  std::size_t RunningCount() const;

  void Invoke(Component& owner, const OperationInfo& op, double delay);
  void CancelInvoke(const Component& owner, std::string_view name);  // empty name: all
  bool IsInvoking(const Component& owner, std::string_view name) const;

  // Called by the awaitables.
  void WaitSeconds(uint32_t slot, double seconds);
  void WaitNextFrame(uint32_t slot);
  void WaitFixedStep(uint32_t slot);
  void WaitUntil(uint32_t slot, std::function<bool()> condition);
  void WaitFor(uint32_t slot, std::shared_ptr<Signal> signal);
  /// `timeout` in real seconds (unscaled time), or -1 for none.
  void WaitJob(uint32_t slot, std::shared_ptr<detail::JobStateBase> job, double timeout);
  /// Starts `child` for the same owner as the routine in `slot`, which waits for it to end;
  /// false when the child ended at once and the caller goes on without suspending.
  bool StartChild(uint32_t slot, Routine::Handle child);

 private:
  enum class WaitKind { Running, Seconds, Frame, FixedStep, Condition, Signal, Job, Finished };
  // What few routines need: a condition, a signal or a job to wait on, a parent waiting.
  struct Waits {
    std::function<bool()> condition;
    std::shared_ptr<Signal> waitingOn;
    std::shared_ptr<detail::JobStateBase> job;  // cancelled if the routine stops waiting on it
    std::shared_ptr<Signal> finished;           // set when the routine ends, for a waiting parent
    RoutineId parent = 0;                       // the routine waiting for this one to end
    uint32_t parentSlot = 0;                    // where it was when it started waiting
  };
  // One cache line a slot, read once the routine may resume: what a timed wait needs; the rest
  // is made the first time a routine waits on something else.
  struct Slot {
    Routine::Handle handle;
    double wakeTime = 0;  // game time; for a job, the unscaled time-out
    uint64_t yieldFrame = 0;
    WaitKind kind = WaitKind::Running;
    bool running = false;
    bool stopRequested = false;
    Component* owner = nullptr;  // routines are stopped before their owner goes
    GameObject* object = nullptr;
    RoutineId id = 0;
    std::unique_ptr<Waits> waits;
    Waits& W() {
      if (!waits) waits = std::make_unique<Waits>();
      return *waits;
    }
    /// Drops what the routine waited on; a parent link stays.
    void ClearWaits() {
      if (!waits) return;
      waits->condition = nullptr;
      waits->waitingOn.reset();
      waits->job.reset();
    }
  };
  struct DelayedCall {
    Component* owner;
    const OperationInfo* op;
    double wakeTime;
    uint64_t yieldFrame;
  };

  uint32_t Add(Component& owner, Routine::Handle handle);
  void Resume(uint32_t slot);
  template <bool kAskAhead>
  void ResumeWaiting(std::size_t count, double now);
  void ResumeIfDue(uint32_t slot);
  void Finish(uint32_t slot);
  /// Also sets the slot's entry in wake_ for the kind (WaitSeconds then sets its time there).
  void SetKind(uint32_t slot, WaitKind kind);
  void Compact();
  template <class Match>
  void StopMatching(const GameObject& object, Match match);
  /// The live slot of routine `id` (`hint` first: slots only move when compacted), or none.
  std::optional<uint32_t> FindSlot(RoutineId id, uint32_t hint) const;
  bool Due(const Slot& s);

  World& world_;
  std::vector<Slot> slots_;
  // Beside each slot, the earliest game time it may resume at: its wake time for a timed wait,
  // -infinity for the waits checked every frame, +infinity for those never resumed here. The
  // routine phase reads this dense array and looks at a slot only once its time has come; the
  // frame and behaviour a resume reads are here too, to be asked for ahead without the slot.
  struct Wake {
    double time;
    void* frame;
    Component* owner;
  };
  std::vector<Wake> wake_;
  std::size_t finishedSlots_ = 0;
  std::size_t fixedStepWaiters_ = 0;  // most frames have none: skip the walk
  uint32_t firstLive_ = 0;            // every slot before it has finished
  RoutineId nextId_ = 1;
  int resumeDepth_ = 0;
  std::vector<DelayedCall> delayed_;
};

}  // namespace engine
