// One frame of a scene with the game's usual mix of behaviours (per ten objects: six movers,
// two that find an object by tag, two with a timed routine), next to a plain array loop that
// does exactly the same work with no engine in between. The gap between the two is what the
// engine's frame costs per object: pass lists, the fault boundary, the routine scheduler and
// the empty phases. Both sides call the same work functions, and report how many routine
// wake-ups they did per frame, so the reader can check the work matched.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kBound = 50;  // movers bounce inside a 100 m square
constexpr int kWarmUpFrames = 120;

// --- The work, shared by both sides -----------------------------------------------------------

// A small spin about y, applied every frame; renormalised so a long run cannot drift.
inline void Move(Vec3& position, Quat& rotation, Vec3& velocity, float dt) {
  constexpr Quat kSpin{0, 0.0087265f, 0, 0.9999619f};  // 1 degree about y
  position += velocity * dt;
  if (position.x < -kBound || position.x > kBound) velocity.x = -velocity.x;
  if (position.z < -kBound || position.z > kBound) velocity.z = -velocity.z;
  Quat r = rotation * kSpin;
  float n = 1.0f / std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  rotation = {r.x * n, r.y * n, r.z * n, r.w * n};
}

inline float DistanceTo(Vec3 self, Vec3 target) { return Vec3::Distance(self, target); }

// --- The scene plan, shared by both sides ---------------------------------------------------

enum class Kind { Mover, Seeker, Pulser };

struct Planned {
  Kind kind = Kind::Mover;
  std::string tag = "Untagged";
  std::string lookFor;  // seekers
  Vec3 position;
  Vec3 velocity;
  double period = 0;  // pulsers, seconds
  double phase = 0;   // pulsers: the first wait, so wake-ups spread over frames as in play
};

// Per ten objects: 6 movers, 2 seekers, 2 pulsers, interleaved as spawned games interleave them.
// The first movers carry the tags the seekers look for: one Player, three Respawn points.
std::vector<Planned> Plan(int count) {
  static constexpr Kind kPattern[10] = {Kind::Mover, Kind::Mover, Kind::Seeker, Kind::Mover, Kind::Pulser,
                                        Kind::Mover, Kind::Mover, Kind::Seeker, Kind::Mover, Kind::Pulser};
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> place(-kBound, kBound), speed(-3, 3);
  std::uniform_real_distribution<double> period(0.1, 0.5);
  std::vector<Planned> plan;
  plan.reserve(static_cast<std::size_t>(count));
  int movers = 0, seekers = 0;
  for (int i = 0; i < count; ++i) {
    Planned s;
    s.kind = kPattern[i % 10];
    s.position = {place(rng), 0, place(rng)};
    if (s.kind == Kind::Mover) {
      s.velocity = {speed(rng), 0, speed(rng)};
      if (movers == 0) s.tag = "Player";
      if (movers >= 1 && movers <= 3) s.tag = "Respawn";
      ++movers;
    } else if (s.kind == Kind::Seeker) {
      s.lookFor = seekers++ % 2 == 0 ? "Player" : "Respawn";
    } else {
      s.period = period(rng);
      s.phase = std::uniform_real_distribution<double>(0, s.period)(rng);
    }
    plan.push_back(std::move(s));
  }
  return plan;
}

// --- The engine side ------------------------------------------------------------------------

class BenchMover final : public engine::Behaviour {
 public:
  Vec3 velocity;

  void Update() override {
    engine::Transform& t = GetTransform();
    Vec3 p = t.GetLocalPosition();
    Quat r = t.GetLocalRotation();
    Move(p, r, velocity, DeltaTime());
    t.SetLocalPosition(p);
    t.SetLocalRotation(r);
  }
};

class BenchSeeker final : public engine::Behaviour {
 public:
  std::string lookFor;
  float distance = 0;

  void Update() override {
    if (engine::GameObject* target = FindWithTag(lookFor)) {
      distance = DistanceTo(GetTransform().GetPosition(), target->GetTransform().GetPosition());
    }
  }
};

class BenchPulser final : public engine::Behaviour {
 public:
  double period = 0.25;
  double phase = 0;
  int64_t pulses = 0;

  void Start() override { StartRoutine(Pulse()); }

 private:
  engine::Routine Pulse() {
    co_await engine::Wait(phase);
    for (;;) {
      co_await engine::Wait(period);
      ++pulses;
    }
  }
};

