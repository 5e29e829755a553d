// The ${expr} texts of repeated content: whole-number arithmetic over loop variables.

#include "platform/scene/Expressions.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// i = 3 inside j = -2 inside i = 100 (the inner i hides the outer one).
LoopScopePtr Scope() {
  // Each scope is const and takes its parent when it is made, so the chain is built from the
  // outermost loop inwards. The innermost scope is the one handed to the evaluator.
  auto outer = std::make_shared<const LoopScope>(LoopScope{"i", 100, nullptr, nullptr});
  auto middle = std::make_shared<const LoopScope>(LoopScope{"j", -2, outer, nullptr});
  return std::make_shared<const LoopScope>(LoopScope{"i", 3, middle, nullptr});
}

TEST(Expressions, Evaluate) {
  // Operators of equal rank group from the left: 10 - 4 - 3 is 3, not 9, and 100 / 10 / 5 is 2,
  // not 50. Division drops the fraction towards zero and the remainder takes the dividend's sign,
  // so -7 / 2 is -3 and -7 % 3 is -1.
  struct Case {
    const char* expr;
    int64_t value;
  } cases[] = {
      {"7", 7},          {"i", 3},
      {"j", -2},         {" i * 2 + 1 ", 7},
      {"1 + 2 * 3", 7},  {"(1 + 2) * 3", 9},
      {"10 - 4 - 3", 3}, {"100 / 10 / 5", 2},
      {"7 / 2", 3},      {"-7 / 2", -3},
      {"7 % 3", 1},      {"-7 % 3", -1},
      {"--i", 3},        {"-(i + j)", -1},
      {"+i", 3},         {"i*i*i - j", 29},
      {"((((i))))", 3},  {"9223372036854775807", 9223372036854775807},
      {"i_2 + 0", 0},  // a name of its own, bound below
  };
  // Wrapped around the i and j chain, so one scope serves every case and i still has to resolve
  // past it.
  auto scope = std::make_shared<const LoopScope>(LoopScope{"i_2", 0, Scope(), nullptr});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    // No case expects -999, so a call that returns true without writing its result still fails the
    // comparison.
    int64_t v = -999;
    std::string error;
    EXPECT_TRUE(EvaluateExpression(c.expr, scope.get(), v, error)) << error;
    EXPECT_EQ(v, c.value);
  }
}

TEST(Expressions, ComparisonsLogicTextsAndTables) {
  auto table = std::make_shared<const nlohmann::json>(nlohmann::json::parse(
      R"([{"name": "Car", "wheels": 4, "fast": true}, {"name": "Bike", "wheels": 2, "fast": false}])"));
  // The table hangs on the loop variable itself, while i and j stay reachable through the parent.
  // That lets an index be computed: forms[i - 2] is forms[1], the Bike.
  auto scope = std::make_shared<const LoopScope>(LoopScope{"forms", 0, Scope(), table});
  struct Case {
    const char* expr;
    const char* text;  // EvaluateText's answer
  } cases[] = {
      {"i == 3", "1"},
      {"i != 3", "0"},
      {"i < 3 || j <= -2", "1"},
      {"i > 2 && j >= 0", "0"},
      {"!(i == 3)", "0"},
      {"1 + 1 == 2", "1"},  // arithmetic binds tighter than comparison
      {"forms[1].wheels * 10", "20"},
      {"forms.Car.name", "Car"},
      {"forms[0].fast + forms[1].fast", "1"},  // true and false count 1 and 0
      {"forms[i - 2].name == 'Bike'", "1"},
      {"'a b'", "a b"},
  };
  for (const Case& c : cases) {
    std::string out, error;
    EXPECT_TRUE(EvaluateText(c.expr, scope.get(), out, error)) << c.expr << ": " << error;
    EXPECT_EQ(out, c.text) << c.expr;
  }
  std::string text;
  // Entries count from 0, so index 2 is the first one past a table of two.
  for (std::pair<const char*, const char*> bad : {std::pair{"forms.Car.name + 1", "+ needs a number, not the text \"Car\""},
                                                  std::pair{"forms[2]", "entry 2 is past the table's 2"},
                                                  std::pair{"forms.Plane", "no \"Plane\" in the table"},
                                                  std::pair{"forms", "not a table"},
                                                  std::pair{"'open", "a text in ' is not closed"}}) {
    std::string error;
    EXPECT_FALSE(EvaluateText(bad.first, scope.get(), text, error)) << bad.first;
    EXPECT_NE(error.find(bad.second), std::string::npos) << bad.first << ": " << error;
  }
  int64_t n = 0;
  std::string error;
  // The same kind of lookup succeeds through EvaluateText, but here the result must be a number,
  // so a text is refused.
  EXPECT_FALSE(EvaluateExpression("forms[0].name", scope.get(), n, error));
  EXPECT_NE(error.find("expects a number, not the text \"Car\""), std::string::npos) << error;
}

