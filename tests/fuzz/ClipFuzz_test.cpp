// The clip fuzz target's kept inputs, replayed in every build.

#include <gtest/gtest.h>

#include "fuzz/FuzzInputs.h"
#include "fuzz/clip_target.h"

TEST(ClipFuzzInputs, KeptInputsParseOrFailCleanly) {
  auto inputs = fuzzing::KeptInputs("clip");
  ASSERT_FALSE(inputs.empty()) << "no corpus for the clip target";
  for (const auto& [name, bytes] : inputs) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FuzzClip(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}
