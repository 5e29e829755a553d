// The coin balance moves by rewards and prices and never wraps around the ends of int32.

#include "game/state/Coins.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/state/SaveKeys.h"

namespace game {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Coins, AddsAndPaysAndSaturatesAtTheLimits) {
  struct Case {
    int32_t balance, amount, expected;
  } cases[] = {
      {0, 500, 500},           // the first profile
      {500, -500, 0},          // a price equal to the balance
      {kMax - 10, 50, kMax},   // a gift near the top stops there
      {kMax, 20, kMax},        // a coin at the top changes nothing
      {kMax - 20, 20, kMax},   // exactly to the top
      {kMin + 5, -100, kMin},  // a balance written below zero by hand pays down to the bottom only
      {kMax, -kMax, 0},
  };
  for (const Case& c : cases) {
    engine::MemoryPrefStore store;
    Write(store, keys::Score, c.balance);
    EXPECT_EQ(AddCoins(store, c.amount), c.expected) << c.balance << " + " << c.amount;
    EXPECT_EQ(Read(store, keys::Score), c.expected) << c.balance << " + " << c.amount;
  }
}

TEST(Coins, AnEmptyStoreStartsFromZero) {
  engine::MemoryPrefStore store;
  EXPECT_EQ(AddCoins(store, 20), 20);
  EXPECT_EQ(store.GetInt("Score", -1), 20);
}

}  // namespace
}  // namespace game
