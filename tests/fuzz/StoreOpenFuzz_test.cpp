#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fuzz/FuzzInputs.h"
#include "fuzz/store_open_target.h"

namespace {

// Every kept input of the store_open target (seeds and the crashes it once found) goes through
// it again: none may crash, and each leaves a store that reopens healthy.
TEST(StoreOpenFuzz, KeptInputsOpenAndLeaveAUsableStore) {
  const auto inputs = fuzzing::KeptInputs("store_open");
  ASSERT_FALSE(inputs.empty()) << "the seed corpus is missing";
  for (const auto& [name, bytes] : inputs) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fuzzing::FuzzStoreOpen(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

}  // namespace
