#pragma once
// The world's random source: seeded, so a run with the same seed plays the same.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  /// A float in [min, max].
  float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(engine_); }
  /// An int in [min, max), as the game's range over list indices expects; min when max <= min.
  int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
  }
  /// A float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