TEST(Expressions, FaultsAreNamed) {
  // The overflow cases sit at the edges of int64_t: -9223372036854775807 - 2 lands one below the
  // minimum, and 4611686018427387904 * 2 is 2^63, one above the maximum. With j at -2, i % (j + 2)
  // divides by a computed zero.
  struct Case {
    const char* expr;
    const char* error;
  } cases[] = {
      {"", "is empty"},
      {"1 +", "ends too soon"},
      {"k", "no loop variable named \"k\""},
      {"1 / 0", "division by zero"},
      {"i % (j + 2)", "remainder by zero"},
      {"(1 + 2", "a \"(\" is not closed"},
      {"1 2", "unexpected \"2\""},
      {"2i", "a number runs into a name"},
      {"1.5", "unexpected \".\""},
      {"9223372036854775808", "number too large"},
      {"9223372036854775807 + 1", "number too large"},
      {"-9223372036854775807 - 2", "number too large"},
      {"4611686018427387904 * 2", "number too large"},
      {"i ^ 2", "unexpected \"^\""},
  };
  auto scope = Scope();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    int64_t v = 0;
    std::string error;
    EXPECT_FALSE(EvaluateExpression(c.expr, scope.get(), v, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // The message must also quote the whole expression, even when it is empty.
    EXPECT_NE(error.find(std::string("\"") + c.expr + "\""), std::string::npos) << error;
  }
}

TEST(Expressions, DeepNestingIsRefusedNotRecursedInto) {
  int64_t v = 0;
  std::string error;
  // The brackets balance, so depth is the only reason to refuse this text. It names no variable,
  // which is why a null scope will do.
  std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_FALSE(EvaluateExpression(deep, nullptr, v, error));
  EXPECT_NE(error.find("nested deeper than"), std::string::npos);
  // A run of signs nests as well, without a single bracket, so it needs the same limit.
  std::string signs = std::string(100000, '-') + "1";
  EXPECT_FALSE(EvaluateExpression(signs, nullptr, v, error));
  std::string shallow = std::string(20, '(') + "1" + std::string(20, ')');
  EXPECT_TRUE(EvaluateExpression(shallow, nullptr, v, error));
}

TEST(Expressions, SubstituteReplacesEachExpression) {
  // Only a "$" directly followed by "{" opens an expression. In "3--2" the first dash is literal
  // text and the second is the sign of j.
  struct Case {
    const char* text;
    const char* out;
  } cases[] = {
      {"Robot${i}", "Robot3"},    {"${i}-${j}", "3--2"},        {"Level ${i * 10 + 1} of 40", "Level 31 of 40"},
      {"no braces", "no braces"}, {"$i {i} $ {", "$i {i} $ {"}, {"", ""},
  };
  auto scope = Scope();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out, error;
    EXPECT_TRUE(SubstituteText(c.text, scope.get(), out, error)) << error;
    EXPECT_EQ(out, c.out);
  }
  std::string out, error;
  EXPECT_FALSE(SubstituteText("Robot${i", scope.get(), out, error));
  EXPECT_NE(error.find("without a closing"), std::string::npos);
  EXPECT_FALSE(SubstituteText("Robot${q}", scope.get(), out, error));
  EXPECT_NE(error.find("no loop variable named \"q\""), std::string::npos);
}

TEST(Expressions, WholeExpressionsAreRecognised) {
  std::string_view expr;
  EXPECT_TRUE(IsWholeExpression("${i * 2}", expr));
  EXPECT_EQ(expr, "i * 2");
  // "${a}${b}" starts and ends like a whole expression, so looking at the two ends alone is not
  // enough.
  for (const char* text : {"x${i}", "${i}x", "${a}${b}", "${i", "i}", "$", ""}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(IsWholeExpression(text, expr));
  }
}

TEST(Expressions, VariableNames) {
  // Digits may follow the first character but not lead, which keeps 2i from being a name.
  for (const char* ok : {"i", "_", "row2", "Level_index"}) EXPECT_TRUE(IsVariableName(ok)) << ok;
  for (const char* bad : {"", "2i", "a-b", "a b", "${i}"}) EXPECT_FALSE(IsVariableName(bad)) << bad;
}

}  // namespace
}  // namespace engine
