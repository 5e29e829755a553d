/*
 * Keeps started coroutines in numbered slots and resumes them when what they wait for has come.
 * Starting a routine adds a slot and runs the body to its first wait, whose awaitable calls back
 * here to record the kind of wait and the frame or step it began in. ResumeDue then walks the
 * slots once in the routine phase, runs delayed calls by name and packs out finished slots, while
 * ResumeFixedStep serves the waits on physics steps. A parallel array of wake times shares the
 * slots' indices, so both must grow, move and shrink together. Resumed code may start routines and
 * move both arrays, so indices are kept across a resume, not references.
 */
#include "platform/core/RoutineScheduler.h"

#include <limits>

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Job.h"
#include "platform/core/World.h"

namespace engine {
namespace {
// Game time is a sum of frame deltas; compare with a margin far below one frame at any time scale.
constexpr double kTimeEpsilon = 1e-9;
// Wake times that are not times: kAlways is below any game time, so the walk looks at the slot in
// each pass; kNever is above it, so the walk skips the slot.
constexpr double kAlways = -std::numeric_limits<double>::infinity();
constexpr double kNever = std::numeric_limits<double>::infinity();
// Past this many slots (with their frames and behaviours) the walk outgrows the cache.
constexpr std::size_t kCachedSlots = 4096;
// How many slots ahead of the walk the prefetch reaches.
constexpr uint32_t kAhead = 48;

// Rethrowing is how the text is got out of the pointer. It must not be null: Resume tests it
// first, and ResumeIfDue calls this inside a catch block.
std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown fault";
  }
}
}  // namespace

// --- Awaitables -----------------------------------------------------------------------------

void Wait::await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitSeconds(h.promise().slot, seconds); }
void NextFrame::await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitNextFrame(h.promise().slot); }
void NextFixedStep::await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitFixedStep(h.promise().slot); }
// The condition is moved out of the awaiter, which has no further use for it once the wait is
// recorded.
void Until::await_suspend(Routine::Handle h) {
  h.promise().scheduler->WaitUntil(h.promise().slot, std::move(condition));
}
void WaitSignal::await_suspend(Routine::Handle h) { h.promise().scheduler->WaitFor(h.promise().slot, signal); }
// Returning false lets the parent run on without suspending, for a child that has already ended.
bool Routine::Awaiter::await_suspend(Handle parent) {
  return parent.promise().scheduler->StartChild(parent.promise().slot, child);
}

// --- Scheduler ------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
  // Frames are destroyed directly, not through Finish, so this loop sets no signals and touches no
  // owner or object.
  for (Slot& s : slots_) {
    if (s.handle) s.handle.destroy();
  }
}

// Takes over the coroutine frame, whatever the outcome: a refused routine is destroyed unrun and
// gives id 0. The id is read before Resume, because the first stretch of the body may add slots
// and move the array. It is returned even if the routine has already ended; stopping it then does
// nothing.
RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  if (!owner.GetGameObject().IsActiveInHierarchy()) {
    Log::Error(owner.GetLabel() + ": a routine cannot start while its object is inactive; nothing ran");
    h.destroy();
    return 0;
  }
  uint32_t slot = Add(owner, h);
  RoutineId id = slots_[slot].id;
  Resume(slot);
  return id;
}

// Raises the object's routine count, which Finish lowers again. The wake time starts as kNever
// because the caller resumes the new slot itself. The push may move the slots, so no Slot
// reference survives this call.
uint32_t RoutineScheduler::Add(Component& owner, Routine::Handle handle) {
  Slot s;
  s.handle = handle;
  s.owner = &owner;
  s.object = &owner.GetGameObject();
  s.id = nextId_++;
  slots_.push_back(std::move(s));
  wake_.push_back({kNever, handle.address(), &owner});
  auto index = static_cast<uint32_t>(slots_.size() - 1);
  handle.promise().scheduler = this;
  handle.promise().slot = index;
  ++owner.GetGameObject().routines_;
  return index;
}

