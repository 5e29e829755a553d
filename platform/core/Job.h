#pragma once
// Work on a worker thread whose result a routine waits for (downloads, picture decoding):
//
//   Job<Picture> job = RunJob([path](const JobToken& token) { return Decode(path, token); });
//   JobResult<Picture> r = co_await job.Within(2.0);
//   if (!r) { Log::Warning(r.Error()); co_return; }
//
// The callable runs on a worker: it must not touch the world, objects, components or Refs
// (their counts are not atomic); give it copies of what it needs. Whatever it throws becomes the
// result's error text. The waiting routine resumes in the routine phase of the first frame that
// sees the result, never inside the await. When the routine stops (its object deactivated or
// destroyed) the job is cancelled: the result is dropped and nothing more of the routine runs.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"

namespace engine {

/// What a job's callable may ask while it runs: whether anyone still wants its result.
class JobToken {
 public:
  explicit JobToken(const std::atomic<bool>& cancelled) : cancelled_(&cancelled) {}
  /// True once the waiting routine stopped, the wait timed out or the world is closing; a long
  /// job should return early (what it returns is dropped).
  bool IsCancelled() const { return cancelled_->load(std::memory_order_relaxed); }

 private:
  const std::atomic<bool>* cancelled_;
};

namespace detail {
// Shared by the frame thread and one worker. The worker writes the result, then sets `done`
// with release order; the frame reads the result only after seeing `done` with acquire order.
// Everything not atomic below `done` is written by one side only.
struct JobStateBase {
  virtual ~JobStateBase() = default;
  /// On a worker: runs the callable unless the job was cancelled first, then sets `done`.
  void RunOnWorker();
  virtual void Work(const JobToken& token) = 0;
  void Fail(std::string text) {
    error = std::move(text);
    done.store(true, std::memory_order_release);
  }

  std::atomic<bool> done{false};
  std::atomic<bool> cancelled{false};
  std::string error;  // worker-written before `done`
  // Frame thread only.
  double timeout = -1;    // of the wait now on it, in real seconds; -1: none
  bool timedOut = false;  // that wait gave up
  bool taken = false;     // the result was handed to a routine
};

template <class T>
struct JobState final : JobStateBase {
  std::function<T(const JobToken&)> work;
  std::optional<T> value;
  void Work(const JobToken& token) override {
    try {
      value.emplace(work(token));
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "unknown fault";
    }
    work = nullptr;  // what it captured is let go on the worker, before the frame can see `done`
  }
};

std::string FormatSeconds(double seconds);
}  // namespace detail

/// A job's outcome as the waiting routine receives it: the value, or the error text.
template <class T>
class JobResult {
 public:
  JobResult(std::optional<T> value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}
  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  /// The value; a scene-data fault naming the error when the job failed or timed out.
  T& Value() {
    if (!value_) throw SceneDataError("job failed: " + error_);
    return *value_;
  }
  T* operator->() { return &Value(); }
  T& operator*() { return Value(); }
  /// Why there is no value ("timed out after 2 s", or what the callable threw); empty when Ok.
  const std::string& Error() const { return error_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

/// A started job. Cheap to copy; every copy names the same work. Awaited by one routine.
template <class T>
class Job {
 public:
  explicit Job(std::shared_ptr<detail::JobState<T>> state) : state_(std::move(state)) {}

  class Awaiter {
   public:
    Awaiter(std::shared_ptr<detail::JobState<T>> state, double timeout) : state_(std::move(state)), timeout_(timeout) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitJob(h.promise().slot, state_, timeout_); }
    JobResult<T> await_resume() const {
      detail::JobState<T>& s = *state_;
      if (s.timedOut) return {std::nullopt, "timed out after " + detail::FormatSeconds(s.timeout) + " s"};
      if (s.taken) return {std::nullopt, "the job's result was already taken by another wait"};
      s.taken = true;
      return {std::move(s.value), s.error};
    }

   private:
    std::shared_ptr<detail::JobState<T>> state_;
    double timeout_;
  };

  /// Waits with no time limit.
  Awaiter operator co_await() const { return Awaiter(state_, -1); }
  /// Waits at most `seconds` of real time (unscaled: the time scale does not slow it); past it
  /// the result is "timed out after N s" and the job is cancelled.
  Awaiter Within(double seconds) const { return Awaiter(state_, seconds < 0 ? 0 : seconds); }
  /// The worker has finished (or the job was refused). Safe from the frame thread at any time.
  bool IsDone() const { return state_->done.load(std::memory_order_acquire); }
  /// Drops the result; a callable that looks at its token may stop early.
  void Cancel() const { state_->cancelled.store(true, std::memory_order_relaxed); }

 private:
  std::shared_ptr<detail::JobState<T>> state_;
};

/// The world's worker threads. Started on the first job, so a world that runs none has none;
/// joined when the world closes, with every job still queued or running cancelled first.
class JobPool {
 public:
  static constexpr std::size_t kWorkers = 2;

  JobPool() = default;
  ~JobPool() { Shutdown(); }
  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;

  /// Queues `work` (a callable taking nothing or a `const JobToken&`, returning a value) for a
  /// worker. After Shutdown the job is refused at once with an error.
  template <class F>
  auto Run(F work) {
    using T = std::remove_cvref_t<
        typename std::conditional_t<std::is_invocable_v<F&, const JobToken&>, std::invoke_result<F&, const JobToken&>,
                                    std::invoke_result<F&>>::type>;
    static_assert(!std::is_void_v<T>, "a job returns its result; return a bool or a small struct");
    auto state = std::make_shared<detail::JobState<T>>();
    if constexpr (std::is_invocable_v<F&, const JobToken&>) {
      state->work = std::move(work);
    } else {
      state->work = [w = std::move(work)](const JobToken&) mutable { return w(); };
    }
    Submit(state);
    return Job<T>(std::move(state));
  }

  /// Cancels every job queued or running and joins the workers; a running callable is waited
  /// for (never detached), so a long one should look at its token.
  void Shutdown();
  /// Jobs queued or running now.
  std::size_t Pending() const;

 private:
  void Submit(std::shared_ptr<detail::JobStateBase> job);
  void WorkLoop(std::size_t index);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<detail::JobStateBase>> queue_;
  std::vector<std::shared_ptr<detail::JobStateBase>> running_;  // one entry per worker
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

}  // namespace engine
