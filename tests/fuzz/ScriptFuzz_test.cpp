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
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::string first, second;
    const int status = fuzzing::FuzzScript(data, bytes.size(), &first);
    EXPECT_TRUE(status >= engine::kScriptPassed && status <= engine::kScriptError) << name << ": " << status;
    // A crash the fuzzer finds must replay: the same bytes print the same, run after run.
    EXPECT_EQ(fuzzing::FuzzScript(data, bytes.size(), &second), status) << name;
    EXPECT_EQ(first, second) << name;
    // Seeds written for the tiny world pass there, so the fuzzer starts from runs that go deep.
    if (name.starts_with("corpus/tiny-")) {
      EXPECT_EQ(status, engine::kScriptPassed) << name;
    }
  }
}

}  // namespace
