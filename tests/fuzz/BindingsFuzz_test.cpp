// The key bindings fuzz target's kept inputs, replayed in every build.

#include <gtest/gtest.h>

#include "fuzz/FuzzInputs.h"
#include "fuzz/bindings_target.h"

TEST(BindingsFuzzInputs, KeptInputsApplyAndReadBackTheSame) {
  auto inputs = fuzzing::KeptInputs("bindings");
  ASSERT_FALSE(inputs.empty()) << "no corpus for the bindings target";
  for (const auto& [name, bytes] : inputs) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fuzzing::FuzzBindings(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}
