// The expression fuzz target's kept inputs, replayed in every build.

#include <gtest/gtest.h>

#include <cctype>

#include "fuzz/FuzzInputs.h"
#include "fuzz/expressions_target.h"

namespace fuzzing {
namespace {

// The parameter is a pair from KeptInputs: the input's name, then its bytes.
class ExpressionsFuzzInput : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(ExpressionsFuzzInput, EvaluatesOrFailsWithoutCrashing) {
  const std::string& bytes = GetParam().second;
  EXPECT_EQ(FuzzExpressions(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
}

// Makes one test per kept input, so a failure names the input at fault.
INSTANTIATE_TEST_SUITE_P(Kept, ExpressionsFuzzInput, ::testing::ValuesIn(KeptInputs("expressions")),
                         [](const auto& input) {
                           // gtest takes only letters, digits and underscores in these names, so
                           // corpus/a-b becomes corpus_a_b.
                           std::string name;
                           for (char c : input.param.first)
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace fuzzing
