// Jobs: work on a worker thread whose result a routine awaits, with a time-out in real seconds
// and cancellation when the routine stops. A test holds a job on a latch it controls, so which
// frame sees the result is decided by the test, not by the scheduler of the machine.

#include "platform/core/Job.h"

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/core/FrameJournal.h"
#include "tests/support/WaitUntil.h"

namespace engine::frametest {
namespace {

using Lines = std::vector<std::string>;
using JobTest = FrameTest;

const std::set<std::string> kQuiet = {"Created", "Enabled",       "Start",      "FixedUpdate",
                                      "Update",  "AnimationStep", "LateUpdate", "GUI"};

// The frame thread waits for a worker it has already released; bounded, so a fault fails the
// test instead of hanging it.
template <class T>
bool AwaitWorker(const Job<T>& job) {
  return testing_support::WaitUntil([&] { return job.IsDone(); });
}

void NoteResultOf(JobResult<int>& r) { Note(r ? "value " + std::to_string(r.Value()) : "error " + r.Error()); }

Routine NoteResult(Job<int> job, double timeout) {
  if (timeout < 0) {
    JobResult<int> r = co_await job;
    NoteResultOf(r);
  } else {
    JobResult<int> r = co_await job.Within(timeout);
    NoteResultOf(r);
  }
}

TEST_F(JobTest, AValueOrTheTextOfWhatWasThrownReachesTheRoutine) {
  struct ResultCase {
    const char* name;
    std::function<int()> work;
    const char* noted;
  };
  const std::vector<ResultCase> cases = {
      {"a value", [] { return 42; }, "value 42"},
      {"an exception", []() -> int { throw std::runtime_error("picture header is cut short"); },
       "error picture header is cut short"},
      {"not an exception", []() -> int { throw 5; }, "error unknown fault"},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    Recorder& r = Make("Loader");
    r.mute = {"FixedUpdate", "GUI", "Start", "LateUpdate"};
    Take();
    Job<int> job = r.RunJob(c.work);
    r.StartRoutine(NoteResult(job, -1));
    ASSERT_TRUE(AwaitWorker(job));
    EXPECT_TRUE(Take().empty());  // never inside the await, even when the result is there
    Run(1);
    // In the routine phase: after the every-frame callbacks, before animation.
    EXPECT_EQ(Take(), (Lines{"1 Loader.Update", std::string("1 ") + c.noted, "1 Loader.AnimationStep"}));
  }
}

TEST_F(JobTest, AResultArrivingLaterResumesTheRoutineInTheFirstFrameThatSeesIt) {
  Recorder& r = Make("Loader");
  r.mute = kQuiet;
  auto gate = std::make_shared<std::latch>(1);
  Job<int> job = r.RunJob([gate] {
    gate->wait();
    return 7;
  });
  r.StartRoutine(NoteResult(job, -1));
  Take();
  Run(3);
  EXPECT_TRUE(Take().empty());
  gate->count_down();
  ASSERT_TRUE(AwaitWorker(job));
  Run(1);
  EXPECT_EQ(Take(), (Lines{"4 value 7"}));
}

TEST_F(JobTest, AWaitTimesOutAfterItsRealSecondsWhateverTheTimeScale) {
  // Frames of 0.01 s of real time; the routine starts before the first frame, so the wait gives
  // up in frame 200 (2.00 s) and not in frame 199 (1.99 s).
  struct TimeoutCase {
    const char* name;
    float timeScale;
    int releaseInFrame;  // the worker is let go (and done) in this frame's Update; 0: never
    Lines noted;
  };
  const std::vector<TimeoutCase> cases = {
      {"result at 1.99 s", 1, 199, {"199 value 9"}},
      {"result at 2 s, before the routine phase", 1, 200, {"200 value 9"}},
      {"no result by 2 s", 1, 0, {"200 error timed out after 2 s"}},
      {"no result by 2 s, time frozen", 0, 0, {"200 error timed out after 2 s"}},
      {"no result by 2 s, slow motion", 0.25f, 0, {"200 error timed out after 2 s"}},
  };
  for (const TimeoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewWorld();
    world().SetTimeScale(c.timeScale);
    Recorder& r = Make("Loader");
    r.mute = kQuiet;
    auto gate = std::make_shared<std::latch>(1);
    auto running = std::make_shared<std::latch>(1);
    auto sawCancel = std::make_shared<std::atomic<bool>>(false);
    Job<int> job = r.RunJob([gate, running, sawCancel](const JobToken& token) {
      running->count_down();
      gate->wait();
      sawCancel->store(token.IsCancelled());
      return 9;
    });
    r.on["Update"] = [&, job, gate] {
      if (static_cast<int>(world().GetFrameCount()) != c.releaseInFrame) return;
      gate->count_down();
      EXPECT_TRUE(AwaitWorker(job));
    };
    r.StartRoutine(NoteResult(job, 2.0));
    running->wait();  // on the worker already: a job cancelled before it starts never runs
    Take();
    for (int frame = 1; frame <= 200; ++frame) world().Frame(0.01);
    EXPECT_EQ(Take(), c.noted);
    if (c.releaseInFrame == 0) {
      gate->count_down();
      ASSERT_TRUE(AwaitWorker(job));
      EXPECT_TRUE(sawCancel->load());  // the worker could have stopped early
      Run(2);
      EXPECT_TRUE(Take().empty());  // the late result goes nowhere
    }
  }
}

TEST_F(JobTest, AJobFinishingWhileItsObjectGoesRunsNothingOfTheRoutine) {
  // The worker is let go in the same frame the object is destroyed (or deactivated), so the
  // result lands while the routine is being stopped; repeated to give the race its chances.
  struct StopCase {
    const char* name;
    bool destroy;
  };
  for (const StopCase& c : {StopCase{"destroyed", true}, StopCase{"deactivated", false}}) {
    SCOPED_TRACE(c.name);
    for (int round = 0; round < 40; ++round) {
      NewWorld();
      Recorder& r = Make("Loader");
      r.mute = kQuiet;
      Ref<GameObject> object(&r.GetGameObject());
      auto gate = std::make_shared<std::latch>(1);
      auto result = std::make_shared<std::vector<int>>(1000, 1);  // something for ASan to see leak
      Job<std::shared_ptr<std::vector<int>>> job = r.RunJob([gate, result] {
        gate->wait();
        return result;
      });
      r.StartRoutine([](Job<std::shared_ptr<std::vector<int>>> j) -> Routine {
        [[maybe_unused]] auto got = co_await j;
        Note("resumed");
      }(job));
      Run(1);
      r.on["LateUpdate"] = [&, gate] {
        r.on["LateUpdate"] = nullptr;  // once
        gate->count_down();
        if (c.destroy) {
          world().Destroy(r.GetGameObject());
        } else {
          r.GetGameObject().SetActive(false);
        }
      };
      Run(1);
      ASSERT_TRUE(AwaitWorker(job));
      Run(2);
      EXPECT_TRUE(Matching("resumed").empty());
      EXPECT_EQ(world().Routines().RunningCount(), 0u);
      EXPECT_EQ(static_cast<bool>(object), !c.destroy);
      if (!c.destroy) object->SetActive(true);
      Run(1);
      EXPECT_TRUE(Matching("resumed").empty());  // reactivating does not bring it back
    }
  }
}

TEST_F(JobTest, ClosingTheWorldCancelsRunningAndQueuedJobsAndJoinsTheWorkers) {
  Recorder& r = Make("Loader");
  std::atomic<int> started{0};
  std::atomic<int> stoppedEarly{0};
  auto spin = [&](const JobToken& token) {
    ++started;
    while (!token.IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++stoppedEarly;
    return 0;
  };
  std::vector<Job<int>> jobs;
  for (std::size_t i = 0; i < JobPool::kWorkers; ++i) jobs.push_back(r.RunJob(spin));
  testing_support::WaitUntil([&] { return started == static_cast<int>(JobPool::kWorkers); });
  ASSERT_EQ(started.load(), static_cast<int>(JobPool::kWorkers));
  std::atomic<bool> queuedRan{false};
  Job<int> queued = r.RunJob([&] {
    queuedRan = true;
    return 1;
  });
  r.StartRoutine(NoteResult(jobs.front(), -1));
  world_.reset();  // returns only once the workers have stopped
  EXPECT_EQ(stoppedEarly.load(), static_cast<int>(JobPool::kWorkers));
  EXPECT_FALSE(queuedRan.load());
  EXPECT_TRUE(queued.IsDone());
  for (const Job<int>& j : jobs) EXPECT_TRUE(j.IsDone());
  EXPECT_TRUE(Matching("value").empty());
}

TEST_F(JobTest, AJobAskedForOnceTheWorldIsClosingIsRefusedWithAReason) {
  Recorder& r = Make("Loader");
  auto seen = std::make_shared<std::string>();
  r.on["Destroyed"] = [&r, seen] {
    Job<int> late = r.RunJob([] { return 1; });
    *seen = late.IsDone() ? "refused" : "queued";
  };
  world().Jobs().Shutdown();
  world().Destroy(r.GetGameObject());
  Run(1);
  EXPECT_EQ(*seen, "refused");
}

}  // namespace
}  // namespace engine::frametest
