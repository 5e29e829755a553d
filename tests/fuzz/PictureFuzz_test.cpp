// The picture fuzz target's kept inputs, replayed in every build.

#include <gtest/gtest.h>

#include "fuzz/FuzzInputs.h"
#include "fuzz/picture_target.h"

// Runs each kept picture through the fuzz target, then decodes it again directly to count how many
// succeed.
TEST(PictureFuzzInputs, KeptInputsDecodeOrFailCleanly) {
  auto inputs = fuzzing::KeptInputs("picture");
  ASSERT_FALSE(inputs.empty()) << "no corpus for the picture target";
  int decoded = 0;
  for (const auto& [name, bytes] : inputs) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fuzzing::FuzzPicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    engine::Picture p;
    std::string error;
    // A refused picture adds nothing and is no failure by itself; only the total is checked.
    decoded += engine::DecodePicture(bytes, 1024, p, error);
  }
  EXPECT_GE(decoded, 4) << "the seeds of every format decode, so the fuzzer starts inside the decoders";
}
