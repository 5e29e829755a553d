// The scene fuzz target's kept inputs (seeds and once-crashing inputs), replayed in every build.

#include <gtest/gtest.h>

#include <cctype>

#include "fuzz/FuzzInputs.h"
#include "fuzz/scene_target.h"

namespace fuzzing {
namespace {

class SceneFuzzInput : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(SceneFuzzInput, LoadsOrFailsWithoutCrashing) {
  const std::string& bytes = GetParam().second;
  EXPECT_EQ(FuzzScene(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Kept, SceneFuzzInput, ::testing::ValuesIn(KeptInputs("scene")), [](const auto& input) {
  std::string name;
  for (char c : input.param.first) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

TEST(SceneFuzzSeeds, TheSeedsBuildSoTheFuzzerStartsDeepInTheLoader) {
  // The hand-written seeds are meant to load: a seed that stopped loading would leave the
  // fuzzer mutating an early parse error.
  for (const auto& [name, bytes] : KeptInputs("scene")) {
    if (name.rfind("corpus/ok-", 0) != 0) continue;
    SCOPED_TRACE(name);
    FuzzScene(nullptr, 0);  // sets up the registry and the content folder
    engine::World world;
    engine::SceneLibrary library(FuzzContentFolder());
    EXPECT_EQ(library.BuildFromText(world, bytes, "content/scenes/Fuzz.json").error, "");
  }
}

}  // namespace
}  // namespace fuzzing
