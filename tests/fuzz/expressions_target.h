#pragma once
// The ${expr} language on its own, fed any bytes: as a whole expression, as a text with
// ${...} inside, and as a field value "${...}". Loop variables i, j and big are in scope.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Expressions.h"

namespace fuzzing {

inline int FuzzExpressions(const uint8_t* data, size_t size) {
  using engine::LoopScope;
  static const auto scope = [] {
    auto big = std::make_shared<const LoopScope>(LoopScope{"big", std::numeric_limits<int64_t>::max(), nullptr, nullptr});
    auto j = std::make_shared<const LoopScope>(LoopScope{"j", -2, big, nullptr});
    return std::make_shared<const LoopScope>(LoopScope{"i", 3, j, nullptr});
  }();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int64_t value = 0;
  std::string error, out;
  engine::EvaluateExpression(text, scope.get(), value, error);
  engine::SubstituteText(text, scope.get(), out, error);
  std::string_view inside;
  if (engine::IsWholeExpression(text, inside)) engine::EvaluateExpression(inside, scope.get(), value, error);
  engine::IsVariableName(text);
  return 0;
}

}  // namespace fuzzing
