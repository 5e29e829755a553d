/*
 * Runs submitted jobs on worker threads and winds them down. Submit queues a job, WorkLoop takes
 * it and RunOnWorker runs it and sets its done flag. One mutex guards the queue, the running slots
 * and the stop flag; callables run with it released.
 */
#include "platform/core/Job.h"

#include <charconv>

namespace engine {
namespace detail {

void JobStateBase::RunOnWorker() {
  // A cancelled job is skipped but still marked done, so nobody polls it forever.
  if (!cancelled.load(std::memory_order_relaxed)) Work(JobToken(cancelled));
  done.store(true, std::memory_order_release);
}

std::string FormatSeconds(double seconds) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
  return std::string(text, end);
}

}  // namespace detail

void JobPool::Submit(std::shared_ptr<detail::JobStateBase> job) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      if (workers_.empty()) {
        // Sized before the threads start, as each worker writes its own slot by index.
        running_.resize(kWorkers);
        for (std::size_t i = 0; i < kWorkers; ++i) workers_.emplace_back([this, i] { WorkLoop(i); });
      }
      queue_.push_back(std::move(job));
      wake_.notify_one();
      return;
    }
  }
  job->cancelled.store(true, std::memory_order_relaxed);
  job->Fail("the world is closing; the job did not run");
}

void JobPool::WorkLoop(std::size_t index) {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left to hand back
    std::shared_ptr<detail::JobStateBase> job = std::move(queue_.front());
    queue_.pop_front();
    // The slot lets Shutdown cancel this job and Pending count it while it runs.
    running_[index] = job;
    lock.unlock();
    job->RunOnWorker();
    lock.lock();
    running_[index].reset();
    lock.unlock();
    job.reset();  // the last owner may be this worker: let the state go outside the lock
    lock.lock();
  }
}

void JobPool::Shutdown() {
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (auto& job : queue_) job->cancelled.store(true, std::memory_order_relaxed);
    for (auto& job : running_) {
      if (job) job->cancelled.store(true, std::memory_order_relaxed);
    }
    // Moved out so the joins happen without the lock, which the workers need to finish. A second
    // Shutdown finds no threads to join.
    workers = std::move(workers_);
    workers_.clear();
  }
  wake_.notify_all();
  // Queued jobs are cancelled: the workers mark them done without running them, then return.
  for (std::thread& w : workers) w.join();
}

std::size_t JobPool::Pending() const {
  std::lock_guard lock(mutex_);
  std::size_t count = queue_.size();
  for (const auto& job : running_) count += job ? 1 : 0;
  return count;
}

}  // namespace engine