// Runs one routine up to its next wait or its end, then cleans up. An empty or already running
// slot is ignored, since resuming a coroutine that is not suspended is undefined.
void RoutineScheduler::Resume(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.handle || s.running) return;
  s.running = true;
  SetKind(index, WaitKind::Running);
  s.ClearWaits();  // a job's awaiter holds its own share
  Routine::Handle h = s.handle;
  ++resumeDepth_;
  ++world_.callbackDepth_;  // a routine is a callback: a scene load from it must not free it
  h.resume();
  --world_.callbackDepth_;
  --resumeDepth_;
  // The body may have started routines: the slot vector may have moved.
  Slot& after = slots_[index];
  after.running = false;
  if (h.promise().error) {
    world_.ReportFault(after.owner, "routine", Describe(h.promise().error));
    Finish(index);
  } else if (h.done() || after.stopRequested) {
    // Read all this before Finish, which clears the waits and destroys the frame that done() looks
    // at.
    const bool ended = h.done();
    const RoutineId parentId = after.waits ? after.waits->parent : 0;
    const uint32_t parentSlot = after.waits ? after.waits->parentSlot : 0;
    const std::shared_ptr<Signal> finished = after.waits ? after.waits->finished : nullptr;
    Finish(index);
    // A routine waiting on this one goes on now, in the same phase, not a frame later.
    if (ended && parentId != 0) {
      // The parent may have been stopped or moved on meanwhile, so it must still be waiting on
      // this very signal. A parent still running is inside StartChild, which lets it continue by
      // its return value. After a fault or a stop this step is skipped, and a waiting parent goes
      // on through Due in a later frame.
      std::optional<uint32_t> p = FindSlot(parentId, parentSlot);
      if (p && !slots_[*p].running && slots_[*p].kind == WaitKind::Signal && slots_[*p].waits &&
          slots_[*p].waits->waitingOn == finished) {
        Resume(*p);
      }
    }
  }
}

// The hint is tried first but trusted only if the id matches, since Compact may have moved the
// slot; otherwise the list is searched. A finished slot keeps its id until it is packed out, and
// counts as not found.
std::optional<uint32_t> RoutineScheduler::FindSlot(RoutineId id, uint32_t hint) const {
  auto live = [this](uint32_t i) { return slots_[i].handle ? std::optional<uint32_t>(i) : std::nullopt; };
  if (hint < slots_.size() && slots_[hint].id == id) return live(hint);
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].id == id) return live(i);
  }
  return std::nullopt;
}

void RoutineScheduler::Finish(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.handle) return;
  Routine::Handle h = s.handle;
  // Emptied before the frame is destroyed: destructors of the routine's locals may call back in
  // here, and a second Finish must find nothing to do.
  s.handle = {};
  SetKind(index, WaitKind::Finished);
  if (s.waits && s.waits->job) {
    s.waits->job->cancelled.store(true, std::memory_order_relaxed);  // nobody will read its result
  }
  s.ClearWaits();
  --s.object->routines_;
  ++finishedSlots_;
  while (firstLive_ < slots_.size() && !slots_[firstLive_].handle) ++firstLive_;
  // Set for a normal end, a fault and a stop alike, so a parent is not left waiting on a child
  // that is gone. Destroying the frame comes last because it may run code that moves the slots.
  if (s.waits && s.waits->finished) s.waits->finished->done = true;
  h.destroy();
}

// A running routine cannot have its frame destroyed under it, so it is marked and Resume finishes
// it once it next suspends.
void RoutineScheduler::Stop(RoutineId id) {
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].id != id || !slots_[i].handle) continue;
    if (slots_[i].running) {
      slots_[i].stopRequested = true;
    } else {
      Finish(i);
    }
    return;
  }
}