struct EngineScene {
  engine::World world;
  std::vector<BenchPulser*> pulsers;

  explicit EngineScene(int count) {
    int i = 0;
    for (const Planned& s : Plan(count)) {
      engine::GameObject& o = world.CreateObject("Prop " + std::to_string(i++));
      o.SetTag(s.tag);
      o.GetTransform().SetLocalPosition(s.position);
      if (s.kind == Kind::Mover) {
        o.AddComponent<BenchMover>().velocity = s.velocity;
      } else if (s.kind == Kind::Seeker) {
        o.AddComponent<BenchSeeker>().lookFor = s.lookFor;
      } else {
        auto& p = o.AddComponent<BenchPulser>();
        p.period = s.period;
        p.phase = s.phase;
        pulsers.push_back(&p);
      }
    }
    // Starts run and every routine reaches its loop before anything is timed.
    for (int f = 0; f < kWarmUpFrames; ++f) world.Frame();
  }

  int64_t Pulses() const {
    int64_t sum = 0;
    for (const BenchPulser* p : pulsers) sum += p->pulses;
    return sum;
  }
};

// --- The plain side -------------------------------------------------------------------------

struct PlainObject {
  Kind kind;
  Vec3 position;
  Quat rotation;
  Vec3 velocity;
  std::string lookFor;
  float distance = 0;
  double period = 0;
  double timer = 0;
  int64_t pulses = 0;
};

struct PlainScene {
  std::vector<PlainObject> objects;
  std::unordered_map<std::string, std::size_t> firstWithTag;

  explicit PlainScene(int count) {
    for (const Planned& s : Plan(count)) {
      if (s.tag != "Untagged") firstWithTag.emplace(s.tag, objects.size());
      objects.push_back({s.kind, s.position, Quat{}, s.velocity, s.lookFor, 0, s.period, s.phase + s.period, 0});
    }
    for (int f = 0; f < kWarmUpFrames; ++f) Frame();
  }

  void Frame() {
    // The engine counts routine waits in double game time and resumes on the first frame at or
    // past the wake time; the countdown does the same so both wake equally often.
    const double frame = engine::World::kHeadlessFrame;
    const float dt = static_cast<float>(frame);
    for (PlainObject& o : objects) {
      switch (o.kind) {
        case Kind::Mover: Move(o.position, o.rotation, o.velocity, dt); break;
        case Kind::Seeker:
          if (auto it = firstWithTag.find(o.lookFor); it != firstWithTag.end()) {
            o.distance = DistanceTo(o.position, objects[it->second].position);
          }
          break;
        case Kind::Pulser:
          o.timer -= frame;
          if (o.timer <= 1e-9) {
            o.timer = o.period;
            ++o.pulses;
          }
          break;
      }
    }
  }

  int64_t Pulses() const {
    int64_t sum = 0;
    for (const PlainObject& o : objects) sum += o.pulses;
    return sum;
  }
};

// Scenes are built once per size and kept for the run: building (and tearing down) 100,000
// objects per repetition would cost far more than the frames being measured.
template <class Scene>
Scene& SceneOf(int count) {
  static std::map<int, std::unique_ptr<Scene>> scenes;
  auto& s = scenes[count];
  if (!s) s = std::make_unique<Scene>(count);
  return *s;
}

void ReportCounters(benchmark::State& state, int count, int64_t pulses) {
  state.counters["objects"] = count;
  state.counters["per_object"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["wakeups_per_frame"] =
      benchmark::Counter(static_cast<double>(pulses), benchmark::Counter::kAvgIterations);
}

void BM_FrameEngine(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  EngineScene& scene = SceneOf<EngineScene>(count);
  engine::Log::ResetErrorCount();
  const int64_t before = scene.Pulses();
  for (auto _ : state) {
    scene.world.Frame();
    benchmark::ClobberMemory();
  }
  ReportCounters(state, count, scene.Pulses() - before);
  if (engine::Log::ErrorCount() > 0) state.SkipWithError("the engine logged an error");
}
BENCHMARK(BM_FrameEngine)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FramePlainLoop(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  PlainScene& scene = SceneOf<PlainScene>(count);
  const int64_t before = scene.Pulses();
  for (auto _ : state) {
    scene.Frame();
    benchmark::ClobberMemory();
  }
  ReportCounters(state, count, scene.Pulses() - before);
}
BENCHMARK(BM_FramePlainLoop)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
