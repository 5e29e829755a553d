#pragma once
// Timed routines as C++20 coroutines. A routine belongs to the behaviour that started it, runs
// at once up to its first wait, resumes in the routine phase of the frame, and stops when its
// object is deactivated or destroyed.
//
//   Routine Transformation::transfor_car_set() {
//     co_await Wait(CarRobot_delay);
//     ...
//   }
//
// Take parameters by value: a reference to a temporary dangles after the first wait.
//
// g++ 12 copies an aggregate or lambda temporary written inside a co_await bit for bit and
// destroys both copies. So every awaitable here has a constructor, and a condition for Until
// written in place captures by reference only; give a value-capturing one a name first. It also
// frees a result twice in `c ? co_await a : co_await b`: write one co_await per statement.
//
// Work for another thread is a Job (Job.h): `JobResult<T> r = co_await job;`.

#include <atomic>
#include <charconv>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class RoutineScheduler;

/// Set once; a routine waiting on it resumes in the next routine phase after that. Atomic, so
/// another thread may set it; anything it hands over needs its own synchronisation (or a Job).
struct Signal {
  std::atomic<bool> done{false};
};

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  /// Hands the coroutine to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  /// Waiting on a routine starts it (owned by the same behaviour) and resumes the moment it
  /// ends; one that ends without waiting lets the caller go straight on.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{Release()}; }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

/// Identifies a started routine, for StopRoutine. 0: none.
using RoutineId = uint64_t;

/// Resume on the first frame whose game time is at least now + seconds (scaled). 0: next frame.
/// Seconds as the scene meant them: a float field holding 1.2 waits 1.2 s, not 1.2000000477 s
/// (which would end a frame late).
template <class T>
requires std::is_arithmetic_v<T>
double ToSeconds(T value) {
  if constexpr (std::is_same_v<T, float>) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double out = 0;
    std::from_chars(text, end, out);
    return out;
  } else {
    return static_cast<double>(value);
  }
}

struct Wait {
  double seconds;
  template <class T>
  requires std::is_arithmetic_v<T>
  explicit Wait(T s) : seconds(ToSeconds(s)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resume in the routine phase of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resume after the next physics step's contacts.
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resume in the first routine phase, from the next frame on, in which the condition holds.
struct Until {
  std::function<bool()> condition;
  template <class F>
  explicit Until(F&& c) : condition(std::forward<F>(c)) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "a condition written inside co_await may capture by reference only (g++ 12 destroys it twice); "
                  "name the lambda first");
  }
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Resume in the first routine phase after the signal is set (downloads, other routines).
struct WaitSignal {
  std::shared_ptr<Signal> signal;
  explicit WaitSignal(std::shared_ptr<Signal> s) : signal(std::move(s)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace engine