// An object's routines usually sit at one end of the list (the newest spawned; the first loaded
// when a scene unloads in order): walk in from both ends and stop once the object has none left.
template <class Match>
void RoutineScheduler::StopMatching(const GameObject& object, Match match) {
  // With ten live slots and the object's two routines in slots 8 and 9, the order is 0, 9, 1, 8,
  // and the walk ends after four looks. A routine that is only marked to stop still counts, so the
  // walk then goes on until the ends meet.
  uint32_t lo = firstLive_;
  auto hi = static_cast<uint32_t>(slots_.size());
  auto stop = [&](uint32_t i) {
    if (!slots_[i].handle || !match(slots_[i])) return;
    if (slots_[i].running) {
      slots_[i].stopRequested = true;
    } else {
      Finish(i);
    }
  };
  while (lo < hi && object.routines_ > 0) {
    stop(lo++);
    if (lo < hi && object.routines_ > 0) stop(--hi);
  }
}

void RoutineScheduler::StopAllOf(const Component& owner) {
  if (owner.GetGameObject().routines_ == 0) return;
  StopMatching(owner.GetGameObject(), [&](const Slot& s) { return s.owner == &owner; });
}

void RoutineScheduler::StopAllOf(const GameObject& object) {
  if (object.routines_ == 0) return;
  StopMatching(object, [&](const Slot& s) { return s.object == &object; });
}

// Counts waiting routines too; finished slots stay in the list until Compact.
std::size_t RoutineScheduler::RunningCount() const { return slots_.size() - finishedSlots_; }

// Tells whether a wait is over. The frame must have moved on since the wait began, so a wait of 0
// seconds still lasts until the next frame. For a job this also has an effect: passing the
// deadline marks it timed out and cancelled.
bool RoutineScheduler::Due(const Slot& s) {
  switch (s.kind) {
    case WaitKind::Seconds:
      return world_.GetFrameCount() > s.yieldFrame && world_.GetTime() + kTimeEpsilon >= s.wakeTime;
    case WaitKind::Frame: return world_.GetFrameCount() > s.yieldFrame;
    case WaitKind::Signal:
      return world_.GetFrameCount() > s.yieldFrame && s.waits && s.waits->waitingOn && s.waits->waitingOn->done;
    case WaitKind::Job:
      if (world_.GetFrameCount() <= s.yieldFrame) return false;
      if (!s.waits || !s.waits->job) return true;  // a job wait always holds its job
      // Tested before the deadline, so a job that finished late but before this look still counts
      // as done.
      if (s.waits->job->done.load(std::memory_order_acquire)) return true;
      if (world_.GetUnscaledTime() + kTimeEpsilon < s.wakeTime) return false;
      s.waits->job->timedOut = true;
      s.waits->job->cancelled.store(true, std::memory_order_relaxed);
      return true;
    case WaitKind::Running:
    case WaitKind::FixedStep:
    case WaitKind::Condition:
    case WaitKind::Finished: return false;
  }
  return false;
}

template <bool kAskAhead>
void RoutineScheduler::ResumeWaiting(std::size_t count, double now) {
  for (uint32_t i = 0; i < count; ++i) {
    if constexpr (kAskAhead) {
      // A resumed routine reads its frame and its behaviour, which a large scene has out of the
      // cache: ask for the slots due a little ahead, with what they point at.
      if (i + kAhead < count && wake_[i + kAhead].time <= now) {
        const Wake& soon = wake_[i + kAhead];
        __builtin_prefetch(&slots_[i + kAhead]);
        __builtin_prefetch(soon.frame);
        __builtin_prefetch(soon.owner);
      }
    }
    // Indexed afresh on each turn, because a resumed routine may have grown the arrays.
    if (wake_[i].time <= now) ResumeIfDue(i);  // most slots wait for a time not come yet
  }
}

void RoutineScheduler::ResumeIfDue(uint32_t i) {
  Slot& s = slots_[i];
  if (!s.handle || s.running) return;
  if (s.kind == WaitKind::Condition) {
    if (world_.GetFrameCount() <= s.yieldFrame) return;
    bool holds = false;
    std::function<bool()> condition = s.W().condition;  // the check may start routines and move the slots
    ++world_.callbackDepth_;
    try {
      holds = condition();
    } catch (...) {
      --world_.callbackDepth_;
      world_.ReportFault(slots_[i].owner, "routine condition", Describe(std::current_exception()));
      Finish(i);
      return;
    }
    --world_.callbackDepth_;
    // If the condition stopped its own routine, the slot is empty by now and Resume returns at
    // once.
    if (holds) Resume(i);
  } else if (Due(s)) {
    Resume(i);
  }
}

