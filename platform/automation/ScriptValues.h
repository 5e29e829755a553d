#pragma once
// VALUE as scripts write it (a number, a text, true/false, none, three numbers, an object form),
// and how it is compared with what a field holds.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/automation/ScriptSyntax.h"
#include "platform/core/Math.h"

namespace engine {

/// The E argument of a command (see ScriptParse.cpp): one word, or three numbers for a vector.
struct Expected {
  enum Kind { Num, Text, Bool, None, Vec, Ref } kind = None;
  double number = 0;
  bool isInt = false;
  std::string text;
  bool flag = false;
  Vec3 vec{};
};

/// The value written from word `from` to the end of the line.
Expected ReadExpected(const std::vector<ScriptWord>& words, std::size_t from);
std::string ExpectedText(const Expected& e);

}  // namespace engine
