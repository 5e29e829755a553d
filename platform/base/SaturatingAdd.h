#pragma once
// Sums of 32-bit balances that stop at the ends of the range instead of wrapping around: a coin
// balance near the top that wrapped would turn a reward into a debt.

#include <cstdint>
#include <limits>

namespace engine {

constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

}  // namespace engine