void RoutineScheduler::ResumeDue() {
  // Routines started during this walk wait for the next frame.
  const std::size_t count = slots_.size();
  const double now = world_.GetTime() + kTimeEpsilon;
  if (count > kCachedSlots) {
    ResumeWaiting<true>(count, now);
  } else {
    ResumeWaiting<false>(count, now);
  }

  const uint64_t frame = world_.GetFrameCount();
  const std::size_t calls = delayed_.size();
  for (std::size_t i = 0; i < calls; ++i) {
    // A copy, since the call may add delayed calls and move the list. Those added lie past the
    // count taken above and wait for a later frame.
    DelayedCall call = delayed_[i];
    if (!call.owner || frame <= call.yieldFrame || now < call.wakeTime) continue;
    // Blanked and uncounted before the call, so inside the operation IsInvoking no longer sees
    // this entry, and the operation may schedule itself again.
    delayed_[i].owner = nullptr;
    --call.owner->delayedCalls_;
    world_.Guard(*call.owner, call.op->name.c_str(), [&] { call.op->call(*call.owner, Value{}); });
  }
  std::erase_if(delayed_, [](const DelayedCall& d) { return d.owner == nullptr; });

  // Packing renumbers slots, so it must not happen while a Resume further up the stack holds an
  // index. With 40 finished slots, a list of 150 is packed (160 > 150) but one of 200 is not.
  if (resumeDepth_ == 0 && finishedSlots_ > 32 && finishedSlots_ * 4 > slots_.size()) Compact();
}

// Changes the kind of wait and keeps the count of fixed-step waiters and the wake time in line
// with it. A fixed-step wait gets kNever because ResumeFixedStep handles it, not the frame walk.
void RoutineScheduler::SetKind(uint32_t index, WaitKind kind) {
  Slot& s = slots_[index];
  if (s.kind == WaitKind::FixedStep) --fixedStepWaiters_;
  if (kind == WaitKind::FixedStep) ++fixedStepWaiters_;
  s.kind = kind;
  const bool checked = kind == WaitKind::Seconds || kind == WaitKind::Frame || kind == WaitKind::Condition ||
                       kind == WaitKind::Signal || kind == WaitKind::Job;
  wake_[index].time = checked ? kAlways : kNever;
}

void RoutineScheduler::ResumeFixedStep() {
  if (fixedStepWaiters_ == 0) return;
  const uint64_t step = world_.GetFixedStepCount();
  const std::size_t count = slots_.size();
  for (uint32_t i = 0; i < count; ++i) {
    Slot& s = slots_[i];
    // For this kind yieldFrame holds a step count, not a frame: a wait begun at step 7 ends when
    // the count is 8 or more.
    if (s.handle && !s.running && s.kind == WaitKind::FixedStep && step > s.yieldFrame) Resume(i);
  }
}

void RoutineScheduler::Compact() {
  std::size_t out = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].handle) continue;
    if (out != i) {
      slots_[out] = std::move(slots_[i]);
      wake_[out] = wake_[i];
    }
    // The awaitables find their slot through the promise, so a moved routine must learn its new
    // index before it waits again.
    slots_[out].handle.promise().slot = static_cast<uint32_t>(out);
    ++out;
  }
  slots_.resize(out);
  wake_.resize(out);
  finishedSlots_ = 0;
  firstLive_ = 0;
}

void RoutineScheduler::WaitSeconds(uint32_t slot, double seconds) {
  Slot& s = slots_[slot];
  SetKind(slot, WaitKind::Seconds);
  s.wakeTime = world_.GetTime() + seconds;
  s.yieldFrame = world_.GetFrameCount();
  // Must follow SetKind, which has just written kAlways. With the real time here the walk can pass
  // over the slot without reading it.
  wake_[slot].time = s.wakeTime;
}

