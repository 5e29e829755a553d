#pragma once
// Loop variables and the ${expr} texts of repeated scene content: "Robot${i}", "${i * 4 - 2}".
// Expressions are whole numbers only: + - * / % (as in C++: / truncates, % takes the dividend's
// sign), unary minus, parentheses, integer literals and loop variable names.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// The loop variables in scope, innermost first. Shared, because a field read after the
/// whole file is built still needs the variables of the repeat it came from.
struct LoopScope {
  std::string name;
  int64_t value = 0;
  std::shared_ptr<const LoopScope> outer;

  /// The innermost variable of that name in `scope`, or nullptr.
  static const int64_t* Find(const LoopScope* scope, std::string_view name);
};
using LoopScopePtr = std::shared_ptr<const LoopScope>;

/// The value of `expr`; false with `error` set (unknown name, division by zero, overflow...).
bool EvaluateExpression(std::string_view expr, const LoopScope* scope, int64_t& out, std::string& error);

/// `text` with every ${expr} replaced by its value; false with `error` set.
bool SubstituteText(std::string_view text, const LoopScope* scope, std::string& out, std::string& error);

/// True when `text` is exactly one "${expr}" (and nothing around it); `expr` is its inside.
bool IsWholeExpression(std::string_view text, std::string_view& expr);

/// A loop variable's name: a letter or _ then letters, digits or _.
bool IsVariableName(std::string_view name);

}  // namespace engine
