// Every kept input of the script fuzz target, replayed in ordinary builds: a crash once fixed
// stays fixed.

#include <gtest/gtest.h>

#include "fuzz/FuzzInputs.h"
#include "fuzz/script_target.h"

namespace {

TEST(ScriptFuzz, KeptInputsRunToAStatus) {
  const auto inputs = fuzzing::KeptInputs("script");
  ASSERT_FALSE(inputs.empty()) << "the seed corpus is missing";
  for (const auto& [name, bytes] : inputs) {
    const int status = fuzzing::FuzzScript(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(status >= engine::kScriptPassed && status <= engine::kScriptError) << name << ": " << status;
    // Seeds written for the tiny world pass there, so the fuzzer starts from runs that go deep.
    if (name.starts_with("corpus/tiny-")) {
      EXPECT_EQ(status, engine::kScriptPassed) << name;
    }
  }
}

}  // namespace