void RoutineScheduler::WaitNextFrame(uint32_t slot) {
  SetKind(slot, WaitKind::Frame);
  slots_[slot].yieldFrame = world_.GetFrameCount();
}

void RoutineScheduler::WaitFixedStep(uint32_t slot) {
  SetKind(slot, WaitKind::FixedStep);
  slots_[slot].yieldFrame = world_.GetFixedStepCount();
}

void RoutineScheduler::WaitUntil(uint32_t slot, std::function<bool()> condition) {
  Slot& s = slots_[slot];
  SetKind(slot, WaitKind::Condition);
  s.W().condition = std::move(condition);
  s.yieldFrame = world_.GetFrameCount();
}

void RoutineScheduler::WaitFor(uint32_t slot, std::shared_ptr<Signal> signal) {
  Slot& s = slots_[slot];
  SetKind(slot, WaitKind::Signal);
  s.W().waitingOn = std::move(signal);
  s.yieldFrame = world_.GetFrameCount();
}

// Records a wait on a job, with a deadline in unscaled time; a negative timeout means no deadline.
// At unscaled time 12 a timeout of 5 gives 17. The wake array stays at kAlways, because the walk
// compares it with scaled game time and would misread this deadline.
void RoutineScheduler::WaitJob(uint32_t slot, std::shared_ptr<detail::JobStateBase> job, double timeout) {
  Slot& s = slots_[slot];
  SetKind(slot, WaitKind::Job);
  job->timeout = timeout;
  job->timedOut = false;
  s.wakeTime = timeout < 0 ? std::numeric_limits<double>::infinity() : world_.GetUnscaledTime() + timeout;
  s.W().job = std::move(job);
  s.yieldFrame = world_.GetFrameCount();
}

bool RoutineScheduler::StartChild(uint32_t parent, Routine::Handle child) {
  auto finished = std::make_shared<Signal>();
  Component* owner = slots_[parent].owner;
  uint32_t c = Add(*owner, child);
  Waits& w = slots_[c].W();
  w.finished = finished;
  w.parent = slots_[parent].id;
  w.parentSlot = parent;
  // The parent's wait is recorded before the child runs, so that it is in place if the child
  // suspends.
  WaitFor(parent, finished);
  // The parent is still running (inside its await); the child runs now up to its first wait.
  Resume(c);
  Slot& p = slots_[parent];
  // A parent asked to stop meanwhile stays suspended even if the child has ended, so control
  // returns to its Resume, which finishes it.
  if (!finished->done || p.stopRequested) return true;
  SetKind(parent, WaitKind::Running);
  if (p.waits) p.waits->waitingOn.reset();
  return false;
}

// Schedules an operation, which is called with an empty argument in a later frame; a negative
// delay counts as 0. The entry keeps plain pointers, so the owner and the operation must live
// until the call runs or is cancelled.
void RoutineScheduler::Invoke(Component& owner, const OperationInfo& op, double delay) {
  if (owner.delayedCalls_ == UINT16_MAX) {
    Log::Error(owner.GetLabel() + ": too many delayed calls waiting; " + op.name + " not scheduled");
    return;
  }
  ++owner.delayedCalls_;
  delayed_.push_back({&owner, &op, world_.GetTime() + (delay > 0 ? delay : 0), world_.GetFrameCount()});
}

// An empty name cancels all the owner's waiting calls.
void RoutineScheduler::CancelInvoke(const Component& owner, std::string_view name) {
  if (owner.delayedCalls_ == 0) return;
  for (DelayedCall& d : delayed_) {
    if (d.owner == &owner && (name.empty() || d.op->name == name)) {
      d.owner = nullptr;
      --const_cast<Component&>(owner).delayedCalls_;
    }
  }
  // Entries are only blanked here: this may run inside the walk of ResumeDue.
}

bool RoutineScheduler::IsInvoking(const Component& owner, std::string_view name) const {
  if (owner.delayedCalls_ == 0) return false;
  for (const DelayedCall& d : delayed_) {
    if (d.owner == &owner && (name.empty() || d.op->name == name)) return true;
  }
  return false;
}

}  // namespace engine
