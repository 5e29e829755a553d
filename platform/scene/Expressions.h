#pragma once
// Loop variables and the ${expr} texts of repeated scene content: "Robot${i}", "${i * 4 - 2}".
// Arithmetic is on whole numbers: + - * / % (as in C++: / truncates, % takes the dividend's
// sign), unary minus, parentheses, integer literals and variable names. Comparisons (== != < <=
// > >=), ! && || give 1 or 0. A variable may hold data instead of a number (a table of
// content/defs, a row of one, a template parameter): `robots[i].color`, `levels.Level5.enemies`
// (a row by its "name"), `form.name == 'Car'` (texts in single quotes).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// The loop variables in scope, innermost first. Shared, because a field read after the
/// whole file is built still needs the variables of the repeat it came from.
struct LoopScope {
  std::string name;
  int64_t value = 0;
  std::shared_ptr<const LoopScope> outer;
  /// Set for a variable that holds data (a table, a row, a text) instead of `value`.
  std::shared_ptr<const nlohmann::json> data;

  /// The innermost number variable of that name in `scope`, or nullptr (also for data).
  static const int64_t* Find(const LoopScope* scope, std::string_view name);
  /// The innermost variable of that name, of either kind, or nullptr.
  static const LoopScope* FindVariable(const LoopScope* scope, std::string_view name);
};
using LoopScopePtr = std::shared_ptr<const LoopScope>;

/// The value of `expr`; false with `error` set (unknown name, division by zero, overflow...).
bool EvaluateExpression(std::string_view expr, const LoopScope* scope, int64_t& out, std::string& error);

/// The value of `expr` as a text: a number's digits, or a text's characters.
bool EvaluateText(std::string_view expr, const LoopScope* scope, std::string& out, std::string& error);
/// The value of `expr` as data: a number, a text, or a table or row as it is written.
bool EvaluateData(std::string_view expr, const LoopScope* scope, nlohmann::json& out, std::string& error);

/// `text` with every ${expr} replaced by its value (EvaluateText); false with `error` set.
bool SubstituteText(std::string_view text, const LoopScope* scope, std::string& out, std::string& error);

/// True when `text` is exactly one "${expr}" (and nothing around it); `expr` is its inside.
bool IsWholeExpression(std::string_view text, std::string_view& expr);

/// A loop variable's name: a letter or _ then letters, digits or _.
bool IsVariableName(std::string_view name);

}  // namespace engine
